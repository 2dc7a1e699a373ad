#include "SingleInstance.h"

#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSingleInstance, "lexivane.instance", QtWarningMsg)

namespace lexivane {

namespace {

bool ownedByAnotherUser(const QString& path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
           status.st_uid != ::geteuid();
}

} // namespace

SingleInstance::SingleInstance(const QString& applicationName, const QString& folder)
{
    // A folder others can reach could hold a lock and a socket they made.
    if (const QString problem = privateFolderProblem(folder); !problem.isEmpty()) {
        qCWarning(lcSingleInstance, "no claim in %s: %s", qUtf8Printable(folder),
                  qUtf8Printable(problem));
        return;
    }
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(applicationName + u".lock"));
    handOverSocketPath_ = QDir(folder).filePath(applicationName + u".socket");
    // A running instance may hold the lock for days: only a lock whose process has
    // gone counts as stale, never one that is merely old.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::claim()
{
    if (!lock_)
        return true;
    if (lock_->isLocked())
        return true;
    if (ownedByAnotherUser(lock_->fileName())) {
        qCWarning(lcSingleInstance, "%s belongs to another user and is not trusted",
                  qUtf8Printable(lock_->fileName()));
        QFile::remove(lock_->fileName());
    }
    if (lock_->tryLock(0))
        return true;
    return lock_->error() != QLockFile::LockFailedError;
}

QString SingleInstance::runtimeFolder()
{
    return privateRuntimeFolder();
}

} // namespace lexivane
