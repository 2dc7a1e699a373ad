#pragma once

#include "Database.h"
#include "DictionaryEntry.h"

#include <vector>

namespace lexivane {

inline constexpr char16_t kSelectAll[] = u"Select * from occult";

// The whole result of a query, held in memory, with a current record: a plain
// row reader. Of the table's columns it keeps Key, Link and Names (matched by
// name, ignoring case); other columns are not read, and a missing one reads as
// null. Records are written by RecordInserter.
class Recordset
{
public:
    static Outcome<Recordset> open(Database& db, QStringView query = kSelectAll);

    qsizetype recordCount() const { return qsizetype(rows_.size()); }
    void moveFirst() { position_ = 0; }
    void moveNext() { ++position_; }
    bool atEnd() const { return position_ >= recordCount(); }

    const DictionaryEntry& entry() const { return rows_[size_t(position_)]; }

private:
    explicit Recordset(std::vector<DictionaryEntry> rows) : rows_(std::move(rows)) {}

    std::vector<DictionaryEntry> rows_;
    qsizetype position_ = 0;
};

// The full walk: every record once, in record order, the count fixed before the
// first step.
template <typename Visit> void forEachRecord(Recordset& records, Visit&& visit)
{
    if (records.recordCount() == 0)
        return;
    records.moveFirst();
    const qsizetype count = records.recordCount();
    for (qsizetype i = 0; i < count; ++i) {
        visit(records.entry());
        records.moveNext();
    }
}

} // namespace lexivane
