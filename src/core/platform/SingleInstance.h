#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace lexivane {

// The claim of one running instance of the program: a lock file named after the
// application in the user's private runtime folder, and another in the user's data
// folder, for a program started with another runtime folder (another session of
// the same user) must not write the same history and saved pages. The claim lasts
// as long as this object. A lock names a running program only when it reads as
// one of this program alive on this machine, or the program still holds it open,
// or its hand-over socket answers; one of another machine is honoured, and the log
// names that machine. Anything else (a crash's lock, an empty file, other text, a
// folder, a link) is moved aside, never followed, and the claim made anew. The
// lock is the user's alone (0600) whatever the umask.
class SingleInstance
{
public:
    // Without a data folder, only the runtime folder is claimed.
    explicit SingleInstance(const QString& applicationName, const QString& folder = runtimeFolder(),
                            const QString& dataFolder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other instance holds the claim; this one then holds it. When
    // the lock cannot be made at all (no writable private folder), the program is
    // not kept from starting. A lock file of another user is never trusted: it is
    // put aside and the claim made anew.
    bool claim();
    // True when no other program holds the data folder; this one then holds it and
    // leaves there where its hand-over socket is, for later starts that see another
    // runtime folder. The data folder is made when missing; when its lock cannot be
    // made at all, the program is not kept from starting.
    bool claimDataFolder();
    // The hand-over socket of the program that holds the data folder, as it left it
    // there; empty when it left none.
    QString dataFolderHandOverPath() const;
    // Empty when there is no private folder for the lock.
    QString lockFilePath() const { return lock_ ? lock_->fileName() : QString(); }
    // Where the instance that holds the claim takes terms from later starts: a
    // local socket beside the lock; empty when there is no private folder.
    QString handOverSocketPath() const { return handOverSocketPath_; }

    // The user's private runtime folder (RuntimeFolder.h); empty when there is none.
    static QString runtimeFolder();

private:
    std::unique_ptr<QLockFile> lock_;
    QString handOverSocketPath_;
    std::unique_ptr<QLockFile> dataLock_;
    // Beside the data folder's lock: the path of the holder's hand-over socket.
    QString handOverNotePath_;
};

} // namespace lexivane
