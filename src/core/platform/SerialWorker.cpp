#include "SerialWorker.h"

namespace lexivane {

SerialWorker::SerialWorker(QThread::Priority priority)
{
    // One thread that stays: jobs run in the order they were queued, and a job's
    // thread-bound state (an open database) lives on the same thread for the run.
    pool_.setMaxThreadCount(1);
    pool_.setExpiryTimeout(-1);
    pool_.setThreadPriority(priority);
}

SerialWorker::~SerialWorker()
{
    waitForJobs();
}

void SerialWorker::waitForJobs()
{
    pool_.waitForDone();
}

} // namespace lexivane
