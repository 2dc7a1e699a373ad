#include "SingleInstance.h"

#include "LockHolder.h"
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

bool isFileOrMissing(const QString& path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode);
}

// The lock is the user's alone, whatever the umask made of it.
void keepPrivate(const QString& path)
{
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qCWarning(lcSingleInstance, "%s cannot be kept private", qUtf8Printable(path));
}

// Takes the lock unless a running program holds it. A lock of another user is never
// trusted: it is put aside so the claim is made anew. A lock no running program
// holds (lockHolderAt) is moved aside and the claim made anew, unless the program
// behind socketPath still answers.
bool takeLock(QLockFile& lock, const QString& socketPath)
{
    const QString path = lock.fileName();
    if (ownedByAnotherUser(path) && isFileOrMissing(path)) {
        qCWarning(lcSingleInstance, "%s belongs to another user and is not trusted",
                  qUtf8Printable(path));
        QFile::remove(path);
    }
    // A few rounds: the lock found may go, or another start take it, meanwhile.
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        // What is no file is no one's lock; the lock's own reading would follow a
        // link, or wait on a pipe.
        if (isFileOrMissing(path)) {
            if (lock.tryLock(0)) {
                keepPrivate(path);
                return true;
            }
            // No lock could be made at all (a folder that cannot be written): no one
            // else holds it either.
            if (lock.error() != QLockFile::LockFailedError)
                return true;
        }
        const LockHolder holder = lockHolderAt(path, runningProgramName());
        switch (holder.kind) {
        case LockHolder::Kind::Gone:
            continue;
        case LockHolder::Kind::Running:
            qCInfo(lcSingleInstance, "%s is held: %s", qUtf8Printable(path),
                   qUtf8Printable(holder.description));
            return false;
        case LockHolder::Kind::OtherHost:
            qCWarning(lcSingleInstance,
                      "%s is held by a program on another machine, %s; it is honoured as it "
                      "cannot be checked from here",
                      qUtf8Printable(path), qUtf8Printable(holder.description));
            return false;
        case LockHolder::Kind::Stale:
            break;
        }
        if (socketAnswers(socketPath)) {
            qCInfo(lcSingleInstance, "%s is held: %s, but the program at %s answers",
                   qUtf8Printable(path), qUtf8Printable(holder.description),
                   qUtf8Printable(socketPath));
            return false;
        }
        const QString aside = moveLockAside(path);
        if (aside.isEmpty()) {
            // Kept out for ever by a lock no one holds would be worse than two
            // programs on one folder.
            qCWarning(lcSingleInstance,
                      "%s is left by no running program (%s) and cannot be "
                      "moved aside: the program starts without it",
                      qUtf8Printable(path), qUtf8Printable(holder.description));
            return true;
        }
        qCWarning(lcSingleInstance, "%s is left by no running program (%s): moved aside to %s",
                  qUtf8Printable(path), qUtf8Printable(holder.description),
                  qUtf8Printable(QFileInfo(aside).fileName()));
    }
    return false;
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
    return takeLock(*lock_, handOverSocketPath_);
}

bool SingleInstance::claimDataFolder()
{
    if (!dataLock_ || dataLock_->isLocked())
        return true;
    const QString folder = QFileInfo(dataLock_->fileName()).absolutePath();
    if (!QDir().mkpath(folder))
        qCWarning(lcSingleInstance, "no claim in %s: it cannot be made", qUtf8Printable(folder));
    if (!takeLock(*dataLock_, dataFolderHandOverPath()))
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
