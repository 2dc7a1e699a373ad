#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

// Qt Test's QTRY_* waits count their time in turns of their loop, 50 ms a turn
// however long the condition takes to answer: a condition that asks a pane for its
// text, and waits seconds for a pane that no longer answers, stretched a 30 s wait
// past the test's time-out. A wait that failed then ran once more, twice as long,
// only to tell whether a longer one would have passed. Here every QTRY_* wait ends
// at its deadline, and fails there. (Included after <QTest>, whose guard keeps its
// own definitions from coming back.)
#undef QTRY_LOOP_IMPL
#define QTRY_LOOP_IMPL(expr, timeoutValue, step)                                                   \
    if (!(expr)) {                                                                                 \
        QTest::qWait(0);                                                                           \
    }                                                                                              \
    for (const QDeadlineTimer qt_test_deadline(timeoutValue);                                      \
         !qt_test_deadline.hasExpired() &&                                                         \
         !(QTest::runningTest() && QTest::currentTestFailed()) && !(expr);) {                      \
        QTest::qWait(step);                                                                        \
    }
#undef QTRY_TIMEOUT_DEBUG_IMPL
#define QTRY_TIMEOUT_DEBUG_IMPL(expr, timeoutValue, step)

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
