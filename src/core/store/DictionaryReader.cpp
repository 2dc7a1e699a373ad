/*
 * Keeps the keywords of one dictionary file in memory and re-reads them only when the file
 * changes. current() first checks the file's device and inode: if they differ from the last read,
 * it drops the connection and opens a new read-only one. It then compares the connection's data
 * version, the file's size and its modification time with the last read, returning the kept
 * snapshot when all match. readAll runs the scan through the SharedConnection and hands back a
 * snapshot that holds that connection. Any failure drops both the connection and the snapshot, so
 * the next call starts again from opening.
 */
#include "DictionaryReader.h"

#include "SharedConnection.h"

#include <QFile>
#include <sys/stat.h>

namespace lexivane {

DictionaryReader::DictionaryReader(QString path) : path_(std::move(path)) {}

DictionaryReader::~DictionaryReader() = default;

std::optional<DictionaryReader::FileIdentity> DictionaryReader::identify(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // The modification time is turned into nanoseconds: 2 s and 5 ns give 2000000005.
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                        qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

Outcome<std::shared_ptr<const DictionarySnapshot>> DictionaryReader::current()
{
    using Result = Outcome<std::shared_ptr<const DictionarySnapshot>>;
    const std::optional<FileIdentity> identity = identify(path_);
    if (!identity) {
        db_.reset();
        snapshot_.reset();
        return Result::failure(QStringLiteral("the file does not exist"));
    }

    // A file replaced by a rename gets a new inode, so the old connection, still on the replaced
    // file, is not reused.
    const bool sameFile =
        db_ && identity->device == identity_.device && identity->inode == identity_.inode;
    if (!sameFile) {
        db_.reset();
        snapshot_.reset();
        auto opened = Database::open(path_, Database::Access::ReadOnly);
        if (!opened)
            return Result::failure(opened.error());
        db_ = std::make_shared<SharedConnection>(std::move(*opened));
    }

    const std::optional<qint64> version = db_->use([](Database& db) { return db.dataVersion(); });
    // A missing data version never matches, so the file is read again. A size or time change
    // forces a read even when the connection reports no commit from elsewhere.
    if (snapshot_ && version && version == dataVersion_ && *identity == identity_)
        return snapshot_;

    auto snapshot = readAll(db_);
    // Dropping the connection here makes the next call reopen the file, not retry on a connection
    // that just failed.
    if (!snapshot) {
        db_.reset();
        snapshot_.reset();
        return snapshot;
    }
    // The remembered identity and version change only after a whole read succeeded.
    identity_ = *identity;
    dataVersion_ = version;
    snapshot_ = *snapshot;
    return snapshot_;
}

Outcome<std::shared_ptr<const DictionarySnapshot>>
DictionaryReader::readAll(std::shared_ptr<SharedConnection> db)
{
    using Result = Outcome<std::shared_ptr<const DictionarySnapshot>>;
    auto snapshot = std::make_shared<DictionarySnapshot>(db);
    const Status read = db->use([&](Database& connection) -> Status {
        // Every column, though only Key is kept: a damaged page anywhere in a record
        // fails the read here, as it fails an update, rather than going unnoticed.
        // NOT INDEXED keeps the table's own order. The rowid finds a record's link
        // again later; a table without rowids is read without them, and its links
        // are found by Key.
        auto statement = connection.prepare(u"SELECT _rowid_, * FROM occult NOT INDEXED");
        // If the rowid query cannot be prepared, the table is taken to have no rowids and is read
        // without them.
        const bool withRowids = bool(statement);
        if (!statement)
            statement = connection.prepare(u"SELECT * FROM occult NOT INDEXED");
        if (!statement)
            return Status::failure(statement.error());
        // The name is matched ignoring case, so a column named "key" is found too.
        const int key = statement->columnIndex(u"Key");
        if (key < 0)
            return Status::failure(QStringLiteral("its table occult has no column Key"));
        bool fits = true;
        const Status walked = statement->forEachRow([&](const Statement& row) {
            // Once append refuses, the remaining rows are still stepped through, so that a damaged
            // page further on is reported ahead of the size limit.
            if (!fits)
                return;
            // Rows whose Key is NULL are left out of the snapshot; _rowid_ is column 0 when
            // present.
            if (const std::optional<QByteArrayView> keyText = row.utf8OrNull(key))
                fits = snapshot->append(*keyText, withRowids ? std::optional<qint64>(row.integer(0))
                                                             : std::nullopt);
        });
        if (!walked)
            return walked;
        if (!fits)
            return Status::failure(QStringLiteral("its keywords take more than 2 GB together"));
        return Status::ok();
    });
    if (!read)
        return Result::failure(read.error());
    // Spare capacity left from the appends is released once the snapshot is complete.
    snapshot->squeeze();
    return std::shared_ptr<const DictionarySnapshot>(std::move(snapshot));
}

} // namespace lexivane
