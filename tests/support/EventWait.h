#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace lexivane::testing {

// Waits until the predicate holds, at most timeoutMs; true when it does.
// QTest::qWaitFor sleeps 10 ms after each pass over the events: a wait on the web
// engine, whose every answer comes in many small steps between its processes,
// sleeps that much a step, some 2 s for a page saved. This one blocks until the
// next event instead. The tick wakes it too, for a condition that another thread
// changes without an event here, and to keep the deadline.
template <typename Predicate> [[nodiscard]] bool waitUntil(Predicate predicate, int timeoutMs)
{
    if (predicate())
        return true;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    QTimer tick;
    tick.start(5);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (predicate())
            return true;
    } while (!deadline.hasExpired());
    return predicate();
}

} // namespace lexivane::testing
