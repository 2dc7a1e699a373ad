/*
 * Drives the whole main window over a loopback web server to check the History and Favorites
 * menus, going back and forward, the Keep History switch, the favorites and history pages with
 * their links, a large favorites import run in the background, and a favorite that a full disk
 * refuses. Each test builds a fresh Program. Program wires the lookup and history commands onto a
 * MainWindowHarness and shows the home pane. The test then acts through keys, actions and page
 * links. It reads the results back both from the menus, after emitting their aboutToShow, and from
 * the HistoryAndFavorites lists themselves. Messages and file choices go through the fixture's
 * desktop, so its answers and files must be queued before the action that asks for them.
 */
#include "browser/BrowserFixture.h"
#include "browser/WebEngineTestMain.h"
#include "core/history/FavoritesFile.h"
#include "core/history/HistoryAndFavorites.h"
#include "core/history/HistoryDialogs.h"
#include "core/platform/SerialWorker.h"
#include "features/history/HistoryCommand.h"
#include "features/lookup/LookupCommands.h"
#include "support/Controls.h"
#include "support/EventWait.h"
#include "support/Fixtures.h"
#include "support/SmallDisk.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/dialogs/UpdateProgressDialog.h"
#include "ui/mainwindow/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QWebEngineView>
#include <optional>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// The exact text the desktop must record when a chosen favorite's keyword has no entry; the "\r"
// joins the message's two lines.
const QString kNotFound = "Keyword not found - Please search in google\r"
                          "Or write to us so that we can add the term in our dictionary";

// The main window over four entries on the loopback server, with the lookup and
// history commands wired as the program wires them.
struct Program : WebContext
{
    // The entries are built before the harness is emplaced because the harness takes the finished
    // dictionary. Each key's page sits at its lower-cased path, so "Tarot" is served at "/tarot".
    Program() : WebContext(true)
    {
        std::vector<DictionaryEntry> entries;
        for (const char* key : {"Tarot", "Rune", "Aura", "Zodiac"})
            entries.push_back(entry(key, server.address("/" + QString(key).toLower())));
        window.emplace(context, makeDictionary(dir, entries));
        // The display command from the lookup wiring is handed to the history wiring. This is why
        // an item chosen from the History or Favorites menu shows its entry as Display would, box
        // text included.
        DisplayCommand& display = wireLookupCommands(window->mainWindow, window->browsers,
                                                     window->dictionary, window->settings, desktop)
                                      .display;
        wireHistoryCommands(window->mainWindow, window->browsers, window->entryOnScreen, display,
                            lists, window->dictionary, window->diskWorker, window->settings,
                            desktop);
        // The tests start with the home pane already shown, so each lookup replaces a loaded page
        // and back and forward have somewhere to go.
        window->loadAndShow(MainWindowHarness::Home::Shown);
    }

    QWebEngineView& homePane() { return paneOf(window->browsers.home()); }
    QAction* action(const char* name) { return controlNamed<QAction>(window->mainWindow, name); }
    // Display with the keyword in the box and nothing selected, then its page loaded.
    void display(const QString& keyword)
    {
        // Clearing both the selection and the current index leaves the box's text as the only
        // keyword for Display to act on.
        window->ui.keywordList->clearSelection();
        window->ui.keywordList->setCurrentIndex({});
        window->mainWindow.setSearchText(keyword);
        QTest::mouseClick(window->ui.displayButton, Qt::LeftButton);
        // Served pages are titled "Page " plus their path, so "Aura" is done when the title reads
        // "Page /aura"; waiting here keeps the next step from racing the load.
        QTRY_COMPARE_WITH_TIMEOUT(homePane().title(), "Page /" + keyword.toLower(), kWebTimeoutMs);
    }
    // The captions of a menu's items of that name, without their isolating marks.
    QStringList items(const char* menu, const QString& itemName)
    {
        QMenu* m = controlNamed<QMenu>(window->mainWindow, menu);
        // Emitting aboutToShow makes the menu fill its items as if opened, without popping it up;
        // items it hides are skipped below.
        Q_EMIT m->aboutToShow();
        QStringList texts;
        for (const QAction* a : m->actions()) {
            // Filtering by object name leaves out the menu's fixed items, such as Back, Forward or
            // the History is off notice.
            if (a->objectName() == itemName && a->isVisible())
                texts.append(a->text());
        }
        return texts;
    }
    QStringList history() { return items("historyMenu", "historyItemAction"); }
    QStringList favorites() { return items("favoritesMenu", "favoriteItemAction"); }
    // Unlike items(), this does not emit aboutToShow, so the menu must have been read just before
    // for its items to be current.
    void choose(const char* menu, const QString& itemName, const QString& keyword)
    {
        QMenu* m = controlNamed<QMenu>(window->mainWindow, menu);
        for (QAction* a : m->actions()) {
            if (a->objectName() == itemName && a->text() == keyword)
                return a->trigger();
        }
        // QFAIL returns from this helper; the calling test then stops at its next check.
        QFAIL(qPrintable("no item " + keyword));
    }

    QTemporaryDir dir;
    // The store the wired commands write into; tests read it directly to tell what was kept apart
    // from what a menu shows.
    HistoryAndFavorites lists;
    // Emplaced only once the dictionary exists. As the last member it is destroyed first, before
    // lists and dir.
    std::optional<MainWindowHarness> window;
};

} // namespace

class HistoryWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void menusStandBetweenViewAndHelp();
    void lookupsListedNewestFirstWithBackAndForward();
    void movingThroughTheListRecordsNothing();
    void keepHistoryOff();
    void favoritesToggleAndTheirPage();
    void keywordTheDictionaryLacks();
    void clearHistoryFromItsPage();
    void importReadsOffTheInterfaceThread();
    void favoriteNotKeptOnAFullDisk();
};

void HistoryWindowsTest::menusStandBetweenViewAndHelp()
{
    Program p;
    QStringList titles;
    for (const QAction* a : p.window->mainWindow.menuBar()->actions()) {
        // Only bar entries that open a menu count, so plain actions in the bar do not disturb the
        // order compared next.
        if (a->menu())
            titles.append(a->text());
    }
    QCOMPARE(titles, (QStringList{"&File", "&View", "His&tory", "F&avorites", "&Help"}));
    // History's access key is no other menu's or button's of the main window.
    const auto accessKey = [](const QString& text) {
        const QKeySequence keys = QKeySequence::mnemonic(text);
        return keys.isEmpty() ? QKeyCombination() : keys[0];
    };
    const QKeyCombination history = accessKey("His&tory");
    QVERIFY(history != QKeyCombination());
    QStringList others = titles;
    others.removeAll("His&tory");
    // Buttons are added because their access keys fire from the same window as the menus.
    for (const QAbstractButton* button : p.window->mainWindow.findChildren<QAbstractButton*>())
        others.append(button->text());
    for (const QString& other : others)
        QVERIFY2(accessKey(other) != history, qPrintable(other));
    // Keeping history is on from the start, so the lookups in the other tests are recorded without
    // touching the switch.
    QVERIFY(p.action("keepHistoryAction")->isChecked());
    QCOMPARE(p.action("keepHistoryAction")->text(), "Keep &History");
}

void HistoryWindowsTest::lookupsListedNewestFirstWithBackAndForward()
{
    Program p;
    for (const char* k : {"Tarot", "Rune", "Aura"})
        p.display(k);
    // The menu lists lookups newest first, so three lookups in the order Tarot, Rune, Aura read
    // back reversed.
    QCOMPARE(p.history(), (QStringList{"Aura", "Rune", "Tarot"}));
    // The store's first record is also the newest, and it keeps the address the page came from.
    QCOMPARE(p.lists.history().first().address, p.server.address("/aura"));

    QAction* back = p.action("historyBackAction");
    QAction* forward = p.action("historyForwardAction");
    QTRY_VERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());
    // Alt+Left from the search box: the home pane goes back.
    p.window->ui.searchBox->setFocus();
    // The key goes to the search box, yet the home pane moves back from /aura to /rune, so the
    // window handles Alt+Left and not only the pane.
    QTest::keyClick(p.window->ui.searchBox, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /rune", kWebTimeoutMs);
    QTRY_VERIFY(forward->isEnabled());
    forward->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /aura", kWebTimeoutMs);
    back->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /rune", kWebTimeoutMs);
    // A new lookup leaves nothing to go forward to.
    p.display("Zodiac");
    QTRY_VERIFY(!forward->isEnabled());
    QVERIFY(back->isEnabled());
    // Going back moved only the pane: the menu still lists every lookup, Aura included, with
    // Zodiac now on top.
    QCOMPARE(p.history(), (QStringList{"Zodiac", "Aura", "Rune", "Tarot"}));

    // An item of the menu shows its entry as Display would, and moves up.
    p.choose("historyMenu", "historyItemAction", "Rune");
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /rune", kWebTimeoutMs);
    QCOMPARE(p.window->mainWindow.searchText(), "Rune");
    QCOMPARE(p.window->listed(), QStringList{"Rune"});
    // Rune moves from third place to the top and is not listed twice: Zodiac, Aura, Rune, Tarot
    // becomes Rune, Zodiac, Aura, Tarot.
    QCOMPARE(p.history(), (QStringList{"Rune", "Zodiac", "Aura", "Tarot"}));
}

void HistoryWindowsTest::movingThroughTheListRecordsNothing()
{
    Program p;
    // With this option on, selecting a row shows its entry without a request, which is what lets
    // the list be walked below.
    p.action("showEntryOnSelectionAction")->trigger();
    QTableView* list = p.window->ui.keywordList;
    list->setFocus();
    list->setCurrentIndex(p.window->ui.keywordListModel->index(0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /tarot", kWebTimeoutMs);
    QTest::keyClick(list, Qt::Key_Down);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /rune", kWebTimeoutMs);
    // Two entries were shown by walking the list, yet the store holds nothing.
    QVERIFY(p.lists.history().isEmpty());
    // Return in the list is a request.
    QTest::keyClick(list, Qt::Key_Return);
    // QTRY waits because the record follows the request through the event loop.
    QTRY_COMPARE(p.history(), QStringList{"Rune"});
}

void HistoryWindowsTest::keepHistoryOff()
{
    Program p;
    p.display("Tarot");
    // Triggering the action turns the setting off at once, as the next check shows.
    p.action("keepHistoryAction")->trigger();
    QVERIFY(!p.window->settings.keepHistory());
    p.display("Rune");
    // Rune was shown but not added: the one record is still Tarot's.
    QCOMPARE(p.lists.history().size(), 1);
    QVERIFY(p.history().isEmpty());
    QAction* off = p.action("historyOffAction");
    QVERIFY(off->isVisible());
    QCOMPARE(off->text(), "History is off");
    p.action("keepHistoryAction")->trigger();
    // Turning history back on shows Tarot again, so switching it off only hid the record and
    // deleted nothing.
    QCOMPARE(p.history(), QStringList{"Tarot"});
}

void HistoryWindowsTest::favoritesToggleAndTheirPage()
{
    Program p;
    QAction* toggle = p.action("toggleFavoriteAction");
    // Nothing shown, nothing selected: nothing to keep.
    p.window->ui.keywordList->setCurrentIndex({});
    // The toggle is read only after the Favorites menu is read, since that reading emits the
    // menu's aboutToShow.
    p.favorites();
    QVERIFY(!toggle->isEnabled());

    p.display("Zodiac");
    p.favorites();
    QCOMPARE(toggle->text(), "&Add to Favorites");
    // Ctrl+D reaches the toggle from the window, so the shortcut works with the pane on Zodiac's
    // page.
    QTest::keyClick(&p.window->mainWindow, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(p.favorites(), QStringList{"Zodiac"});
    QCOMPARE(toggle->text(), "&Remove from Favorites");
    QCOMPARE(p.lists.favorites().first().address, p.server.address("/zodiac"));
    p.display("Aura");
    toggle->trigger();
    // The favorite added last is listed first, as history is.
    QCOMPARE(p.favorites(), (QStringList{"Aura", "Zodiac"}));
    // A favorite chosen shows its entry.
    p.choose("favoritesMenu", "favoriteItemAction", "Zodiac");
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /zodiac", kWebTimeoutMs);
    QCOMPARE(p.window->mainWindow.searchText(), "Zodiac");

    p.action("showAllFavoritesAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "Favorites"), kWebTimeoutMs);
    const QString text = paneText(p.homePane());
    QVERIFY2(text.contains(p.server.address("/zodiac")), qPrintable(text));
    // The first Remove link is Aura's; the page comes back without it.
    const QUrl before = p.homePane().url();
    followLink(p.homePane(), "Remove");
    // Only Aura's record is gone; the store keeps Zodiac.
    QTRY_COMPARE(p.lists.favorites().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(
        showsLocalPage(p.homePane(), "Favorites") && p.homePane().url() != before, kWebTimeoutMs);
    QCOMPARE(p.favorites(), QStringList{"Zodiac"});
}

void HistoryWindowsTest::keywordTheDictionaryLacks()
{
    Program p;
    // The check passed as the second argument answers false for every keyword. The imported
    // favorite is therefore one the dictionary lacks, which is what the test goes on to choose.
    p.lists.importFavorites({{"Pentagram", "http://gone.example/", {}}},
                            [](const QString&) { return false; });
    p.favorites();
    p.choose("favoritesMenu", "favoriteItemAction", "Pentagram");
    // Choosing it says exactly one thing, kNotFound, and the home pane turns to the local not
    // found page rather than the favorite's address.
    QCOMPARE(p.desktop.messageTexts(), QStringList{kNotFound});
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "Keyword not found"), kWebTimeoutMs);
    // It stays a favorite, marked on its page.
    p.action("showAllFavoritesAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "Favorites"), kWebTimeoutMs);
    QVERIFY(paneText(p.homePane()).contains("(not in this dictionary)"));
}

void HistoryWindowsTest::clearHistoryFromItsPage()
{
    Program p;
    p.display("Tarot");
    p.display("Rune");
    // Ctrl+H opens the local history page in the home pane.
    QTest::keyClick(&p.window->mainWindow, Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "History"), kWebTimeoutMs);
    const QString text = paneText(p.homePane());
    // The page groups records by day, newest first, so Rune comes before Tarot under Today.
    QVERIFY2(text.contains("Today") && text.indexOf("Rune") < text.indexOf("Tarot"),
             qPrintable(text));

    // The answer is queued before the link is followed because the question is asked while the
    // link is handled. Answering No leaves both records in place.
    p.desktop.answers.enqueue(MessageAnswer::No);
    followLink(p.homePane(), "Clear History");
    QTRY_COMPARE(p.desktop.messageTexts(), QStringList{kClearHistoryQuestion});
    QCOMPARE(p.lists.history().size(), 2);

    p.desktop.answers.enqueue(MessageAnswer::Yes);
    // The second link is answered by the Yes queued just before it.
    followLink(p.homePane(), "Clear History");
    QTRY_VERIFY(p.lists.history().isEmpty());
    // Once emptied, the page is built again with its empty wording, and the menu empties with it.
    QVERIFY(paneShowsText(p.homePane(), "No keyword has been recorded."));
    QVERIFY(p.history().isEmpty());
}

void HistoryWindowsTest::importReadsOffTheInterfaceThread()
{
    Program p;
    // The most lines an import takes, each with a long address: tens of megabytes.
    const QString path = p.dir.filePath("big.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray address = "http://h.example/" + QByteArray(4000, 'a');
        // The loop writes kMostImportedLines - 1 lines keyed "k0", "k1" and so on, none of them in
        // the dictionary. Aura, which the dictionary holds, comes last, so the message below
        // counts 9999 lacking keywords out of 10000.
        for (int i = 0; i < kMostImportedLines - 1; ++i)
            QVERIFY(file.write("k" + QByteArray::number(i) + '\t' + address + '\n') > 0);
        QVERIFY(file.write("Aura\t" + address + '\n') > 0);
    }
    p.desktop.filesToChoose.enqueue(path);

    // The file chosen is the one queued above.
    p.action("importFavoritesAction")->trigger();
    // Back in the event loop before the file is read: the progress window shows and
    // nothing has been said yet.
    QVERIFY(p.desktop.messages.isEmpty());
    auto* progress = p.window->mainWindow.findChild<UpdateProgressDialog*>();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QCOMPARE(controlNamed<QLabel>(*progress, "pleaseWaitLabel")->text(),
             "Please wait while Favorites are Imported ....");

    // Reading and storing every line runs in the background, so the wait is far longer than a page
    // load.
    QTRY_COMPARE_WITH_TIMEOUT(p.desktop.messages.size(), 1, 30000);
    QCOMPARE(p.desktop.messages[0].text,
             "10000 favorites imported from big.txt.\r9999 are not in this dictionary; they are "
             "kept and marked.");
    // The progress window is either gone or hidden once the message is out.
    QVERIFY(!p.window->mainWindow.findChild<UpdateProgressDialog*>() ||
            !p.window->mainWindow.findChild<UpdateProgressDialog*>()->isVisible());
    // Every line up to the limit is kept, including the ones the dictionary lacks.
    QCOMPARE(p.lists.favorites().size(), kMostImportedLines);
    QVERIFY(p.lists.isFavorite("Aura"));
}

void HistoryWindowsTest::favoriteNotKeptOnAFullDisk()
{
    // A 256 KiB disk is filled on purpose below; when none can be mounted here the test is
    // skipped, not failed.
    SmallDisk disk(256 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable("no small disk can be mounted here: " + disk.reason()));
    // Outlives the program's lists, whose writes it runs.
    SerialWorker worker;
    Program p;
    // The lists now write through the worker into a file on the small disk.
    QVERIFY(p.lists.useFile(disk.filePath("history.sqlite"), worker));
    p.display("Zodiac");
    // The history write for Zodiac must land before the disk is filled, or it would fail in place
    // of the favorite.
    p.lists.waitForWrites();
    QVERIFY(disk.fill());
    // The warning is expected, so it does not fail the test. If it is never logged, QTest reports
    // that at the end of the function.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("could not be written to .*disk is full"));

    QAction* toggle = p.action("toggleFavoriteAction");
    auto* statusLine = p.window->mainWindow.findChild<QLabel*>("statusLine");
    QVERIFY(statusLine);
    QTest::keyClick(&p.window->mainWindow, Qt::Key_D, Qt::ControlModifier);
    // The failure comes back from the worker, so the status line is polled rather than read at
    // once.
    QVERIFY(waitUntil(
        [&] { return statusLine->text() == "The favorite could not be kept: the disk is full"; },
        10000));
    QVERIFY(statusLine->isVisible());
    // The star and the menu show what the file holds.
    QVERIFY(p.favorites().isEmpty());
    // The toggle still offers to add, because the store holds what the file took.
    QCOMPARE(toggle->text(), "&Add to Favorites");

    // With room again, Ctrl+D keeps it, and says so.
    disk.makeRoom();
    QTest::keyClick(&p.window->mainWindow, Qt::Key_D, Qt::ControlModifier);
    p.lists.waitForWrites();
    // The earlier failure is cleared by a write that succeeds.
    QVERIFY(waitUntil([&] { return p.lists.writeFailure().isEmpty(); }, 10000));
    QCOMPARE(p.favorites(), QStringList{"Zodiac"});
    // The status line now carries the usual added wording and not the disk message.
    QCOMPARE(statusLine->text(), favoriteToggledText("Zodiac", true));
}

LEXIVANE_WEBENGINE_TEST_MAIN(HistoryWindowsTest)
#include "tst_history_windows.moc"
