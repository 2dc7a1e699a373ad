#include "app/TermHandOver.h"
#include "browser/BrowserFixture.h"
#include "browser/WebEngineTestMain.h"
#include "core/history/HistoryAndFavorites.h"
#include "core/offline/SavedPages.h"
#include "core/platform/SerialWorker.h"
#include "features/history/HistoryCommand.h"
#include "features/lookup/LookupCommands.h"
#include "features/saving/SavedEntriesCommand.h"
#include "support/Controls.h"
#include "support/Fixtures.h"
#include "support/HeldWorker.h"
#include "support/SavedCopyWait.h"
#include "support/SavedPageFiles.h"
#include "ui/browser/HomeWindow.h"
#include "ui/browser/PanePage.h"
#include "ui/saving/SaveAllWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWebEngineFindTextResult>
#include <sys/mount.h>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

QByteArray entryPage(const QString& title, const QString& text)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title.toUtf8() +
           "</title></head><body><h1>" + title.toUtf8() + "</h1><p>" + text.toUtf8() +
           "</p></body></html>";
}

// The main window over a dictionary of entries on the loopback server, with its
// lookup commands and the saved-entry commands over a saved folder of its own.
struct Program : WebContext
{
    explicit Program(const std::vector<DictionaryEntry>& more = {}) : WebContext(true)
    {
        server.setPage("/divination", entryPage("Divination", "The practice of divinations."));
        server.setPage("/tarot", entryPage("Tarot", "Cards of the major arcana."));
        server.setPage("/runes", entryPage("Runes", "Letters cast for divination."));
        std::vector<DictionaryEntry> entries{
            {"Divination", server.address("/divination"), "astro"},
            {"Tarot", server.address("/tarot"), "astro"},
            {"Taroc", server.address("/tarot"), "astro"},
            {"Runes", server.address("/runes"), "astro"},
            {"Missing", server.address("/missing"), "astro"},
        };
        entries.insert(entries.end(), more.begin(), more.end());
        server.setErrorPage("/missing", 404, "<html><body>Not here</body></html>");
        window.emplace(context, makeDictionary(dir, entries));
        const LookupCommands lookups = wireLookupCommands(
            window->mainWindow, window->browsers, window->dictionary, window->settings, desktop);
        search = &lookups.search;
        wireHistoryCommands(window->mainWindow, window->browsers, window->entryOnScreen,
                            lookups.display, lists, window->dictionary, worker, window->settings,
                            desktop);
        window->browsers.setSavedPages(saved);
        command = new SavedEntriesCommand(window->mainWindow, window->browsers, saved,
                                          window->dictionary, desktop);
        command->setSaveAllTimeout(3000);
        window->loadAndShow(MainWindowHarness::Home::Shown);
        QTRY_COMPARE_WITH_TIMEOUT(homePane().title(), "Page /maker", kWebTimeoutMs);
        // The maker's page wholly loaded, not just titled, so that every test
        // starts from a pane at rest (anEntrysCopyIsOfItsOwnPage covers an entry
        // asked for while a load ends).
        QTRY_VERIFY_WITH_TIMEOUT(!homePane().page()->isLoading(), kWebTimeoutMs);
    }

    QWebEngineView& homePane() { return paneOf(window->browsers.home()); }
    QWidget* bar() { return window->browsers.home().findChild<QWidget*>("savedCopyBar"); }
    QString barText() { return controlNamed<QLabel>(*bar(), "savedCopyText")->text(); }
    QPushButton* barButton() { return controlNamed<QPushButton>(*bar(), "savedCopyButton"); }
    // Display, as the user does it: the keyword in the box, then the button.
    void display(const QString& keyword)
    {
        window->ui.searchBox->clear();
        QTest::keyClicks(window->ui.searchBox, keyword);
        QTest::mouseClick(window->ui.displayButton, Qt::LeftButton);
    }
    QAction* action(const char* name) { return controlNamed<QAction>(window->mainWindow, name); }
    // Puts this MHTML in place as the address's saved copy, as a finished save does.
    void plantCopy(const QString& address, const QByteArray& mhtmlText)
    {
        QSignalSpy stored(&saved, &SavedPages::stored);
        QFile file(saved.temporaryPathFor(address));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(mhtmlText) == mhtmlText.size());
        file.close();
        saved.storeSavedFile(file.fileName(), address, {});
        QTRY_COMPARE(stored.size(), 1);
    }

    // Shows the entry; true once its page is saved.
    [[nodiscard]] bool displayAndSave(const QString& keyword)
    {
        QSignalSpy stored(&saved, &SavedPages::stored);
        display(keyword);
        return waitUntil([&] { return stored.size() == 1; }, kWebTimeoutMs);
    }
    QAction* toolbarBack() { return controlNamed<QAction>(*window->ui.browserToolbar, "Back"); }
    QAction* toolbarHome() { return controlNamed<QAction>(*window->ui.browserToolbar, "Home"); }
    bool canGoBack()
    {
        QMenu* menu = controlNamed<QMenu>(window->mainWindow, "historyMenu");
        Q_EMIT menu->aboutToShow();
        return action("historyBackAction")->isEnabled();
    }

    QTemporaryDir dir;
    // The program's disk worker; the harness made later lends its own to the
    // commands it is given.
    SerialWorker worker;
    SavedPages saved{dir.filePath("saved"), worker};
    HistoryAndFavorites lists;
    std::optional<MainWindowHarness> window;
    SavedEntriesCommand* command = nullptr;
    SearchCommand* search = nullptr;
};

} // namespace

class OfflineWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyWayOfShowingAnEntryTellsTheEntryOnScreen_data();
    void everyWayOfShowingAnEntryTellsTheEntryOnScreen();
    void backAndForwardShowEntriesAsTheyWereShown();
    void aShownEntryIsSavedAndShownWhenTheNetworkFails();
    void anEntrysCopyIsOfItsOwnPage_data();
    void anEntrysCopyIsOfItsOwnPage();
    void readSavedCopiesFirst();
    void anAnswerForAnEntryLeftIsDropped_data();
    void anAnswerForAnEntryLeftIsDropped();
    void theFailureOfAnEntryLeftKeepsTheOneAskedFor();
    void searchInsideSavedEntries();
    void pagingLinksLeadToTheNextPage();
    void saveAllAsksThenSavesTheRest();
    void removingSavedCopiesAsksFirst();
    void aFolderThatTakesNoPageLosesNothing_data();
    void aFolderThatTakesNoPageLosesNothing();
    void hostileTextStaysText();
    void aSavedCopyOpensNoOtherLocalFile_data();
    void aSavedCopyOpensNoOtherLocalFile();
};

void OfflineWindowsTest::everyWayOfShowingAnEntryTellsTheEntryOnScreen_data()
{
    QTest::addColumn<QString>("way");
    // The entry recorded once and kept by Ctrl+D; none on the program's own pages.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("savedCopyNote");

    QTest::newRow("Display") << "display"
                             << "Tarot" << false;
    QTest::newRow("double click") << "double click"
                                  << "Runes" << false;
    QTest::newRow("Return in the list") << "return"
                                        << "Runes" << false;
    QTest::newRow("Enter, Enter Shows the Entry") << "enter"
                                                  << "Tarot" << false;
    QTest::newRow("handed-over term") << "hand over"
                                      << "Tarot" << false;
    QTest::newRow("suggestion link") << "suggestion"
                                     << "Taroc" << false;
    QTest::newRow("History menu") << "history menu"
                                  << "Divination" << false;
    QTest::newRow("result inside saved entries") << "result"
                                                 << "Divination" << true;
    QTest::newRow("Read Saved Copies First") << "saved first"
                                             << "Divination" << true;
    QTest::newRow("History page") << "history page"
                                  << "" << false;
}

// However an entry comes on screen, History records it once, Ctrl+D keeps that
// entry and nothing else, the saved-copy note follows how it is shown, and Back
// leads to the page before.
void OfflineWindowsTest::everyWayOfShowingAnEntryTellsTheEntryOnScreen()
{
    QFETCH(QString, way);
    QFETCH(QString, entry);
    QFETCH(bool, savedCopyNote);

    Program p;
    QVERIFY(!p.canGoBack());
    QVERIFY(!p.toolbarBack()->isEnabled());
    QVERIFY(p.displayAndSave("Divination"));
    p.window->ui.searchBox->clear();
    QTableView* list = p.window->ui.keywordList;
    const auto listRow = [&](int row) {
        return list->visualRect(p.window->ui.keywordListModel->index(row, 0)).center();
    };
    TermHandOver handOver;
    QSignalSpy records(&p.lists, &HistoryAndFavorites::historyChanged);
    if (way == "display") {
        p.display("Tarot");
    } else if (way == "double click") {
        // A double click begins with a click, which selects the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, listRow(3));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, listRow(3));
    } else if (way == "return") {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, listRow(3));
        QTest::keyClick(list, Qt::Key_Return);
    } else if (way == "enter") {
        p.action("enterShowsEntryAction")->trigger();
        QTest::keyClicks(p.window->ui.searchBox, "tarot");
        QTest::keyClick(p.window->ui.searchBox, Qt::Key_Return);
    } else if (way == "hand over") {
        p.action("enterShowsEntryAction")->trigger();
        handOver.attach(p.window->mainWindow, *p.search);
        handOver.enqueue("Tarot");
    } else if (way == "suggestion") {
        p.display("Tarox");
        QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "Keyword not found"), kWebTimeoutMs);
        followLink(p.homePane(), "Taroc");
    } else if (way == "history menu") {
        p.display("Tarot");
        records.clear();
        QMenu* menu = controlNamed<QMenu>(p.window->mainWindow, "historyMenu");
        Q_EMIT menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (a->objectName() == "historyItemAction" && a->text() == "Divination")
                a->trigger();
        }
    } else if (way == "result") {
        p.window->ui.searchBox->setText("divination");
        p.action("searchInsideSavedEntriesAction")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(
            showsLocalPage(p.homePane(), "Inside saved entries: \u201Cdivination\u201D"),
            kWebTimeoutMs);
        followLink(p.homePane(), "Divination");
    } else if (way == "saved first") {
        p.action("readSavedCopiesFirstAction")->trigger();
        p.display("Divination");
    } else if (way == "history page") {
        QTest::keyClick(&p.window->mainWindow, Qt::Key_H, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "History"), kWebTimeoutMs);
    }

    const auto keywordOnScreen = [&p] {
        return p.window->entryOnScreen.entry().value_or(ShownPage{}).keyword;
    };
    QTRY_COMPARE_WITH_TIMEOUT(keywordOnScreen(), entry, kWebTimeoutMs);
    // A saved copy shows once the saved pages answer, the entry before it on screen
    // until then (the same keyword when it was shown live before).
    QTRY_COMPARE_WITH_TIMEOUT(p.bar()->isVisible(), savedCopyNote, kWebTimeoutMs);
    QCOMPARE(records.size(), entry.isEmpty() ? 0 : 1);
    if (!entry.isEmpty())
        QCOMPARE(p.lists.history().first().keyword, entry);
    QVERIFY(p.canGoBack());
    QVERIFY(p.toolbarBack()->isEnabled());

    QAction* toggle = p.action("toggleFavoriteAction");
    Q_EMIT controlNamed<QMenu>(p.window->mainWindow, "favoritesMenu")->aboutToShow();
    QCOMPARE(toggle->isEnabled(), !entry.isEmpty());
    if (entry.isEmpty())
        return;
    QTest::keyClick(&p.window->mainWindow, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(p.lists.favorites().size(), 1);
    QCOMPARE(p.lists.favorites().first().keyword, entry);
    QLabel* status = controlNamed<QLabel>(p.window->mainWindow, "statusLine");
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), "\u201C" + entry + "\u201D added to Favorites");
    QTest::keyClick(&p.window->mainWindow, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(p.lists.favorites().isEmpty());
    QCOMPARE(status->text(), "\u201C" + entry + "\u201D removed from Favorites");
}

// With the server down, Back and Forward go one entry a press and show each as it
// was shown: a saved copy with its note, without a record of their own.
void OfflineWindowsTest::backAndForwardShowEntriesAsTheyWereShown()
{
    Program p;
    QVERIFY(p.displayAndSave("Tarot"));
    QVERIFY(p.displayAndSave("Runes"));
    p.server.stop();
    p.display("Tarot");
    QTRY_VERIFY_WITH_TIMEOUT(p.bar()->isVisible(), kWebTimeoutMs);
    p.display("Runes");
    QVERIFY(paneShowsText(p.homePane(), "Letters cast"));
    const qsizetype records = p.lists.history().size();

    QAction* back = p.action("historyBackAction");
    QAction* forward = p.action("historyForwardAction");
    QVERIFY(p.canGoBack());
    back->trigger();
    QVERIFY(paneShowsText(p.homePane(), "Cards of the major arcana."));
    QVERIFY(p.bar()->isVisible());
    QVERIFY2(p.barText().endsWith(" \u00b7 This page could not be loaded now"),
             qPrintable(p.barText()));
    QCOMPARE(p.barButton()->text(), "Try Again");
    QCOMPARE(p.window->entryOnScreen.entry()->keyword, "Tarot");

    // One more press: the live Runes page of before, which now fails to its copy.
    back->trigger();
    QVERIFY(paneShowsText(p.homePane(), "Letters cast"));
    QTRY_VERIFY_WITH_TIMEOUT(p.bar()->isVisible(), kWebTimeoutMs);
    QCOMPARE(p.window->entryOnScreen.entry()->keyword, "Runes");

    Q_EMIT controlNamed<QMenu>(p.window->mainWindow, "historyMenu")->aboutToShow();
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QVERIFY(paneShowsText(p.homePane(), "Cards of the major arcana."));
    QCOMPARE(p.window->entryOnScreen.entry()->keyword, "Tarot");
    QCOMPARE(p.lists.history().size(), records);
}

void OfflineWindowsTest::aShownEntryIsSavedAndShownWhenTheNetworkFails()
{
    Program p;
    QSignalSpy stored(&p.saved, &SavedPages::stored);
    p.display("Tarot");
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Tarot", kWebTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 1, kWebTimeoutMs);
    QCOMPARE(stored[0][0].toString(), p.server.address("/tarot"));
    QVERIFY(!p.bar()->isVisible());
    // Saving took no key away from the search box.
    QVERIFY(p.window->ui.searchBox->hasFocus() || !p.homePane().hasFocus());

    // An HTTP error page is shown as it came, and not saved.
    p.display("Missing");
    QVERIFY(paneShowsText(p.homePane(), "Not here"));
    QTest::qWait(300);
    QCOMPARE(stored.size(), 1);
    QVERIFY(!savedCopyOf(p.saved, p.server.address("/missing")));

    // The server goes down: the saved copy, with its bar.
    p.server.stop();
    p.display("Tarot");
    QTRY_VERIFY_WITH_TIMEOUT(p.bar()->isVisible(), kWebTimeoutMs);
    QVERIFY(paneShowsText(p.homePane(), "Cards of the major arcana."));
    QVERIFY2(p.barText().startsWith("Saved copy from ") &&
                 p.barText().endsWith(" \u00b7 This page could not be loaded now"),
             qPrintable(p.barText()));
    QCOMPARE(p.barButton()->text(), "Try Again");
    QVERIFY(p.homePane().url().isLocalFile());

    // Without a saved copy: the page that says so, and offers to save them all.
    p.display("Runes");
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "Page not loaded"), kWebTimeoutMs);
    QVERIFY(!p.bar()->isVisible());
    const QString text = paneText(p.homePane());
    QVERIFY2(text.contains("No copy of this entry is saved for offline reading."),
             qPrintable(text));
    QVERIFY(text.contains("Save All Entries for Offline Reading"));

    // Back up, Try Again on the bar loads the live page.
    p.display("Tarot");
    QTRY_VERIFY_WITH_TIMEOUT(p.bar()->isVisible(), kWebTimeoutMs);
    p.server.restart();
    p.server.setPage("/tarot", entryPage("Tarot", "Cards, newer."));
    QTest::mouseClick(p.barButton(), Qt::LeftButton);
    QVERIFY(paneShowsText(p.homePane(), "Cards, newer."));
    QVERIFY(!p.bar()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 2, kWebTimeoutMs);
    QCOMPARE(p.saved.search("newer").result()->hits.size(), 1);
}

void OfflineWindowsTest::anEntrysCopyIsOfItsOwnPage_data()
{
    // What the pane was loading when the entry was asked for: nothing, or a page
    // whose load had just ended, before the engine told the program so.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");

    QTest::newRow("page redirected elsewhere") << ""
                                               << "Sigil"
                                               << "Drawn to call a spirit.";
    QTest::newRow("asked for as the maker's page loads") << "Home"
                                                         << "Tarot"
                                                         << "Cards of the major arcana.";
    QTest::newRow("asked for as another entry loads") << "Divination"
                                                      << "Tarot"
                                                      << "Cards of the major arcana.";
    QTest::newRow("asked for as another entry fails") << "Dead"
                                                      << "Runes"
                                                      << "Letters cast for divination.";
}

// The copy kept under an entry's address is that entry's page, wherever its
// address led, and however late the engine told of the load before it.
void OfflineWindowsTest::anEntrysCopyIsOfItsOwnPage()
{
    QFETCH(QString, before);
    QFETCH(QString, entry);
    QFETCH(QString, text);

    LoopbackWebServer other;
    other.setRedirect("/sigil", other.address("/seal"));
    other.setPage("/seal", entryPage("Seal", "Drawn to call a spirit."));
    LoopbackWebServer gone;
    gone.stop();
    // Outlive the program's signals: what the first copy stored under any address
    // holds, read as it is stored, and whether the entry was asked for.
    QStringList storedAddresses;
    QByteArray firstCopy;
    bool asked = false;
    Program p(
        {{"Sigil", other.address("/sigil"), "astro"}, {"Dead", gone.address("/dead"), "astro"}});
    const QString address =
        entry == "Sigil" ? other.address("/sigil") : p.server.address("/" + entry.toLower());
    connect(&p.saved, &SavedPages::stored, &p.saved, [&](const QString& storedAddress) {
        storedAddresses.append(storedAddress);
        if (storedAddresses.size() != 1)
            return;
        p.saved.find(storedAddress).then(&p.saved, [&](const std::optional<SavedCopy>& copy) {
            QFile file(copy ? copy->filePath : QString());
            // The page's text without the copy's soft line breaks.
            if (file.open(QIODevice::ReadOnly))
                firstCopy = file.readAll().replace("=\r\n", "");
        });
    });

    if (before.isEmpty()) {
        p.display(entry);
    } else {
        // The page's load is told of (loadFinished) just before the pane learns
        // of it (loadingChanged): asking for the entry there puts the request
        // between the load's end and its report.
        QWebEnginePage* page = p.homePane().page();
        connect(page, &QWebEnginePage::loadFinished, page, [&] {
            if (!std::exchange(asked, true))
                p.display(entry);
        });
        if (before == "Home")
            p.toolbarHome()->trigger();
        else
            p.display(before);
        QTRY_VERIFY_WITH_TIMEOUT(asked, kWebTimeoutMs);
    }

    QVERIFY(paneShowsText(p.homePane(), text));
    QTRY_VERIFY_WITH_TIMEOUT(!storedAddresses.isEmpty(), kWebTimeoutMs);
    QCOMPARE(storedAddresses[0], address);
    QTRY_VERIFY2_WITH_TIMEOUT(firstCopy.contains(text.toUtf8()), firstCopy.left(2000).constData(),
                              kWebTimeoutMs);
}

void OfflineWindowsTest::readSavedCopiesFirst()
{
    Program p;
    QSignalSpy stored(&p.saved, &SavedPages::stored);
    p.display("Divination");
    QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 1, kWebTimeoutMs);

    QAction* first = p.action("readSavedCopiesFirstAction");
    QCOMPARE(first->text(), "Read Sa&ved Copies First");
    QVERIFY(first->isCheckable() && !first->isChecked());
    first->trigger();
    QVERIFY(p.window->settings.readSavedCopiesFirst());

    const qsizetype requests = p.server.requests.size();
    p.display("Divination");
    QTRY_VERIFY_WITH_TIMEOUT(p.bar()->isVisible(), kWebTimeoutMs);
    QVERIFY(paneShowsText(p.homePane(), "The practice of divinations."));
    QVERIFY(!p.barText().contains("could not be loaded"));
    QCOMPARE(p.barButton()->text(), "Load the Live Page");
    QCOMPARE(p.server.requests.size(), requests);

    QTest::mouseClick(p.barButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        !p.homePane().url().isLocalFile() && p.homePane().title() == "Divination", kWebTimeoutMs);
    QVERIFY(!p.bar()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(p.server.requestsFor("/divination").size(), 2, kWebTimeoutMs);
}

void OfflineWindowsTest::anAnswerForAnEntryLeftIsDropped_data()
{
    QTest::addColumn<bool>("copiesFirst");
    QTest::addColumn<bool>("fromSavedList");
    QTest::newRow("Read Saved Copies First") << true << false;
    QTest::newRow("a copy chosen, then a live entry") << false << true;
}

// The saved pages answer on the disk worker, so the window waits for nothing: while
// the worker is held, the copy asked for is not on screen yet; and its answer,
// come after the user went on to another entry, leaves that entry on screen.
void OfflineWindowsTest::anAnswerForAnEntryLeftIsDropped()
{
    QFETCH(bool, copiesFirst);
    QFETCH(bool, fromSavedList);
    Program p;
    QVERIFY(p.displayAndSave("Tarot"));
    QTRY_VERIFY_WITH_TIMEOUT(!p.homePane().page()->isLoading(), kWebTimeoutMs);
    if (copiesFirst)
        p.action("readSavedCopiesFirstAction")->trigger();
    const QString tarot = p.server.address("/tarot");

    HeldWorker held(p.worker);
    if (fromSavedList)
        p.window->browsers.showSavedCopy(tarot);
    else
        p.display("Tarot");
    QVERIFY(!p.bar()->isVisible());
    p.display("Runes");
    held.release();

    QVERIFY(paneShowsText(p.homePane(), "Letters cast for divination."));
    // An answer asked for later comes later: the one for Tarot is in by then.
    QVERIFY(!savedCopyOf(p.saved, p.server.address("/never-saved")));
    QVERIFY(!p.bar()->isVisible());
    QCOMPARE(p.window->entryOnScreen.entry().value_or(ShownPage{}).keyword, "Runes");
    QVERIFY(paneText(p.homePane()).contains("Letters cast for divination."));
}

// With Read Saved Copies First, an entry asked for while the entry before still
// loads waits for the saved pages' answer; the entry before fails meanwhile. The
// look-up for that failure's stand-in is no new choice of the user's: the entry
// asked for comes, not the failure page of the one left.
void OfflineWindowsTest::theFailureOfAnEntryLeftKeepsTheOneAskedFor()
{
    Program p;
    const QString dead = p.server.address("/dead");
    QVERIFY(p.displayAndSave("Tarot"));
    QTRY_VERIFY_WITH_TIMEOUT(!p.homePane().page()->isLoading(), kWebTimeoutMs);
    p.action("readSavedCopiesFirstAction")->trigger();
    QVERIFY(p.window->settings.readSavedCopiesFirst());
    HomeWindow& home = p.window->browsers.home();
    // Dead has no copy: its live page is asked for, and the server holds it.
    p.server.hold("/dead");
    home.openEntry(liveEntry("Dead", dead), EntryOnScreen::Showing::Read);
    QTRY_COMPARE_WITH_TIMEOUT(p.server.waiting("/dead"), 1, kWebTimeoutMs);

    // Tarot's answer is held until Dead's load has failed.
    HeldWorker held(p.worker);
    home.openEntry(liveEntry("Tarot", p.server.address("/tarot")), EntryOnScreen::Showing::Read);
    QSignalSpy failed(static_cast<PanePage*>(p.homePane().page()), &PanePage::networkLoadFailed);
    p.server.stop();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWebTimeoutMs);
    held.release();

    QVERIFY2(
        waitUntil(
            [&] { return p.bar()->isVisible() && paneShowsText(p.homePane(), "major arcana", 0); },
            kWebTimeoutMs),
        qPrintable(p.homePane().url().toString() + " " + p.homePane().title()));
    QCOMPARE(p.window->entryOnScreen.entry().value_or(ShownPage{}).keyword, "Tarot");
}

void OfflineWindowsTest::searchInsideSavedEntries()
{
    Program p;
    QSignalSpy stored(&p.saved, &SavedPages::stored);
    for (const char* keyword : {"Divination", "Tarot", "Runes"}) {
        p.display(keyword);
        QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 1, kWebTimeoutMs);
        stored.clear();
    }
    QAction* search = p.action("searchInsideSavedEntriesAction");
    QCOMPARE(search->text(), "Search Inside Saved E&ntries");
    QCOMPARE(search->shortcut(), QKeySequence("Ctrl+Shift+F"));

    // Stemmed: "divinations" finds the pages that say "divination", best first.
    p.window->ui.searchBox->clear();
    QTest::keyClicks(p.window->ui.searchBox, "divinations");
    QTest::keyClick(p.window->ui.searchBox, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(
        showsLocalPage(p.homePane(), "Inside saved entries: \u201Cdivinations\u201D"),
        kWebTimeoutMs);
    const QString text = paneText(p.homePane());
    QVERIFY2(text.contains("Divination") && text.contains("Runes") && !text.contains("Tarot"),
             qPrintable(text));
    QVERIFY(text.indexOf("Divination") < text.indexOf("Runes"));

    // Each match leads to its saved copy: that entry's own file, not any local one.
    const auto copyFile = [&](const char* path) {
        const auto copy = savedCopyOf(p.saved, p.server.address(path));
        return copy ? QUrl::fromLocalFile(copy->filePath) : QUrl();
    };
    const auto onScreen = [&]() -> QString {
        return p.homePane().url().toString() + " \"" + p.homePane().title() +
               "\": " + paneText(p.homePane()).left(200);
    };
    const QUrl runes = copyFile("/runes");
    followLink(p.homePane(), "Runes");
    QTRY_VERIFY2_WITH_TIMEOUT(p.bar()->isVisible() && p.homePane().url() == runes,
                              qPrintable(onScreen()), kWebTimeoutMs);
    QVERIFY2(paneShowsText(p.homePane(), "Letters cast"), qPrintable(onScreen()));

    // A phrase matches as a phrase.
    p.window->ui.searchBox->setText("\"major arcana\"");
    p.action("searchInsideSavedEntriesAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(
        showsLocalPage(p.homePane(), "Inside saved entries: \u201C\"major arcana\"\u201D"),
        kWebTimeoutMs);
    const QString phrase = paneText(p.homePane());
    QVERIFY2(phrase.contains("Tarot") && !phrase.contains("Runes"), qPrintable(phrase));
    p.window->ui.searchBox->setText("\"arcana major\"");
    p.action("searchInsideSavedEntriesAction")->trigger();
    QVERIFY(paneShowsText(p.homePane(), "No saved entry contains"));

    // Markup typed in the box stays text on the page.
    p.window->ui.searchBox->setText("<b>arcana</b>");
    p.action("searchInsideSavedEntriesAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(
        showsLocalPage(p.homePane(), "Inside saved entries: \u201C<b>arcana</b>\u201D"),
        kWebTimeoutMs);
    QVERIFY(paneText(p.homePane()).contains("Inside saved entries: \u201C<b>arcana</b>\u201D"));

    // Markup and an open quote are forgiven; what parses to nothing says so.
    p.window->ui.searchBox->setText("<b>cards</b> \"major");
    p.action("searchInsideSavedEntriesAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(
        showsLocalPage(p.homePane(), "Inside saved entries: \u201C<b>cards</b> \"major\u201D"),
        kWebTimeoutMs);
    QVERIFY2(paneText(p.homePane()).contains("Matches 1 to 1"), qPrintable(paneText(p.homePane())));
    QVERIFY(paneText(p.homePane()).contains("Tarot"));
    p.window->ui.searchBox->setText("!! \"\" --");
    p.action("searchInsideSavedEntriesAction")->trigger();
    QVERIFY(paneShowsText(p.homePane(), "\u201C!! \"\" --\u201D holds no word to search for"));

    // With an empty box, Ctrl+Shift+F lists every saved entry, the one saved last first.
    p.window->ui.searchBox->clear();
    QTest::keyClick(p.window->ui.searchBox, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "Saved entries"), kWebTimeoutMs);
    const QStringList listed = paneText(p.homePane()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(listed.value(1), "Entries 1 to 3 of 3, the one saved last first.");
    QCOMPARE(listed.value(2), "Runes");
    QVERIFY2(listed.value(3).startsWith("Saved ") && listed.value(3).endsWith(" KB"),
             qPrintable(listed.join(u'|')));
    QCOMPARE(listed.value(4), "Tarot");
    QCOMPARE(listed.value(6), "Divination");
    const QUrl tarot = copyFile("/tarot");
    followLink(p.homePane(), "Tarot");
    QTRY_VERIFY2_WITH_TIMEOUT(p.bar()->isVisible() && p.homePane().url() == tarot,
                              qPrintable(onScreen()), kWebTimeoutMs);
    QVERIFY2(paneShowsText(p.homePane(), "major arcana"), qPrintable(onScreen()));

    // No match: the page says so and offers the similar keywords and the web.
    p.window->ui.searchBox->setText("Tarrot");
    p.action("searchInsideSavedEntriesAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(
        showsLocalPage(p.homePane(), "Inside saved entries: \u201CTarrot\u201D"), kWebTimeoutMs);
    const QString none = paneText(p.homePane());
    QVERIFY2(none.contains("No saved entry contains \u201CTarrot\u201D."), qPrintable(none));
    QVERIFY(none.contains("Similar keywords"));
    QVERIFY(none.contains("Search the web for \u201CTarrot\u201D"));
}

// One more saved entry than a page lists: "Older entries" and "More matches" lead
// past the first page.
void OfflineWindowsTest::pagingLinksLeadToTheNextPage()
{
    Program p;
    QSignalSpy stored(&p.saved, &SavedPages::stored);
    for (int i = 0; i < 51; ++i) {
        const QString address = "http://entries.example/" + QString::number(i);
        QFile file(p.saved.temporaryPathFor(address));
        const QByteArray text =
            mhtmlOfHtml(address, "Entry", "<html><body><p>A pentacle drawn.</p></body></html>");
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        p.saved.storeSavedFile(file.fileName(), address, {"Entry " + QString::number(i)});
    }
    QVERIFY(waitUntil([&] { return stored.size() == 51; }, kWebTimeoutMs));

    p.window->ui.searchBox->clear();
    p.action("searchInsideSavedEntriesAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "Saved entries"), kWebTimeoutMs);
    QVERIFY(paneText(p.homePane()).contains("Entries 1 to 50 of 51, the one saved last first."));
    followLink(p.homePane(), "Older entries");
    QVERIFY(paneShowsText(p.homePane(), "Entries 51 to 51 of 51, the one saved last first."));

    p.window->ui.searchBox->setText("pentacle");
    p.action("searchInsideSavedEntriesAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(
        showsLocalPage(p.homePane(), "Inside saved entries: \u201Cpentacle\u201D"), kWebTimeoutMs);
    QVERIFY(paneText(p.homePane()).contains("Matches 1 to 50, best first."));
    followLink(p.homePane(), "More matches");
    QVERIFY(paneShowsText(p.homePane(), "Matches 51 to 51, best first."));
}

void OfflineWindowsTest::saveAllAsksThenSavesTheRest()
{
    LoopbackWebServer untrusted(LoopbackWebServer::Scheme::Https);
    Program p({{"Horoscope", untrusted.address("/horoscope"), "astro"}});
    QSignalSpy stored(&p.saved, &SavedPages::stored);
    p.display("Tarot");
    QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 1, kWebTimeoutMs);
    p.server.setSilent("/runes");

    QAction* saveAll = p.action("saveAllEntriesAction");
    QCOMPARE(saveAll->text(), "Save All Entries for &Offline Reading...");
    // Asked first, with the count; No fetches nothing.
    p.desktop.answers.enqueue(MessageAnswer::No);
    saveAll->trigger();
    // The saved times are read on the disk worker before the question.
    QVERIFY(waitUntil([&] { return !p.desktop.messages.isEmpty(); }, kWebTimeoutMs));
    QCOMPARE(p.desktop.messages.size(), 1);
    QCOMPARE(p.desktop.messages[0].text,
             "Save 4 entry pages for offline reading?\rThey are fetched from the web in the "
             "background, at most 4 at a time; the program stays usable, and Cancel stops it.");
    QCOMPARE(p.desktop.messages[0].buttons, MessageButtons::YesNo);
    QVERIFY(!p.command->saveAllRun());

    p.desktop.answers.enqueue(MessageAnswer::Yes);
    saveAll->trigger();
    QVERIFY(waitUntil([&] { return p.command->saveAllRun(); }, kWebTimeoutMs));
    SaveAllRun* run = p.command->saveAllRun();
    auto* window = p.window->mainWindow.findChild<SaveAllWindow*>();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), "Saving Entries for Offline Reading");
    // The main window stays usable meanwhile.
    QTest::keyClicks(p.window->ui.searchBox, "x");
    QTRY_VERIFY_WITH_TIMEOUT(run->isFinished(), 3 * kWebTimeoutMs);
    QCOMPARE(run->savedCount(), 1);
    QCOMPARE(run->failedCount(), 3);
    QVERIFY(savedCopyOf(p.saved, p.server.address("/divination")));
    QStringList failures =
        controlNamed<QPlainTextEdit>(*window, "failures")->toPlainText().split('\n');
    failures.sort();
    QCOMPARE(failures,
             (QStringList{"Horoscope: the site's certificate is not trusted (" +
                              untrusted.address("/horoscope") + ')',
                          "Missing: the server answered with error 404 (" +
                              p.server.address("/missing") + ')',
                          "Runes: no answer within 3 s (" + p.server.address("/runes") + ')'}));

    // A later run fetches only what is still missing.
    p.desktop.answers.enqueue(MessageAnswer::No);
    saveAll->trigger();
    QVERIFY(waitUntil([&] { return p.desktop.messages.size() == 3; }, kWebTimeoutMs));
    QCOMPARE(p.desktop.messages.last().text.left(36), "Save 3 entry pages for offline readi");
}

// The start page's link: asks with the count and the space, then removes every
// copy and the index.
void OfflineWindowsTest::removingSavedCopiesAsksFirst()
{
    Program p;
    QSignalSpy stored(&p.saved, &SavedPages::stored);
    p.display("Tarot");
    QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 1, kWebTimeoutMs);
    const qint64 bytes = p.saved.space().result().bytes;

    // Asked once the space is counted, off the interface thread.
    const qsizetype shown = p.desktop.messages.size();
    p.desktop.answers.enqueue(MessageAnswer::No);
    p.command->removeSavedCopies();
    QTRY_COMPARE(p.desktop.messages.size(), shown + 1);
    QCOMPARE(p.desktop.messages.last().text,
             u"Remove the saved copies of 1 entry (%1 MB)?\rWithout the network, these entries "
             "cannot be read until they are saved again."_qs.arg(double(bytes) / (1024 * 1024), 0,
                                                                 'f', 1));
    QCOMPARE(p.saved.space().result().count, 1);

    QSignalSpy removed(&p.saved, &SavedPages::removedAll);
    p.desktop.answers.enqueue(MessageAnswer::Yes);
    p.command->removeSavedCopies();
    QTRY_COMPARE(removed.size(), 1);
    QCOMPARE(p.saved.space().result().count, 0);
    QVERIFY(!savedCopyOf(p.saved, p.server.address("/tarot")));
    QVERIFY(p.saved.search("arcana").result()->hits.isEmpty());
}

// A page's title and text full of markup, and right-to-left text, are shown on the
// results page as the text they are.
void OfflineWindowsTest::hostileTextStaysText()
{
    Program p;
    const QString address = p.server.address("/runes");
    p.plantCopy(address, mhtmlOfHtml(address, "<img src=x onerror=alert(1)> Runes",
                                     "<html><head><meta charset=\"utf-8\"><title>&lt;img src=x "
                                     "onerror=alert(1)&gt; Runes</title></head>"
                                     "<body><p>&lt;b&gt;not bold&lt;/b&gt; the secrets of \u202e"
                                     "\u05e1\u05d5\u05d3</p></body></html>"));
    p.window->ui.searchBox->setText("secrets");
    p.action("searchInsideSavedEntriesAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(
        showsLocalPage(p.homePane(), "Inside saved entries: \u201Csecrets\u201D"), kWebTimeoutMs);
    const QString text = paneText(p.homePane());
    QVERIFY2(text.contains("<img src=x onerror=alert(1)> Runes") &&
                 text.contains("<b>not bold</b> the secrets of \u202e\u05e1\u05d5\u05d3"),
             qPrintable(text));
    // No element made of the page's text: no image, no bold "not bold".
    const QVariant elements =
        runScript(p.homePane(),
                  "document.querySelectorAll('img').length + [...document.querySelectorAll('b')]"
                  ".filter(b => b.textContent === 'not bold').length");
    QVERIFY(elements.isValid());
    QCOMPARE(elements.toInt(), 0);
}

enum class Fault
{
    FolderIsAFile,
    FullDisk,
};

void OfflineWindowsTest::aFolderThatTakesNoPageLosesNothing_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder is a file")
        << Fault::FolderIsAFile << "the folder for saved pages cannot be made";
    QTest::newRow("full disk") << Fault::FullDisk << "the disk is full";
}

// The page still shows, an automatic save fails with a line in the log and no
// message, Save All stops at the first page the folder refuses with one summary,
// and what was saved before stays saved.
void OfflineWindowsTest::aFolderThatTakesNoPageLosesNothing()
{
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    Program p;
    const QByteArray folder = QFile::encodeName(p.saved.folder());
    auto unmount = qScopeGuard([&] { ::umount2(folder.constData(), MNT_DETACH); });
    QVERIFY(QDir(p.saved.folder()).removeRecursively());
    if (fault == Fault::FolderIsAFile) {
        QFile blocker(p.saved.folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(p.saved.folder()));
        if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=1m") != 0)
            QSKIP("cannot mount a small disk here");
        QSignalSpy stored(&p.saved, &SavedPages::stored);
        p.display("Tarot");
        QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 1, kWebTimeoutMs);
        p.saved.waitForWrites();
        QFile filler(p.saved.folder() + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    QTest::ignoreMessage(QtInfoMsg,
                         QRegularExpression("not saved: " + p.server.address("/divination")));
    p.display("Divination");
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Divination", kWebTimeoutMs);
    QVERIFY(paneShowsText(p.homePane(), "The practice of divinations."));
    QVERIFY(p.desktop.messages.isEmpty());

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("not saved: .*"));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("not saved: .*"));
    p.desktop.answers.enqueue(MessageAnswer::Yes);
    p.action("saveAllEntriesAction")->trigger();
    QVERIFY(waitUntil([&] { return p.command->saveAllRun(); }, kWebTimeoutMs));
    SaveAllRun* run = p.command->saveAllRun();
    QTRY_VERIFY_WITH_TIMEOUT(run->isFinished(), 3 * kWebTimeoutMs);
    QCOMPARE(run->stopReason(), reason);
    auto* window = p.window->mainWindow.findChild<SaveAllWindow*>();
    const QString summary = controlNamed<QLabel>(*window, "status")->text();
    QVERIFY2(summary.startsWith("Saving stopped: " + reason + ". ") &&
                 summary.contains("The next run saves the rest."),
             qPrintable(summary));
    // The question before the run, and no other message.
    QCOMPARE(p.desktop.messages.size(), 1);
    // A save still being written when the run stopped is removed once it fails.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(p.saved.folder() + "/partial").entryList(QDir::Files),
                              QStringList(), kWebTimeoutMs);

    if (fault == Fault::FullDisk) {
        p.saved.waitForWrites();
        QVERIFY(savedCopyOf(p.saved, p.server.address("/tarot")));
        QCOMPARE(p.saved.search("arcana").result()->hits.size(), 1);
    }
}

// A saved copy is a page from the web, hostile or not: nothing in it may bring
// another of the user's files into the pane.
void OfflineWindowsTest::aSavedCopyOpensNoOtherLocalFile_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("click");
    // The link covers the whole page, so that a click anywhere follows it.
    QTest::newRow("link clicked")
        << QByteArray("<a href=\"SECRET\" style=\"position:fixed;inset:0;display:block\">"
                      "Open</a>")
        << true;
    QTest::newRow("refresh") << QByteArray("<meta http-equiv=\"refresh\" content=\"0;url=SECRET\">"
                                           "<p>Wait</p>")
                             << false;
    QTest::newRow("frame") << QByteArray("<p>Framed</p><iframe src=\"SECRET\" width=\"600\" "
                                         "height=\"200\"></iframe>")
                           << false;
}

void OfflineWindowsTest::aSavedCopyOpensNoOtherLocalFile()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, click);
    Program p;
    const QString secretPath = p.dir.filePath("private.txt");
    QFile secret(secretPath);
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("quincunx-private-words");
    secret.close();
    const QString address = p.server.address("/tarot");
    p.plantCopy(address, mhtmlOfHtml(address, "Tarot",
                                     "<html><head><title>Tarot</title></head><body>" +
                                         body.replace("SECRET",
                                                      QUrl::fromLocalFile(secretPath).toEncoded()) +
                                         "</body></html>"));
    p.server.stop();
    p.display("Tarot");
    QTRY_VERIFY_WITH_TIMEOUT(p.bar()->isVisible(), kWebTimeoutMs);
    const QUrl copy = QUrl::fromLocalFile(savedCopyOf(p.saved, address).value().filePath);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().url(), copy, kWebTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Tarot", kWebTimeoutMs);
    if (click) {
        QWidget* surface = p.homePane().focusProxy();
        QVERIFY(surface);
        QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
    }
    QTest::qWait(1500);
    QCOMPARE(p.homePane().url(), copy);
    // Found in any frame of the page, had one brought the file in.
    QSignalSpy found(p.homePane().page(), &QWebEnginePage::findTextFinished);
    p.homePane().page()->findText("quincunx-private-words");
    QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, kWebTimeoutMs);
    QCOMPARE(found[0][0].value<QWebEngineFindTextResult>().numberOfMatches(), 0);
}

LEXIVANE_WEBENGINE_TEST_MAIN(OfflineWindowsTest)
#include "tst_offline_windows.moc"
