#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace lexivane {

// The claim of one running instance of the program: a lock file named after the
// application in the user's private runtime folder. The claim lasts as long as
// this object; a lock left behind by an instance that crashed is recognised as
// stale (its process is gone) and taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& applicationName,
                            const QString& folder = runtimeFolder());

    // True when no other instance holds the claim; this one then holds it. When
    // the lock cannot be made at all (no writable private folder), the program is
    // not kept from starting. A lock file of another user is never trusted: it is
    // put aside and the claim made anew.
    bool claim();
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
};

} // namespace lexivane
