#include "HistoryWriter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHistoryWriter, "lexivane.history.writer", QtInfoMsg)

namespace lexivane {

HistoryWriter::HistoryWriter(HistoryFile file, SerialWorker& worker)
    : file_(std::move(file)), worker_(worker)
{
}

HistoryWriter::~HistoryWriter()
{
    worker_.waitForJobs();
}

void HistoryWriter::write(std::function<Status(HistoryFile&)> change)
{
    worker_.run([this, change = std::move(change)] {
        // A disk that is full now may have room later: each change is tried, and
        // the first failure is logged.
        const Status written = change(file_);
        if (!written && !failureLogged_) {
            failureLogged_ = true;
            qCWarning(lcHistoryWriter).noquote() << "History and favorites could not be written to"
                                                 << file_.path() << u"(" + written.error() + u")";
        }
    });
}

void HistoryWriter::waitForWrites()
{
    worker_.waitForJobs();
}

} // namespace lexivane
