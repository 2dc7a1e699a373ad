#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace lexivane {

SingleInstance::SingleInstance(const QString& applicationName, const QString& folder)
    : lock_(QDir(folder).filePath(applicationName + u".lock")),
      handOverSocketPath_(QDir(folder).filePath(applicationName + u".socket"))
{
    // A running instance may hold the lock for days: only a lock whose process has
    // gone counts as stale, never one that is merely old.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::claim()
{
    if (lock_.isLocked() || lock_.tryLock(0))
        return true;
    return lock_.error() != QLockFile::LockFailedError;
}

QString SingleInstance::runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace lexivane
