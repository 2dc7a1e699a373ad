#include "SingleInstance.h"

#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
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

// A lock file of another user is never trusted: it is put aside so the claim is
// made anew.
bool tryLock(QLockFile& lock)
{
    if (ownedByAnotherUser(lock.fileName())) {
        qCWarning(lcSingleInstance, "%s belongs to another user and is not trusted",
                  qUtf8Printable(lock.fileName()));
        QFile::remove(lock.fileName());
    }
    if (lock.tryLock(0))
        return true;
    // No lock could be made at all (a folder that cannot be written): no one else
    // holds it either.
    return lock.error() != QLockFile::LockFailedError;
}

} // namespace

SingleInstance::SingleInstance(const QString& applicationName, const QString& folder,
                               const QString& dataFolder)
{
    if (!dataFolder.isEmpty()) {
        dataLock_ =
            std::make_unique<QLockFile>(QDir(dataFolder).filePath(applicationName + u".lock"));
        dataLock_->setStaleLockTime(0);
        handOverNotePath_ = QDir(dataFolder).filePath(applicationName + u".handover");
    }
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

SingleInstance::~SingleInstance()
{
    // The note goes before the lock, so that no later start reads a note of a
    // program that has ended.
    if (dataLock_ && dataLock_->isLocked())
        QFile::remove(handOverNotePath_);
}

bool SingleInstance::claim()
{
    if (!lock_ || lock_->isLocked())
        return true;
    return tryLock(*lock_);
}

bool SingleInstance::claimDataFolder()
{
    if (!dataLock_ || dataLock_->isLocked())
        return true;
    const QString folder = QFileInfo(dataLock_->fileName()).absolutePath();
    if (!QDir().mkpath(folder))
        qCWarning(lcSingleInstance, "no claim in %s: it cannot be made", qUtf8Printable(folder));
    if (!tryLock(*dataLock_))
        return false;
    if (!dataLock_->isLocked())
        return true;
    QSaveFile note(handOverNotePath_);
    if (note.open(QIODevice::WriteOnly)) {
        note.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        note.write(QFile::encodeName(handOverSocketPath_));
        if (!note.commit())
            qCWarning(lcSingleInstance, "%s cannot be written: %s",
                      qUtf8Printable(handOverNotePath_), qUtf8Printable(note.errorString()));
    }
    return true;
}

QString SingleInstance::dataFolderHandOverPath() const
{
    if (handOverNotePath_.isEmpty() || ownedByAnotherUser(handOverNotePath_))
        return {};
    QFile note(handOverNotePath_);
    // A socket's path is short; anything longer is no note of ours.
    constexpr qint64 kLongestPath = 4096;
    if (!note.open(QIODevice::ReadOnly))
        return {};
    return QFile::decodeName(note.read(kLongestPath));
}

QString SingleInstance::runtimeFolder()
{
    return privateRuntimeFolder();
}

} // namespace lexivane
