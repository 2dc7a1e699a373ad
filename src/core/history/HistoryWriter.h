#pragma once

#include "HistoryFile.h"
#include "core/platform/SerialWorker.h"

#include <functional>

namespace lexivane {

// Writes to the history file on the program's serial worker, one change after
// another in the order they were asked for, so that a pause of the disk (the log
// copied back into the file now and then waits for it) never holds the window.
class HistoryWriter
{
public:
    HistoryWriter(HistoryFile file, SerialWorker& worker);
    // Waits until the changes asked for so far are written: the worker's jobs use
    // the file this writer owns.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void write(std::function<Status(HistoryFile&)> change);
    void waitForWrites();

private:
    // Touched by the worker's jobs only.
    HistoryFile file_;
    bool failureLogged_ = false;
    SerialWorker& worker_;
};

} // namespace lexivane
