#include "DictionaryForUpdate.h"

#include "Database.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace lexivane {

namespace {

// A name beside path that nothing else uses; the database makes the file.
Outcome<QString> unusedNameBeside(const QString& path)
{
    QTemporaryFile reserve(path + QStringLiteral(".partial-XXXXXX"));
    if (!reserve.open())
        return Outcome<QString>::failure(reserve.errorString());
    return reserve.fileName();
}

// The system copy as one commit left it, through the store: a copy left with the
// journal of an interrupted write is refused rather than copied half-written.
Status copyDictionary(const QString& from, const QString& to)
{
    auto source = Database::open(from, Database::Access::ReadOnly, Database::FileKind::SystemCopy);
    if (!source)
        return Status::failure(source.error());
    auto copy = Database::create(to);
    if (!copy)
        return Status::failure(copy.error());
    return source->copyTo(*copy);
}

void removeDatabaseFile(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

Status makeUserCopy(const QString& systemCopy, const QString& userCopy)
{
    const QString folder = QFileInfo(userCopy).absolutePath();
    if (!makePrivateFolder(folder))
        return Status::failure(QStringLiteral("cannot make the folder %1").arg(folder));
    const Outcome<QString> partial = unusedNameBeside(userCopy);
    if (!partial)
        return Status::failure(partial.error());
    if (const Status copied = copyDictionary(systemCopy, *partial); !copied) {
        removeDatabaseFile(*partial);
        return copied;
    }
    // link() never replaces a file: a copy another run made in the meantime may
    // hold its updates already, and wins.
    const int linked =
        ::link(QFile::encodeName(*partial).constData(), QFile::encodeName(userCopy).constData());
    const int error = errno;
    removeDatabaseFile(*partial);
    // The data folder is the user's own, this copy as well.
    mendPrivate(userCopy, MendDepth::Path);
    if (linked != 0 && error != EEXIST)
        return Status::failure(QString::fromLocal8Bit(std::strerror(error)));
    return Status::ok();
}

Outcome<QString> dictionaryForUpdate(const QString& lookupPath, const DictionaryPlaces& places)
{
    const UpdateTarget target = updateTarget(lookupPath, places);
    if (target.path.isEmpty())
        return Outcome<QString>::failure(target.problem);
    if (target.copyFrom.isEmpty())
        return target.path;
    if (const Status copied = makeUserCopy(target.copyFrom, target.path); !copied)
        return Outcome<QString>::failure(QStringLiteral("cannot copy %1 to %2: %3")
                                             .arg(target.copyFrom, target.path, copied.error()));
    return target.path;
}

} // namespace lexivane
