#pragma once

#include <QLockFile>
#include <QString>

namespace lexivane {

// The claim of one running instance of the program: a lock file named after the
// application in the user's runtime folder. The claim lasts as long as this
// object; a lock left behind by an instance that crashed is recognised as stale
// (its process is gone) and taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& applicationName,
                            const QString& folder = runtimeFolder());

    // True when no other instance holds the claim; this one then holds it. When
    // the lock cannot be made at all (no writable folder), the program is not
    // kept from starting.
    bool claim();
    QString lockFilePath() const { return lock_.fileName(); }
    // Where the instance that holds the claim takes terms from later starts: a
    // local socket beside the lock.
    QString handOverSocketPath() const { return handOverSocketPath_; }

    static QString runtimeFolder();

private:
    QLockFile lock_;
    QString handOverSocketPath_;
};

} // namespace lexivane
