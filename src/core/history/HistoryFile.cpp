#include "HistoryFile.h"

#include "HistoryRules.h"
#include "core/store/Database.h"
#include "core/store/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcHistoryFile, "lexivane.history.file", QtInfoMsg)

namespace lexivane {

namespace {

// The layout this program writes; a file of a later one is read by no one here.
constexpr int kLayoutVersion = 1;

// A new file, in one transaction. Rows are found by keyword; the history's order
// is its insertion order (rowid), which a clock set back cannot disturb.
constexpr char kCreateTables[] =
    "CREATE TABLE history (keyword TEXT NOT NULL PRIMARY KEY, address TEXT NOT NULL,"
    " time INTEGER NOT NULL);"
    "CREATE TABLE favorites (keyword TEXT NOT NULL PRIMARY KEY, address TEXT NOT NULL,"
    " added INTEGER NOT NULL);"
    "PRAGMA user_version = 1;";

QDateTime timeFrom(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

Outcome<qint64> singleInteger(Database& db, QStringView sql)
{
    auto statement = db.prepare(sql);
    if (!statement)
        return Outcome<qint64>::failure(statement.error());
    if (statement->step() != Statement::Step::Row)
        return Outcome<qint64>::failure(db.lastError());
    return statement->integer(0);
}

// The history's own words for a file that is no database: the store's would speak
// of a dictionary and its password.
const QString kDamaged = QStringLiteral("it is damaged, or it is not a database");
const QString kNotOurs = QStringLiteral("it is not a history file of this program");

} // namespace

QString defaultHistoryFilePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The base directory rules hold a relative path invalid, to be ignored.
    if (!folder.isEmpty() && QDir::isRelativePath(folder))
        folder = QDir::homePath() + u"/.local/share";
    if (folder.isEmpty())
        return {};
    return folder + u"/lexivane/" + QStringView(kHistoryFileName);
}

Outcome<HistoryFile> HistoryFile::open(const QString& path, HistoryFault* fault)
{
    HistoryFault found = HistoryFault::Unavailable;
    const auto failure = [&](const QString& reason) {
        if (fault)
            *fault = found;
        return Outcome<HistoryFile>::failure(reason);
    };
    const QString folder = QFileInfo(path).absolutePath();
    if (!makePrivateFolder(folder))
        return failure(QStringLiteral("its folder %1 cannot be made").arg(folder));
    // A file found there is read first over a connection that cannot write. SQLite,
    // closing one that can, copies the log of a file this program cannot use into
    // the file, or deletes the log; such a file is kept aside as it was found, its
    // log with it. What that connection cannot tell (a lock, a journal to play
    // back) is left to the one that writes.
    if (QFileInfo(path).size() > 0) {
        HistoryFault probed = HistoryFault::Unavailable;
        if (Status readable = checkReadable(path, probed);
            !readable && probed != HistoryFault::Unavailable) {
            found = probed;
            return failure(readable.error());
        }
    }
    bool damaged = false;
    auto db = Database::openUserFile(path, &damaged);
    if (!db) {
        found = damaged ? HistoryFault::Damaged : HistoryFault::Unavailable;
        return failure(damaged ? kDamaged : db.error());
    }
    HistoryFile file(std::move(*db));
    if (Status tables = file.checkTables(found); !tables)
        return failure(tables.error());
    found = HistoryFault::Unavailable;
    // Deleted records are overwritten, not left in free pages: Clear History means it.
    if (Status s = file.db_.exec("PRAGMA secure_delete = ON"); !s)
        return failure(s.error());
    // A commit appends to the write-ahead log without waiting for the disk, so that
    // recording a visit costs the window next to nothing; a crash of the program
    // still loses no committed record. Where the log cannot be kept (no shared
    // memory), the file keeps its rollback journal.
    if (Status s = file.db_.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL"); !s)
        qCDebug(lcHistoryFile) << "no write-ahead log for" << path << s.error();
    return file;
}

Status HistoryFile::checkReadable(const QString& path, HistoryFault& fault)
{
    bool damaged = false;
    auto db = Database::openUserFile(path, &damaged, Database::Access::ReadOnly);
    if (!db) {
        fault = damaged ? HistoryFault::Damaged : HistoryFault::Unavailable;
        return Status::failure(damaged ? kDamaged : db.error());
    }
    HistoryFile file(std::move(*db));
    if (Status tables = file.checkTables(fault, false); !tables)
        return tables;
    if (auto contents = file.read(kHistoryLimit, &fault); !contents)
        return Status::failure(contents.error());
    return Status::ok();
}

Status HistoryFile::checkTables(HistoryFault& fault, bool makeWhenEmpty)
{
    const auto version = singleInteger(db_, u"PRAGMA user_version");
    const auto tables = singleInteger(db_, u"SELECT count(*) FROM sqlite_master");
    if (!version || !tables) {
        const bool damaged = db_.lastFailureIsDamage();
        fault = damaged ? HistoryFault::Damaged : HistoryFault::Unavailable;
        return Status::failure(damaged ? kDamaged : (!version ? version : tables).error());
    }
    if (*version == 0 && *tables == 0) {
        if (!makeWhenEmpty)
            return Status::ok();
        qCDebug(lcHistoryFile) << "making" << db_.path();
        Transaction transaction(db_);
        if (!transaction.begun())
            return transaction.begun();
        if (Status s = db_.exec(kCreateTables); !s)
            return s;
        return transaction.commit();
    }
    if (*version > kLayoutVersion) {
        fault = HistoryFault::Newer;
        return Status::failure(
            QStringLiteral("a later version of the program made it (layout %1, this one reads %2)")
                .arg(*version)
                .arg(kLayoutVersion));
    }
    // A file of other tables under the history's name holds no history of ours.
    fault = HistoryFault::Damaged;
    if (*version != kLayoutVersion)
        return Status::failure(kNotOurs);
    // Both tables, with the columns read below; a query that names them fails
    // otherwise. The schema was read just above, so a failure here is the tables'.
    for (const char16_t* sql : {u"SELECT keyword, address, time FROM history LIMIT 0",
                                u"SELECT keyword, address, added FROM favorites LIMIT 0"}) {
        if (auto statement = db_.prepare(sql); !statement)
            return Status::failure(kNotOurs);
    }
    return Status::ok();
}

Outcome<HistoryFile::Contents> HistoryFile::read(qsizetype historyLimit, HistoryFault* fault)
{
    using Result = Outcome<Contents>;
    const auto failure = [&](const QString& reason) {
        const bool damaged = db_.lastFailureIsDamage();
        if (fault)
            *fault = damaged ? HistoryFault::Damaged : HistoryFault::Unavailable;
        return Result::failure(damaged ? kDamaged : reason);
    };
    Contents contents;
    auto history =
        db_.prepare(u"SELECT keyword, address, time FROM history ORDER BY rowid DESC LIMIT ?");
    if (!history)
        return failure(history.error());
    history->bindInteger(1, historyLimit);
    Status s = history->forEachRow([&](Statement& row) {
        contents.history.append({row.text(0).value_or(QString()), row.text(1).value_or(QString()),
                                 timeFrom(row.integer(2))});
    });
    if (!s)
        return failure(s.error());
    auto favorites = db_.prepare(u"SELECT keyword, address, added FROM favorites");
    if (!favorites)
        return failure(favorites.error());
    s = favorites->forEachRow([&](Statement& row) {
        contents.favorites.append({row.text(0).value_or(QString()), row.text(1).value_or(QString()),
                                   timeFrom(row.integer(2))});
    });
    if (!s)
        return failure(s.error());
    return contents;
}

template <typename Change> Status HistoryFile::inTransaction(Change&& change)
{
    Transaction transaction(db_, Transaction::Lock::Immediate);
    if (!transaction.begun())
        return transaction.begun();
    if (Status changed = change(); !changed)
        return changed;
    return transaction.commit();
}

Status HistoryFile::recordVisit(const HistoryRecord& visit, qsizetype limit)
{
    return inTransaction([&]() -> Status {
        // A replaced row is deleted and inserted again, so it takes the highest rowid.
        auto insert = db_.prepare(
            u"INSERT OR REPLACE INTO history (keyword, address, time) VALUES (?, ?, ?)");
        if (!insert)
            return Status::failure(insert.error());
        insert->bindText(1, visit.keyword);
        insert->bindText(2, visit.address);
        insert->bindInteger(3, visit.time.toMSecsSinceEpoch());
        if (insert->step() != Statement::Step::Done)
            return Status::failure(db_.lastError());
        return deleteBeyond(limit);
    });
}

Status HistoryFile::deleteBeyond(qsizetype limit)
{
    auto trim = db_.prepare(u"DELETE FROM history WHERE rowid NOT IN "
                            u"(SELECT rowid FROM history ORDER BY rowid DESC LIMIT ?)");
    if (!trim)
        return Status::failure(trim.error());
    trim->bindInteger(1, limit);
    if (trim->step() != Statement::Step::Done)
        return Status::failure(db_.lastError());
    return Status::ok();
}

Status HistoryFile::trimHistory(qsizetype limit)
{
    const auto count = singleInteger(db_, u"SELECT count(*) FROM history");
    if (!count)
        return Status::failure(count.error());
    if (*count <= limit)
        return Status::ok();
    return inTransaction([&] { return deleteBeyond(limit); });
}

Status HistoryFile::clearHistory()
{
    Status cleared = inTransaction([&] { return db_.exec("DELETE FROM history"); });
    // The log still holds the pages as they were until they are copied back into
    // the file; copy them now and empty it.
    if (cleared) {
        if (Status s = db_.exec("PRAGMA wal_checkpoint(TRUNCATE)"); !s)
            qCDebug(lcHistoryFile) << "the log of" << db_.path() << "stays:" << s.error();
    }
    return cleared;
}

Status HistoryFile::addFavorites(const FavoritesList& favorites)
{
    return inTransaction([&]() -> Status {
        auto insert = db_.prepare(
            u"INSERT OR IGNORE INTO favorites (keyword, address, added) VALUES (?, ?, ?)");
        if (!insert)
            return Status::failure(insert.error());
        for (const Favorite& f : favorites) {
            insert->reset();
            insert->bindText(1, f.keyword);
            insert->bindText(2, f.address);
            insert->bindInteger(3, f.added.toMSecsSinceEpoch());
            if (insert->step() != Statement::Step::Done)
                return Status::failure(db_.lastError());
        }
        return Status::ok();
    });
}

Status HistoryFile::removeFavorite(const QString& keyword)
{
    return inTransaction([&]() -> Status {
        auto remove = db_.prepare(u"DELETE FROM favorites WHERE keyword = ?");
        if (!remove)
            return Status::failure(remove.error());
        remove->bindText(1, keyword);
        if (remove->step() != Statement::Step::Done)
            return Status::failure(db_.lastError());
        return Status::ok();
    });
}

} // namespace lexivane
