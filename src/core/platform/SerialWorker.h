#pragma once

#include <QFuture>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <memory>
#include <type_traits>

namespace lexivane {

// One thread that runs the jobs given to it one after another, in the order they
// were given: the program's disk work after start (the history file, the saved
// pages) goes through one of these. Each job's result comes back as a future; the
// owner continues it on its own thread with QFuture::then(this, ...).
//
// Destroying the worker runs every job given so far, then ends the thread: a change
// asked for just before the program ends still reaches the disk.
class SerialWorker
{
public:
    explicit SerialWorker(QThread::Priority priority = QThread::InheritPriority);
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Queues the job after every job given before it. The job runs on the worker's
    // thread and must touch nothing the owner's thread touches meanwhile.
    template <typename Job> auto run(Job job) -> QFuture<std::invoke_result_t<Job&>>
    {
        using Result = std::invoke_result_t<Job&>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        pool_.start([promise, job = std::move(job)]() mutable {
            if constexpr (std::is_void_v<Result>)
                job();
            else
                promise->addResult(job());
            promise->finish();
        });
        return future;
    }

    // Returns once every job given so far has run (their continuations on the
    // owner's thread come with its event loop).
    void waitForJobs();

private:
    QThreadPool pool_;
};

} // namespace lexivane
