#include "DictionaryForUpdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <unistd.h>

namespace lexivane {

namespace {

Status copyInto(QFile& source, QTemporaryFile& target)
{
    constexpr qint64 kChunk = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return Status::failure(source.errorString());
        if (target.write(chunk) != chunk.size())
            return Status::failure(target.errorString());
    }
    // On disk before it takes the dictionary's name.
    if (!target.flush() || ::fsync(target.handle()) != 0)
        return Status::failure(target.errorString());
    return Status::ok();
}

} // namespace

Outcome<QString> dictionaryForUpdate(const QString& lookupPath, const DictionaryPlaces& places)
{
    const UpdateTarget target = updateTarget(lookupPath, places);
    if (target.path.isEmpty())
        return Outcome<QString>::failure(
            QStringLiteral("there is no data folder for a copy of %1").arg(target.copyFrom));
    if (target.copyFrom.isEmpty())
        return target.path;

    const auto cannotCopy = [&](const QString& reason) {
        return Outcome<QString>::failure(
            QStringLiteral("cannot copy %1 to %2: %3").arg(target.copyFrom, target.path, reason));
    };
    QFile source(target.copyFrom);
    if (!source.open(QIODevice::ReadOnly))
        return cannotCopy(source.errorString());
    const QString folder = QFileInfo(target.path).absolutePath();
    if (!QDir().mkpath(folder))
        return cannotCopy(QStringLiteral("cannot make the folder %1").arg(folder));
    QTemporaryFile copy(target.path + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return cannotCopy(copy.errorString());
    if (const Status copied = copyInto(source, copy); !copied)
        return cannotCopy(copied.error());
    // The rename never replaces a file: a copy another run made in the meantime
    // may hold its updates already, and wins.
    if (copy.rename(target.path))
        copy.setAutoRemove(false); // it would remove the file under its new name
    else if (!QFileInfo(target.path).isFile())
        return cannotCopy(copy.errorString());
    return target.path;
}

} // namespace lexivane
