/*
 * Checks the update progress window against a shared tick counter: each window holds a reference
 * to one int that tick() advances together with the bar. The tests expect that counter back at
 * zero whenever a window ends, whether by the fifty-first tick, Escape or close. Most tests call
 * tick() by hand after show(). One lets the window's own timer run under exec() with a 1 ms
 * interval and a ten-second reject as a guard. Others hold the work unfinished to keep a full bar
 * on screen, or check that a second window starts from an empty bar.
 */
#include "core/platform/ProgramVersion.h"
#include "support/Controls.h"
#include "ui/dialogs/UpdateProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace lexivane;
using namespace lexivane::testing;
using namespace std::chrono_literals;

enum class Ending
{
    LastTick,
    Cancelled,
    Closed
};
// Registering the enum lets QTest::addColumn<Ending> and QFETCH store it in a QVariant.
Q_DECLARE_METATYPE(Ending)

class ProgressWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadSetsUpTheWindow();
    void fiftyStepsThenTheNextTickCloses();
    void realRunClosesItself();
    void fullBarWaitsForTheWork();
    void nextShowingStartsFromAnEmptyBar_data();
    void nextShowingStartsFromAnEmptyBar();
    void showProgressButtonDoesNothing();
};

void ProgressWindowTest::loadSetsUpTheWindow()
{
    int ticks = 0;
    // The window keeps a reference to ticks, so ticks must outlive it; ticks is declared first in
    // the same scope.
    UpdateProgressDialog window(ticks);
    window.show();
    QCOMPARE(window.windowTitle(), "Lexivane v" + kProgramVersion);
    QCOMPARE(controlNamed<QLabel>(window, "pleaseWaitLabel")->text(),
             "Please wait while Dictionary is Updating ....");
    QCOMPARE(controlNamed<QPushButton>(window, "showProgressButton")->text(), "Show Progress");
    // Fifty steps match the bar's range of 0 to 50 checked below; at the default 100 ms interval a
    // full run takes about five seconds.
    QCOMPARE(window.stepCount(), 50);
    QCOMPARE(controlNamed<QProgressBar>(window, "progressBar")->minimum(), 0);
    QCOMPARE(controlNamed<QProgressBar>(window, "progressBar")->maximum(), 50);
    QCOMPARE(controlNamed<QProgressBar>(window, "progressBar")->value(), 0);
    QVERIFY(controlNamed<QProgressBar>(window, "progressBar")->isVisible());
    QCOMPARE(controlNamed<QTimer>(window, "tickTimer")->interval(), 100);
    QVERIFY(controlNamed<QTimer>(window, "tickTimer")->isActive());
    // Each of the four controls must carry its object name; the name doubles as the failure
    // message.
    for (const char* name : {"pleaseWaitLabel", "progressBar", "tickTimer", "showProgressButton"})
        QVERIFY2(window.findChild<QObject*>(name), name);
}

void ProgressWindowTest::fiftyStepsThenTheNextTickCloses()
{
    int ticks = 0;
    UpdateProgressDialog window(ticks);
    window.show();
    // Steps 1 to 50 each raise the bar and the shared counter by one and leave the window open.
    for (int step = 1; step <= 50; ++step) {
        window.tick();
        QCOMPARE(controlNamed<QProgressBar>(window, "progressBar")->value(), step);
        QCOMPARE(ticks, step);
        QVERIFY(window.isVisible());
    }
    // The fifty-first tick finds the bar full. It accepts the dialog, resets the counter to 0 and
    // stops the timer, while the bar stays at 50.
    window.tick();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(controlNamed<QProgressBar>(window, "progressBar")->value(), 50);
    QCOMPARE(ticks, 0);
    QVERIFY(!controlNamed<QTimer>(window, "tickTimer")->isActive());
}

void ProgressWindowTest::realRunClosesItself()
{
    int ticks = 0;
    // A 1 ms interval lets exec() drive the real timer to its end quickly.
    UpdateProgressDialog window(ticks, nullptr, 1ms);
    QSignalSpy timeouts(controlNamed<QTimer>(window, "tickTimer"), &QTimer::timeout);
    QList<int> values;
    connect(controlNamed<QProgressBar>(window, "progressBar"), &QProgressBar::valueChanged, this,
            [&](int v) { values.append(v); });
    // A reject makes exec() return something other than Accepted, so a run that never ends fails
    // the comparison below instead of blocking.
    QTimer::singleShot(10s, &window, [&] { window.reject(); }); // a safety net only

    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QList<int> expected;
    for (int v = 1; v <= 50; ++v)
        expected.append(v);
    QCOMPARE(values, expected);
    // Fifty timeouts fill the bar and the fifty-first closes the window, so the timer fires 51
    // times while valueChanged fires only 50.
    QCOMPARE(timeouts.count(), 51);
    QCOMPARE(ticks, 0);
}

// Work that outlasts the bar keeps the window open on a full bar; the tick after
// the work is done closes it.
void ProgressWindowTest::fullBarWaitsForTheWork()
{
    int ticks = 0;
    UpdateProgressDialog window(ticks);
    // Marking the work unfinished before show() is what lets the bar sit full without closing.
    window.setWorkDone(false);
    window.show();
    auto* bar = controlNamed<QProgressBar>(window, "progressBar");
    // Sixty ticks go ten past the last step; none of the extra ones moves the bar or the counter
    // past 50.
    for (int i = 0; i < 60; ++i)
        window.tick();
    QVERIFY(window.isVisible());
    QCOMPARE(bar->value(), 50);
    QCOMPARE(ticks, 50);

    // Once the work is done, a single further tick is enough to close.
    window.setWorkDone(true);
    window.tick();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(ticks, 0);
}

void ProgressWindowTest::nextShowingStartsFromAnEmptyBar_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("ticksBefore");
    // Fifty-one ticks run the first window to its own close; seven stop it partway for the early
    // endings.
    QTest::newRow("full run") << Ending::LastTick << 51;
    QTest::newRow("cancelled early") << Ending::Cancelled << 7;
    QTest::newRow("closed early") << Ending::Closed << 7;
}

void ProgressWindowTest::nextShowingStartsFromAnEmptyBar()
{
    QFETCH(Ending, ending);
    QFETCH(int, ticksBefore);

    int ticks = 0;
    {
        UpdateProgressDialog first(ticks);
        first.show();
        for (int i = 0; i < ticksBefore; ++i)
            first.tick();
        // LastTick needs no action here, because the fifty-first tick above has already closed the
        // window.
        if (ending == Ending::Cancelled)
            QTest::keyClick(&first, Qt::Key_Escape);
        else if (ending == Ending::Closed)
            first.close();
        QVERIFY(!first.isVisible());
        QVERIFY(!controlNamed<QTimer>(first, "tickTimer")->isActive());
    }
    // The counter is shared across windows, so every ending, including destruction of the first
    // window, must leave it at 0 before the next window is built on it.
    QCOMPARE(ticks, 0);

    UpdateProgressDialog second(ticks);
    second.show();
    QCOMPARE(controlNamed<QProgressBar>(second, "progressBar")->value(), 0);
    second.tick();
    QCOMPARE(controlNamed<QProgressBar>(second, "progressBar")->value(), 1);
}

void ProgressWindowTest::showProgressButtonDoesNothing()
{
    int ticks = 0;
    UpdateProgressDialog window(ticks);
    window.show();
    for (int i = 0; i < 3; ++i)
        window.tick();
    // The click must not close the window, move the bar or counter, or stop the timer.
    QTest::mouseClick(controlNamed<QPushButton>(window, "showProgressButton"), Qt::LeftButton);
    QVERIFY(window.isVisible());
    QCOMPARE(controlNamed<QProgressBar>(window, "progressBar")->value(), 3);
    QCOMPARE(ticks, 3);
    QVERIFY(controlNamed<QTimer>(window, "tickTimer")->isActive());
}

QTEST_MAIN(ProgressWindowTest)
#include "tst_progress_window.moc"
