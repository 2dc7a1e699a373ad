#pragma once

#include <QString>

namespace lexivane {

// Who a lock file that could not be taken names. A lock names a running program
// only when it reads as a lock of this program that is alive on this machine, or
// when a program still holds it open; a lock made on another machine (a home
// folder shared over the network) cannot be checked from here and is honoured.
// Anything else (an empty file, other text, a folder, a link, a pipe) was left by
// no running program.
struct LockHolder
{
    enum class Kind
    {
        // Nothing is there now: the lock can simply be taken again.
        Gone,
        Running,
        OtherHost,
        Stale,
    };
    Kind kind = Kind::Gone;
    // For the log: the process, the other machine's name, or why the lock is stale.
    QString description;
};

// Looks at the lock at path without following a link and without waiting on what
// it finds (a pipe is never opened for reading). programName is the file name of
// this program's executable, as its locks record it.
LockHolder lockHolderAt(const QString& path, const QString& programName);

// Whether a program takes connections on the local socket at path.
bool socketAnswers(const QString& path);

// Moves what stands at path aside, under a dated name beside it, as it is: a link
// is moved, never followed, and what it points at stays untouched. The new path,
// or empty when it could not be moved.
QString moveLockAside(const QString& path);

// The file name of this program's executable, as the locks it makes record it.
QString runningProgramName();

} // namespace lexivane
