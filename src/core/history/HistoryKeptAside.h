#pragma once

#include "core/store/Outcome.h"

#include <QDateTime>
#include <QString>

namespace lexivane {

// Why the history file could not be used.
enum class HistoryFault
{
    // It cannot be reached now: locked by another program, no permission, a
    // failing disk. It may read again later.
    Unavailable,
    // It is no database, a malformed one, or one of other tables.
    Damaged,
    // A later version of the program made it, in a layout this one cannot read.
    Newer
};

// Whether a file of that fault is put aside under a dated name so that a new one
// can be started. One that cannot be reached now is left as it is, and the history
// lives for the run only: moving it would lose nothing but could race the program
// that holds it.
bool keepsHistoryAside(HistoryFault fault);

// The name a file is kept under, beside itself: "history.sqlite.damaged-20261213-164000"
// or "history.sqlite.newer-…", by the local time of now.
QString keptAsideName(const QString& fileName, HistoryFault fault, const QDateTime& now);

// Renames the file at path beside itself under keptAsideName (with "-2", "-3", …
// after it when that name is taken), with its write-ahead log and shared-memory
// files when there are any, so that a new file started at path finds none of them.
// Gives the kept file's path; on failure nothing has moved.
Outcome<QString> keepHistoryAside(const QString& path, HistoryFault fault, const QDateTime& now);

} // namespace lexivane
