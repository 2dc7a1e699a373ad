#pragma once

#include "HistoryFile.h"

#include <QThreadPool>
#include <functional>

namespace lexivane {

// Writes to the history file on a thread of its own, one change after another in
// the order they were asked for, so that a pause of the disk (the log copied back
// into the file now and then waits for it) never holds the window.
class HistoryWriter
{
public:
    explicit HistoryWriter(HistoryFile file);
    // Waits for the changes asked for so far.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void write(std::function<Status(HistoryFile&)> change);
    void waitForWrites();

private:
    HistoryFile file_;
    // Touched by the writing thread only.
    bool failureLogged_ = false;
    QThreadPool thread_;
};

} // namespace lexivane
