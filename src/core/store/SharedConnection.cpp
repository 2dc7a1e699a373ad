/*
 * Serves Link lookups for snapshots through one connection, guarded by a mutex. Each lookup
 * statement is prepared on first use and kept. A lookup by rowid counts only when the row's Key
 * matches; otherwise the record is looked up by Key. readLink resets the statement after every
 * step.
 */
#include "SharedConnection.h"

#include "Utf8Text.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace lexivane {

SharedConnection::SharedConnection(Database db) : db_(std::move(db)) {}

Statement* SharedConnection::prepared(std::optional<Statement>& statement, QStringView sql)
{
    // When preparing fails, the slot stays empty, so the next call tries again.
    if (!statement) {
        auto made = db_.prepare(sql);
        if (!made) {
            qCDebug(lcStore) << "cannot read links of" << db_.path() << made.error();
            return nullptr;
        }
        statement.emplace(std::move(*made));
    }
    return &*statement;
}

std::optional<QString> SharedConnection::link(std::optional<qint64> rowid, QByteArrayView keyUtf8)
{
    const std::lock_guard lock(mutex_);
    if (rowid) {
        bool found = false;
        // found is false when no row has this rowid or its Key differs. The record may have moved,
        // so the lookup falls back to its Key.
        std::optional<QString> link = linkByRowid(*rowid, keyUtf8, found);
        if (found)
            return link;
    }
    return linkByKey(keyUtf8);
}

std::optional<QString> SharedConnection::linkByRowid(qint64 rowid, QByteArrayView keyUtf8,
                                                     bool& found)
{
    Statement* statement = prepared(byRowid_, u"SELECT Key, Link FROM occult WHERE _rowid_ = ?1");
    if (!statement)
        return std::nullopt;
    statement->bindInteger(1, rowid);
    const LinkRead read = readLink(*statement, keyUtf8);
    found = read.found;
    return read.link;
}

std::optional<QString> SharedConnection::linkByKey(QByteArrayView keyUtf8)
{
    Statement* statement = prepared(byKey_, u"SELECT Key, Link FROM occult WHERE Key = ?1 LIMIT 1");
    if (!statement)
        return std::nullopt;
    statement->bindUtf8(1, keyUtf8);
    // The row the query found is the record, whatever the collation of its Key.
    return readLink(*statement, std::nullopt).link;
}

SharedConnection::LinkRead SharedConnection::readLink(Statement& statement,
                                                      std::optional<QByteArrayView> keyUtf8)
{
    LinkRead read;
    // Reset before returning, whatever happened: a statement left stepping would hold
    // its read lock and keep every writer of the file waiting.
    switch (statement.step()) {
    case Statement::Step::Row:
        // Without a key to check, the row itself counts as found. A NULL Key never equals a given
        // key.
        read.found = !keyUtf8 || statement.utf8OrNull(0) == keyUtf8;
        // A NULL Link is reported as nullopt, the same as a record that was not found.
        if (read.found && !statement.isNull(1))
            read.link = textFromUtf8(statement.utf8(1));
        break;
    case Statement::Step::Done:
        break;
    case Statement::Step::Error:
        qCWarning(lcStore) << "cannot read a link of" << db_.path() << db_.lastError();
        break;
    }
    statement.reset();
    return read;
}

} // namespace lexivane
