#pragma once

#include "Database.h"
#include "DictionaryEntry.h"

namespace lexivane {

// The one way records get into a file's table occult: the dictionary writer and
// the update merge both add theirs through it. Other columns take their defaults.
// The caller holds the transaction.
class RecordInserter
{
public:
    static Outcome<RecordInserter> prepare(Database& db);

    // One record from its fields as UTF-8; nullopt writes NULL.
    Status insert(std::optional<QByteArrayView> key, std::optional<QByteArrayView> link,
                  std::optional<QByteArrayView> names);
    Status insert(const DictionaryEntry& entry);

private:
    RecordInserter(Database& db, Statement statement) : db_(&db), statement_(std::move(statement))
    {
    }

    Database* db_;
    Statement statement_;
};

} // namespace lexivane
