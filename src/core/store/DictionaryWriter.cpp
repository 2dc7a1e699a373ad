/*
 * Creates a dictionary file without ever exposing a half-written one. It reserves an unused name
 * beside the target, fills a database there in one transaction, and then hard-links the result to
 * the final name. The reserved name is removed in every outcome, so on success only the final name
 * remains.
 */
#include "DictionaryWriter.h"

#include "Database.h"
#include "RecordInserter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace lexivane {

namespace {

// Every record is inserted inside one transaction. Any failure returns before COMMIT, and the
// caller deletes the file.
Status fillFile(const QString& path, const std::vector<DictionaryEntry>& entries)
{
    auto db = Database::create(path);
    if (!db)
        return Status::failure(db.error());
    if (Status s = db->exec("BEGIN"); !s)
        return s;
    auto inserter = RecordInserter::prepare(*db);
    if (!inserter)
        return Status::failure(inserter.error());
    for (const DictionaryEntry& entry : entries) {
        if (Status s = inserter->insert(entry); !s)
            return s;
    }
    return db->exec("COMMIT");
}

} // namespace

Status writeNewDictionary(const QString& path, const std::vector<DictionaryEntry>& entries)
{
    if (QFileInfo::exists(path))
        return Status::failure(QStringLiteral("%1 exists already").arg(path));

    // A name in the same folder that nothing else uses; the database makes the file.
    QString partial;
    {
        // QTemporaryFile removes its file when reserve goes out of scope, so only the unique name
        // is carried on, for Database::create to use.
        QTemporaryFile reserve(path + QStringLiteral(".partial-XXXXXX"));
        if (!reserve.open())
            return Status::failure(QStringLiteral("cannot write in the folder of %1: %2")
                                       .arg(path, reserve.errorString()));
        partial = reserve.fileName();
    }
    const Status filled = fillFile(partial, entries);
    if (!filled) {
        QFile::remove(partial);
        // The rollback journal the database may have left beside the file.
        QFile::remove(partial + QStringLiteral("-journal"));
        return filled;
    }
    // link() refuses an existing target, so a file that appeared meanwhile survives.
    if (::link(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partial);
        return Status::failure(QStringLiteral("cannot create %1: %2").arg(path, reason));
    }
    QFile::remove(partial);
    return Status::ok();
}

} // namespace lexivane
