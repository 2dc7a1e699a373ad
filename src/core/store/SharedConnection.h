#pragma once

#include "Database.h"

#include <QByteArrayView>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

namespace lexivane {

// One read-only connection to a dictionary file, shared by the reader that made the
// snapshots of it and by the snapshots themselves, which read a record's Link
// through it when one is asked for instead of keeping every link in memory. The
// connection stays on the file it was opened on: a file replaced by another is still
// read as it was through it. SQLite's connection is opened without a mutex of its
// own, so every use goes through this one's.
class SharedConnection
{
public:
    explicit SharedConnection(Database db);
    SharedConnection(const SharedConnection&) = delete;
    SharedConnection& operator=(const SharedConnection&) = delete;

    // Runs use(db) with the connection to itself.
    template <typename Use> auto use(Use&& use)
    {
        const std::lock_guard lock(mutex_);
        return use(db_);
    }

    // The Link of the record at rowid, provided its Key is still keyUtf8; when it is
    // not (the file was rewritten since the snapshot was read), the Link of the first
    // record whose Key is keyUtf8. Nullopt for a NULL link, a record that is gone, a
    // file without a Link column, or a failed read (logged).
    std::optional<QString> link(std::optional<qint64> rowid, QByteArrayView keyUtf8);

private:
    std::optional<QString> linkByRowid(qint64 rowid, QByteArrayView keyUtf8, bool& found);
    std::optional<QString> linkByKey(QByteArrayView keyUtf8);
    struct LinkRead
    {
        // A record was found (with keyUtf8 as its Key, when one is given).
        bool found = false;
        std::optional<QString> link;
    };
    // One step of a statement selecting Key, Link, then reset.
    LinkRead readLink(Statement& statement, std::optional<QByteArrayView> keyUtf8);
    Statement* prepared(std::optional<Statement>& statement, QStringView sql);

    std::mutex mutex_;
    Database db_;
    // Declared after the connection: finalised before it closes.
    std::optional<Statement> byRowid_;
    std::optional<Statement> byKey_;
};

} // namespace lexivane
