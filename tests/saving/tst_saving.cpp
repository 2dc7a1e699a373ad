/*
 * Tests saving web pages for offline reading, from one loaded page through PageSaver to whole
 * batches through SaveAllRun shown in SaveAllWindow, then showing a saved copy and formatting the
 * time left. Each test builds its own SerialWorker, temporary folder, LoopbackWebServer and
 * SavedPages store, so nothing carries over between tests. The server's pages are set up before
 * any load starts. Signal spies are made before the action they watch, and results are polled with
 * QTRY macros up to kWebTimeoutMs. Batch runs get three times that, since a run holds several
 * pages.
 */
#include "browser/LoopbackWebServer.h"
#include "browser/WebEngineTestMain.h"
#include "core/offline/PageText.h"
#include "core/offline/SaveAllPlan.h"
#include "core/offline/SavedFolder.h"
#include "core/offline/SavedIndex.h"
#include "core/offline/SavedPages.h"
#include "core/platform/SerialWorker.h"
#include "support/EventWait.h"
#include "support/SavedCopyWait.h"
#include "support/SavedPageFiles.h"
#include "ui/browser/PanePage.h"
#include "ui/saving/PageSaver.h"
#include "ui/saving/SaveAllRun.h"
#include "ui/saving/SaveAllWindow.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <memory>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// Upper bound for any single wait on the web engine. Batch runs wait three times this because
// their pages are fetched in turn across slots.
constexpr int kWebTimeoutMs = 30000;

// The DOMContentLoaded handler appends "Written by script.", so a saved copy whose text holds that
// line shows the page was captured after its scripts ran. The title goes into both the title
// element and the h1, so the page text starts with the title line.
QByteArray entryPage(const QString& title, const QString& text)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title.toUtf8() +
           "</title><script>document.addEventListener('DOMContentLoaded', () => "
           "document.body.insertAdjacentHTML('beforeend', '<p>Written by script.</p>'));"
           "</script></head><body><h1>" +
           title.toUtf8() + "</h1><p>" + text.toUtf8() + "</p></body></html>";
}

// The keyword is the path without its leading slash ("/hangs" gives "hangs"), which is how
// failures are named in the expected texts below.
QList<EntryAddress> entriesFor(const LoopbackWebServer& server, const QStringList& paths)
{
    QList<EntryAddress> entries;
    for (const QString& path : paths)
        entries.append({path.mid(1), server.address(path)});
    return entries;
}

} // namespace

// QTest runs these slots in the order declared; timeLeft_data supplies the rows for timeLeft.
class SavingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aLoadedPageIsSaved();
    void saveAll();
    void cancelAndResume();
    void endlessScriptsHoldNoSlot();
    void unreachableSiteStopsTheRun();
    void savedCopyRunsNoScriptAndFetchesNothing();
    void timeLeft_data();
    void timeLeft();
};

// The engine writes the page as it shows (scripts' changes included), and the
// saved copy's text is the page's text.
void SavingTest::aLoadedPageIsSaved()
{
    SerialWorker worker;
    QTemporaryDir dir;
    LoopbackWebServer server;
    server.setPage(u"/tarot"_qs,
                   entryPage(u"Tarot \u2014 cards"_qs,
                             u"The major arcana holds twenty-two caf\u00e9 cards."_qs));
    // The store lives in a "saved" subfolder of the temporary folder and does its work through the
    // worker.
    SavedPages saved(dir.filePath(u"saved"_qs), worker);
    // A home of its own without a download folder, to see that saving leaves none.
    QTemporaryDir home;
    // The real values are kept so the guard below can put them back. A null result means the
    // variable was not set at all.
    const QByteArray realHome = qgetenv("HOME");
    const QByteArray realConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_qs)));
    // Restores the environment however the test ends. XDG_CONFIG_HOME is unset again rather than
    // set to empty when it was unset before.
    const auto restoreHome = qScopeGuard([&] {
        qputenv("HOME", realHome);
        if (realConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", realConfig);
    });
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    PageSaver saver(profile, saved);
    // The spy exists before load() so a quick loadFinished is not missed.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl(server.address(u"/tarot"_qs)));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWebTimeoutMs);

    // save() only starts the save. The test waits for the store's stored signal, watched from
    // before the call.
    QSignalSpy stored(&saved, &SavedPages::stored);
    const QString address = server.address(u"/tarot"_qs);
    QVERIFY(saver.save(page, address, {u"Tarot"_qs}));
    QTRY_VERIFY_WITH_TIMEOUT(!stored.isEmpty(), kWebTimeoutMs);
    const auto copy = savedCopyOf(saved, address);
    QVERIFY(copy);
    // The temporary home must still be empty after saving, so saving wrote nothing there, no
    // download folder either.
    QVERIFY(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QCOMPARE(copy->title, u"Tarot \u2014 cards"_qs);
    QCOMPARE(copy->keywords, QStringList{u"Tarot"_qs});
    QFile file(copy->filePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto text = readMhtml(file.readAll());
    QVERIFY(text);
    QCOMPARE(text->address, address);
    // One line per block in page order: the h1 title, the paragraph, then the paragraph the script
    // added.
    QCOMPARE(text->text, u"Tarot \u2014 cards\nThe major arcana holds twenty-two caf\u00e9 "
                         "cards.\nWritten by script."_qs);
    // The quoted phrase has no accent yet matches "café" once, so the search matches across
    // accents and whole phrases.
    QCOMPARE(saved.search(u"\"twenty-two cafe\""_qs).result()->hits.size(), 1);
    QCOMPARE(saved.search(u"script"_qs).result()->hits.size(), 1);
}

// Pages that load are saved; an error page, a page that never answers and a
// refused connection are listed with their reasons; what is done shows as progress.
void SavingTest::saveAll()
{
    SerialWorker worker;
    QTemporaryDir dir;
    LoopbackWebServer server;
    // Five pages that load, so five saves are expected below.
    for (const char* path : {"/a", "/b", "/c", "/d", "/e"})
        server.setPage(QString::fromLatin1(path), entryPage(u"Entry"_qs, u"entry text"_qs));
    server.setErrorPage(u"/missing"_qs, 404, "<html><body>Not here</body></html>");
    // A silent path accepts the request but never answers; its expected failure is "no answer
    // within 2 s".
    server.setSilent(u"/hangs"_qs);
    // Loads, then its script never stops: the page cannot be written out.
    server.setPage(u"/loops"_qs, "<html><head><title>Loops</title></head><body><p>Loops</p>"
                                 "<script>setTimeout(() => { for (;;) {} }, 0);</script>"
                                 "</body></html>");
    // One entry saved by an earlier run, which this one leaves alone.
    {
        // The block ends the writer's lifetime before SavedPages opens the same folder at the line
        // after it.
        auto earlier = SavedIndexWriter::open(dir.filePath(u"saved"_qs));
        QVERIFY(earlier);
        const QString address = u"http://entries.example/earlier"_qs;
        const QByteArray file =
            mhtmlOfHtml(address, u"Earlier"_qs, "<html><body><p>earlier</p></body></html>");
        // The file goes where the index says that address belongs, and only then is the record
        // added.
        QVERIFY(writeFileAtomically(earlier->filePathFor(address), file));
        QVERIFY(earlier->add({address,
                              {u"Earlier"_qs},
                              u"Earlier"_qs,
                              QDateTime::currentDateTimeUtc(),
                              file.size(),
                              u"earlier"_qs}));
    }
    SavedPages saved(dir.filePath(u"saved"_qs), worker);
    QWebEngineProfile profile;
    // Ten entries in all: these eight, the refused one and a second keyword for /a. The plan has 9
    // because the repeated /a address becomes one entry with both keywords, as checked further
    // down.
    QList<EntryAddress> entries =
        entriesFor(server, {u"/a"_qs, u"/missing"_qs, u"/b"_qs, u"/hangs"_qs, u"/loops"_qs,
                            u"/c"_qs, u"/d"_qs, u"/e"_qs});
    // A port where nothing listens any more.
    LoopbackWebServer stopped;
    entries.append({u"Refused"_qs, stopped.address(u"/x"_qs)});
    stopped.stop();
    entries.append({u"A again"_qs, server.address(u"/a"_qs)});
    const auto plan =
        saveAllPlan(entries, saved.savedTimes().result(), QDateTime::currentDateTimeUtc());
    QCOMPARE(plan.size(), 9);

    // The 2000 ms limit is what the reasons report as "2 s".
    SaveAllRun run(profile, saved, plan, 2000);
    SaveAllWindow window(run);
    window.show();
    auto* status = window.findChild<QLabel*>(u"status"_qs);
    QStringList statuses;
    QStringList keywords;
    // Connected before the run starts, so the status and keyword labels are read at every progress
    // step, the first one included.
    connect(&run, &SaveAllRun::progressed, this, [&] {
        statuses.append(status->text());
        keywords.append(window.findChild<QLabel*>(u"keyword"_qs)->text());
    });
    QSignalSpy progressed(&run, &SaveAllRun::progressed);
    QSignalSpy finished(&run, &SaveAllRun::finished);
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 3 * kWebTimeoutMs);
    QVERIFY(!run.wasCancelled());
    // Only /a to /e are saved; /missing, /hangs, /loops and the refused address fail.
    QCOMPARE(run.savedCount(), 5);
    QVERIFY(progressed.size() >= 9);
    QStringList failures;
    for (const SaveAllFailure& failure : run.failures())
        failures.append(failure.keyword + u": "_qs + failure.reason);
    // The sort is case-sensitive, so "Refused" (capital R) comes before the lowercase keywords.
    failures.sort();
    QCOMPARE(failures.size(), 4);
    QCOMPARE(failures[0], u"Refused: the server refused the connection"_qs);
    // A script looping from a timer lets the load finish; this failure comes when writing the page
    // out.
    QCOMPARE(failures[1], u"hangs: no answer within 2 s"_qs);
    QCOMPARE(
        failures[2],
        u"loops: the page could not be written out within 2 s (a script on it kept running)"_qs);
    QCOMPARE(failures[3], u"missing: the server answered with error 404"_qs);
    QCOMPARE(savedCopyOf(saved, server.address(u"/a"_qs)).value().keywords,
             (QStringList{u"a"_qs, u"A again"_qs}));
    QVERIFY(run.savedBytes() > 0);
    // Six entries: five saved by this run plus the earlier one, which the run left alone.
    QCOMPARE(saved.space().result().count, 6);
    // The earlier entry's text is "earlier", so only this run's five pages match "entry".
    QCOMPARE(saved.search(u"entry"_qs).result()->hits.size(), 5);
    // /a is fetched once although it is listed under two keywords.
    QCOMPARE(server.requestsFor(u"/a"_qs).size(), 1);

    // The window counted along and now sums up, the failures where they can be copied.
    QCOMPARE(statuses.first(), u"0 of 9 saved, 0 failed"_qs);
    // The first recorded status shows progress is reported before any page is done.
    QCOMPARE(statuses.last(), u"5 of 9 saved, 4 failed"_qs);
    QVERIFY(keywords.contains(u"hangs"_qs));
    // This run's figures apart from what is saved in all, the earlier entry too.
    QVERIFY2(QRegularExpression(u"^This run: 5 of 9 pages saved, taking [1-9][0-9]* KB; 4 failed, "
                                "listed below\\. In all: 6 entries are saved for offline "
                                "reading\\.$"_qs)
                 .match(status->text())
                 .hasMatch(),
             qPrintable(status->text()));
    // The failures are read without scrolling, up to eight of them.
    auto* failureList = window.findChild<QPlainTextEdit*>(u"failures"_qs);
    // The viewport must be at least eight line spacings tall so up to eight failures show without
    // scrolling.
    QVERIFY(failureList->viewport()->height() >= 8 * failureList->fontMetrics().lineSpacing());
    const QString list = window.findChild<QPlainTextEdit*>(u"failures"_qs)->toPlainText();
    // Each line in the list adds the address in parentheses, unlike the reasons checked above.
    QVERIFY2(list.contains(u"missing: the server answered with error 404 (%1)"_qs.arg(
                 server.address(u"/missing"_qs))),
             qPrintable(list));
    // Four failures joined by newlines give three newline characters, none after the last line.
    QCOMPARE(list.count(u'\n'), 3);
    // The bar tells how far the run got, failures included, not a share saved.
    QCOMPARE(window.findChild<QProgressBar*>()->value(), 9);
    QCOMPARE(window.findChild<QProgressBar*>()->text(), u"9 of 9 pages tried"_qs);
    auto* button = window.findChild<QPushButton*>(u"button"_qs);
    // Once the run is finished, the button that cancelled it reads Close.
    QCOMPARE(button->text(), u"Close"_qs);
    // Laid out one under the other, all in the window: the button below the list.
    QTRY_VERIFY(button->isVisible() && failureList->isVisible());
    QVERIFY(window.rect().contains(button->geometry()));
    QVERIFY(window.rect().contains(failureList->geometry()));
    QVERIFY2(button->geometry().top() > failureList->geometry().bottom(),
             qPrintable(u"button at %1, list ends at %2"_qs.arg(button->geometry().top())
                            .arg(failureList->geometry().bottom())));
    QVERIFY(status->geometry().bottom() < failureList->geometry().top());
    // The status label is tall enough for its wrapped text at its current width.
    QVERIFY(status->height() >= status->heightForWidth(status->width()));
    // A click on Close hides the window.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

// Cancel stops the fetches and keeps what was saved; the next run fetches the rest only.
void SavingTest::cancelAndResume()
{
    SerialWorker worker;
    QTemporaryDir dir;
    LoopbackWebServer server;
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths.append(u"/p%1"_qs.arg(i));
    // Paths 4 to 11 never answer, so the run stalls once four pages are saved.
    for (int i = 4; i < 12; ++i)
        server.setSilent(paths[i]);
    SavedPages saved(dir.filePath(u"saved"_qs), worker);
    QWebEngineProfile profile;
    const QList<EntryAddress> entries = entriesFor(server, paths);

    // No limit is passed here, so the hanging pages wait on the run's default.
    SaveAllRun first(profile, saved, saveAllPlan(entries, {}, QDateTime::currentDateTimeUtc()));
    SaveAllWindow window(first);
    window.show();
    QSignalSpy finished(&first, &SaveAllRun::finished);
    first.start();
    // The first four pages are saved, the next four hang.
    QTRY_COMPARE_WITH_TIMEOUT(first.savedCount(), 4, kWebTimeoutMs);
    // Eight requests: the four saved pages plus four hanging ones in flight together.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 8, kWebTimeoutMs);
    QVERIFY(window.findChild<QLabel*>(u"timeLeft"_qs)->text().startsWith(u"About "_qs));
    // Clicking the button while the run is going cancels it.
    QTest::mouseClick(window.findChild<QPushButton*>(u"button"_qs), Qt::LeftButton);
    // No QTRY: cancelling emits finished before the click returns.
    QCOMPARE(finished.size(), 1);
    QVERIFY(window.findChild<QLabel*>(u"status"_qs)
                ->text()
                .startsWith(u"Cancelled. This run: 4 of 12 pages saved"_qs));
    // A run cancelled a third of the way shows a third done, not all of it.
    QCOMPARE(window.findChild<QProgressBar*>()->value(), 4);
    QCOMPARE(window.findChild<QProgressBar*>()->text(), u"4 of 12 pages tried"_qs);
    QVERIFY(first.wasCancelled());
    QCOMPARE(first.failedCount(), 0);

    // Given the saved times, the new plan drops the four saved pages and keeps the rest in their
    // order, starting at /p4.
    const auto rest =
        saveAllPlan(entries, saved.savedTimes().result(), QDateTime::currentDateTimeUtc());
    QCOMPARE(rest.size(), 8);
    QCOMPARE(rest.first().address, server.address(u"/p4"_qs));
}

// Pages whose script never ends, as many as there are slots, then pages that load:
// each busy page is closed at its limit and the slot goes on in a fresh page.
void SavingTest::endlessScriptsHoldNoSlot()
{
    SerialWorker worker;
    QTemporaryDir dir;
    LoopbackWebServer server;
    QStringList paths;
    // As many looping pages as there are slots, so every slot is held by a busy page at once.
    for (int i = 0; i < kSaveAllParallelPages; ++i) {
        paths.append(u"/endless%1"_qs.arg(i));
        // The loop is inline in the body, so it stops the load itself, unlike /loops in saveAll,
        // whose loop starts from a timer after load.
        server.setPage(paths.last(), "<html><body><script>for(;;){}</script></body></html>");
    }
    for (int i = 0; i < kSaveAllParallelPages; ++i) {
        paths.append(u"/fine%1"_qs.arg(i));
        server.setPage(paths.last(), entryPage(u"Fine"_qs, u"entry text"_qs));
    }
    SavedPages saved(dir.filePath(u"saved"_qs), worker);
    QWebEngineProfile profile;
    SaveAllRun run(profile, saved,
                   saveAllPlan(entriesFor(server, paths), {}, QDateTime::currentDateTimeUtc()),
                   3000);
    QSignalSpy finished(&run, &SaveAllRun::finished);
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 3 * kWebTimeoutMs);
    // Every fine page is saved, so each slot went on after its looping page was closed.
    QCOMPARE(run.savedCount(), kSaveAllParallelPages);
    QStringList failures;
    for (const SaveAllFailure& failure : run.failures())
        failures.append(failure.keyword + u": "_qs + failure.reason);
    failures.sort();
    QStringList expected;
    for (int i = 0; i < kSaveAllParallelPages; ++i)
        expected.append(
            u"endless%1: the page did not finish loading within 3 s (a script on it kept running)"_qs
                .arg(i));
    QCOMPARE(failures, expected);
}

// A server that refuses every connection: the run stops after five such failures
// in a row and fetches nothing more.
void SavingTest::unreachableSiteStopsTheRun()
{
    SerialWorker worker;
    QTemporaryDir dir;
    LoopbackWebServer stopped;
    QList<EntryAddress> entries;
    // Twelve entries on the stopped server come before the one live page.
    for (int i = 0; i < 12; ++i)
        entries.append({u"gone%1"_qs.arg(i), stopped.address(u"/gone%1"_qs.arg(i))});
    stopped.stop();
    LoopbackWebServer server;
    server.setPage(u"/later"_qs, entryPage(u"Later"_qs, u"entry text"_qs));
    entries.append(entriesFor(server, {u"/later"_qs}));
    SavedPages saved(dir.filePath(u"saved"_qs), worker);
    QWebEngineProfile profile;
    SaveAllRun run(profile, saved, saveAllPlan(entries, {}, QDateTime::currentDateTimeUtc()));
    SaveAllWindow window(run);
    window.show();
    QSignalSpy finished(&run, &SaveAllRun::finished);
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWebTimeoutMs);
    QCOMPARE(run.stopReason(), kSiteUnreachableStop);
    QVERIFY(!run.wasCancelled());
    // The run stops at kUnreachableInARow refused entries in a row; the others on that server are
    // never tried.
    QCOMPARE(run.failedCount(), kUnreachableInARow);
    for (const SaveAllFailure& failure : run.failures())
        QCOMPARE(failure.reason, u"the server refused the connection"_qs);
    QCOMPARE(run.savedCount(), 0);
    // No request reached the live server, so /later was not fetched.
    QVERIFY(server.requests.isEmpty());
    const QString status = window.findChild<QLabel*>(u"status"_qs)->text();
    // The count of 13 includes the entries the stop left untried.
    QVERIFY2(status.startsWith(u"The site of the entries cannot be reached now. The next run "
                               "saves the rest. This run: 0 of 13 pages saved"_qs),
             qPrintable(status));
    // The sentence about the next run appears once, not repeated with the counts.
    QCOMPARE(status.count(u"The next run saves the rest."_qs), 1);
}

// A saved copy is shown as it was saved: its scripts do not run, and what it names
// on the web is not fetched.
void SavingTest::savedCopyRunsNoScriptAndFetchesNothing()
{
    QTemporaryDir dir;
    LoopbackWebServer server;
    // The image and stylesheet point at the server and the script would change the title, so a
    // fetch or a run script would show in the server's requests or the page title.
    const QByteArray html = "<html><head><title>Saved</title></head><body><p>Kept text</p>"
                            "<img src=\"" +
                            server.address(u"/remote.png"_qs).toUtf8() +
                            "\">"
                            "<link rel=\"stylesheet\" href=\"" +
                            server.address(u"/remote.css"_qs).toUtf8() +
                            "\">"
                            "<script>document.title = 'Script ran';</script></body></html>";
    // A minimal MHTML file with a single html part between "--b" boundaries, both giving the same
    // content location.
    const QByteArray mhtml = "From: <Saved by Blink>\r\n"
                             "Snapshot-Content-Location: http://entries.example/x\r\n"
                             "Subject: Saved\r\n"
                             "MIME-Version: 1.0\r\n"
                             "Content-Type: multipart/related; type=\"text/html\"; "
                             "boundary=\"b\"\r\n\r\n--b\r\n"
                             "Content-Type: text/html\r\n"
                             "Content-Location: http://entries.example/x\r\n\r\n" +
                             html + "\r\n--b--\r\n";
    const QString path = dir.filePath(u"copy.mhtml"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(mhtml);
    file.close();

    QWebEngineProfile profile;
    PanePage page(&profile);
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.showSavedCopy(path);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWebTimeoutMs);
    // The first argument of loadFinished is its ok flag.
    QVERIFY(loaded.first().first().toBool());
    // Shared with the callback, which may come after a failed wait has returned.
    const auto text = std::make_shared<QString>();
    page.toPlainText([text](const QString& t) { *text = t; });
    QTRY_VERIFY_WITH_TIMEOUT(!text->isEmpty(), kWebTimeoutMs);
    QVERIFY2(text->contains(u"Kept text"_qs), qPrintable(*text));
    // The title is still "Saved", so the script setting "Script ran" did not run.
    QCOMPARE(page.title(), u"Saved"_qs);
    // Gives any subresource fetch time to reach the server before it is checked for requests.
    QTest::qWait(500);
    QVERIFY(server.requests.isEmpty());

    // The next live page runs its scripts again.
    server.setPage(u"/live"_qs, "<title>Live</title><script>document.title = 'Live ran'</script>");
    loaded.clear();
    // The same PanePage opens a live address after showing the saved copy.
    QVERIFY(page.open(server.address(u"/live"_qs)));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWebTimeoutMs);
    // The title changes to "Live ran", so scripts run again on this page.
    QTRY_COMPARE_WITH_TIMEOUT(page.title(), u"Live ran"_qs, kWebTimeoutMs);
}

void SavingTest::timeLeft_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    // -1 stands for a time left not yet known.
    QTest::newRow("unknown") << qint64(-1) << "Estimating the time left";
    // 1.2 s is rounded up to 2 s.
    QTest::newRow("seconds, rounded up") << qint64(1200) << "About 2 s left";
    // 59.5 s rounds up to 60 s, shown as 1 min.
    QTest::newRow("minute") << qint64(59'500) << "About 1 min left";
    // 61 s is rounded up to the next minute, 2 min.
    QTest::newRow("minutes") << qint64(61'000) << "About 2 min left";
    // One millisecond past 3 h still shows 3 h, so hours are not rounded up the way seconds and
    // minutes are.
    QTest::newRow("hours") << qint64(3 * 3600'000 + 1) << "About 3 h left";
}

void SavingTest::timeLeft()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(SaveAllWindow::timeLeftText(ms), text);
}

// The moc include after this line supplies the Q_OBJECT code for SavingTest, since the class is
// defined in this .cpp file.
LEXIVANE_WEBENGINE_TEST_MAIN(SavingTest)
#include "tst_saving.moc"
