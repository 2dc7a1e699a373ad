#include "DictionaryReader.h"

#include "Recordset.h"

#include <QFile>
#include <sys/stat.h>

namespace lexivane {

DictionaryReader::DictionaryReader(QString path) : path_(std::move(path)) {}

std::optional<DictionaryReader::FileIdentity> DictionaryReader::identify(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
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

    const bool sameFile =
        db_ && identity->device == identity_.device && identity->inode == identity_.inode;
    if (!sameFile) {
        db_.reset();
        snapshot_.reset();
        auto opened = Database::open(path_, Database::Access::ReadOnly);
        if (!opened)
            return Result::failure(opened.error());
        db_.emplace(std::move(*opened));
    }

    const std::optional<qint64> version = db_->dataVersion();
    if (snapshot_ && version && version == dataVersion_ && *identity == identity_)
        return snapshot_;

    auto snapshot = readAll(*db_);
    if (!snapshot) {
        db_.reset();
        snapshot_.reset();
        return snapshot;
    }
    identity_ = *identity;
    dataVersion_ = version;
    snapshot_ = *snapshot;
    return snapshot_;
}

Outcome<std::shared_ptr<const DictionarySnapshot>> DictionaryReader::readAll(Database& db,
                                                                             Links links)
{
    using Result = Outcome<std::shared_ptr<const DictionarySnapshot>>;
    auto statement = db.prepare(kSelectAll);
    if (!statement)
        return Result::failure(statement.error());
    const int key = statement->columnIndex(u"Key");
    const int link = links == Links::Read ? statement->columnIndex(u"Link") : -1;
    if (key < 0)
        return Result::failure(QStringLiteral("its table occult has no column Key"));

    auto snapshot = std::make_shared<DictionarySnapshot>();
    const Status read = statement->forEachRow([&](const Statement& row) {
        if (const std::optional<QByteArrayView> keyText = row.utf8OrNull(key))
            snapshot->append(*keyText, link >= 0 ? row.utf8OrNull(link) : std::nullopt);
    });
    if (!read)
        return Result::failure(read.error());
    snapshot->squeeze();
    return std::shared_ptr<const DictionarySnapshot>(std::move(snapshot));
}

} // namespace lexivane
