#include "core/platform/SerialWorker.h"

#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QThread>
#include <numeric>
#include <optional>

using namespace lexivane;

class SerialWorkerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void jobsRunInOrderAndAnswerOnTheOwnersThread_data();
    void jobsRunInOrderAndAnswerOnTheOwnersThread();
    void destroyingRunsEveryQueuedJob();
};

void SerialWorkerTest::jobsRunInOrderAndAnswerOnTheOwnersThread_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("one") << 1;
    QTest::newRow("many, queued behind a busy one") << 200;
}

// Each job sees the ones before it done; each result comes back, in the same
// order, on the thread that owns the continuation's context.
void SerialWorkerTest::jobsRunInOrderAndAnswerOnTheOwnersThread()
{
    QFETCH(int, jobs);
    SerialWorker worker;
    // Touched by the jobs only, until they are all done.
    QList<int> ran;
    QSet<QThread*> jobThreads;
    QList<int> answered;
    // How many jobs each job found done before it.
    QList<int> seenBefore;
    QSet<QThread*> answerThreads;
    // The first job waits until every job is queued, so they do queue.
    QSemaphore gate;
    for (int i = 0; i < jobs; ++i) {
        worker
            .run([&, i] {
                if (i == 0)
                    gate.acquire();
                ran.append(i);
                jobThreads.insert(QThread::currentThread());
                return ran.size();
            })
            .then(this, [&, i](int seen) {
                answered.append(i);
                seenBefore.append(seen - 1);
                answerThreads.insert(QThread::currentThread());
            });
    }
    gate.release();
    QTRY_COMPARE(answered.size(), jobs);
    QList<int> inOrder(jobs);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    QCOMPARE(ran, inOrder);
    QCOMPARE(answered, inOrder);
    QCOMPARE(seenBefore, inOrder);
    QCOMPARE(jobThreads.size(), 1);
    QVERIFY(!jobThreads.contains(QThread::currentThread()));
    QCOMPARE(answerThreads, QSet<QThread*>{QThread::currentThread()});
}

// The program's end: what was queued still runs, in order, before the worker is
// gone; none of it is dropped.
void SerialWorkerTest::destroyingRunsEveryQueuedJob()
{
    QList<int> ran;
    QSemaphore gate;
    std::optional<SerialWorker> worker(std::in_place);
    worker->run([&] { gate.acquire(); });
    for (int i = 0; i < 100; ++i)
        worker->run([&ran, i] { ran.append(i); });
    gate.release();
    worker.reset();
    QList<int> inOrder(100);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    QCOMPARE(ran, inOrder);
}

QTEST_GUILESS_MAIN(SerialWorkerTest)
#include "tst_serial_worker.moc"
