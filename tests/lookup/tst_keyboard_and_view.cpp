/*
 * Checks the lookup side of the main window: the keys of the search box, the keyword list and the
 * home pane, filtering as you type with its background scans, matching without accents, the View
 * menu's choices and their settings, showing an entry on selection, pages that fill the child
 * area, window keys, zoom, the find bar and the pane's context menu. Each test builds a Program
 * over a dictionary whose entries are pages on the loopback server, plus one keyword that has no
 * page. Each Program takes a new application name, so its settings start from nothing an earlier
 * Program wrote. A Settings built under that name reads back what was stored. Loads are watched
 * through the server's requests, the home pane's path (which starts at "/maker") and the messages
 * the desktop records.
 */
#include "browser/BrowserFixture.h"
#include "browser/WebEngineTestMain.h"
#include "core/platform/Settings.h"
#include "core/update/MergeUpdateFile.h"
#include "features/lookup/DisplayCommand.h"
#include "features/lookup/LookupCommands.h"
#include "features/lookup/TypingFilter.h"
#include "support/Controls.h"
#include "support/Fixtures.h"
#include "support/LookupHomeAddresses.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/PaneContextMenu.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/widgets/ChildLayouts.h"
#include "ui/widgets/Twips.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QWebEngineView>
#include <optional>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// Listed in this order, with kNoEntry last, the rows are 0 Tarot, 1 talisman, 2 Astral, 3 Aura, 4
// Sigil and 5 Nowhere. The row numbers in the tables below rest on that.
const QStringList kKeys{"Tarot", "talisman", "Astral", "Aura", "Sigil"};
// Added with no address, so selecting or showing it must load nothing.
const QString kNoEntry = "Nowhere";

// The lookup side of the program over a small dictionary whose entries are pages
// on the loopback server ("/entry/<key in lower case>"), with settings of its own,
// shown as the program starts it.
struct Program : WebContext
{
    explicit Program(const QStringList& keys = kKeys) : WebContext(true)
    {
        std::vector<DictionaryEntry> entries;
        for (const QString& key : keys)
            entries.push_back({key, server.address("/entry/" + key.toLower()), QString("astro")});
        // Appended after the given keys, so its row is keys.size(): 5 for kKeys and 4 in
        // matchWithoutAccents.
        entries.push_back({kNoEntry, std::nullopt, QString("astro")});
        // runs counts every Program in the process, giving names such as "view-1" and "view-2", so
        // no test reads a choice an earlier test stored.
        context.applicationName = QString("view-%1").arg(++runs);
        window.emplace(context, makeDictionary(dir, entries));
        wireLookupCommands(window->mainWindow, window->browsers, window->dictionary,
                           window->settings, desktop);
        // Watched from the start, so a test can check that nothing was sent to the home window
        // (last() stays empty).
        homeAddresses.watch(window->mainWindow);
        window->loadAndShow(MainWindowHarness::Home::Shown);
    }

    MainWindow& mainWindow() { return window->mainWindow; }
    const Settings& settings() const { return window->settings; }
    // The settings as the next start reads them from the file.
    Settings kept() const { return Settings(context.applicationName); }
    MainWindowControls& ui() { return window->ui; }
    QStringList listed() const { return window->listed(); }
    QAction* action(const char* name) { return controlNamed<QAction>(window->mainWindow, name); }
    HomeWindow& home() { return window->browsers.home(); }
    QWebEngineView& homePane() { return paneOf(home()); }
    QString homePath() { return homePane().url().path(); }
    // Only entry pages count, so the home page's own loads do not show; an empty list means no
    // entry was asked for.
    QStringList entryRequests() const
    {
        QStringList paths;
        for (const auto& request : server.requests) {
            if (request.path.startsWith("/entry/"))
                paths.append(request.path);
        }
        return paths;
    }
    void selectRow(int row)
    {
        // Focus goes first so that the key a test sends next lands in the list.
        ui().keywordList->setFocus();
        ui().keywordList->setCurrentIndex(ui().keywordListModel->index(row));
    }
    void clickRow(int row)
    {
        // The click lands in the middle of the row's rectangle on the viewport, where item views
        // take their mouse events.
        const QRect item = ui().keywordList->visualRect(ui().keywordListModel->index(row));
        QTest::mouseClick(ui().keywordList->viewport(), Qt::LeftButton, {}, item.center());
    }
    // Loads a page and waits until it is the one on view and done loading: the
    // title comes before the page can be searched.
    bool loadPage(QWebEngineView& pane, const QString& path, const QString& title)
    {
        bool finished = false;
        // The handler is connected before setUrl so a fast finish is not missed. The title check
        // ignores a loadFinished from the page that was loading before.
        const auto connection =
            QObject::connect(&pane, &QWebEngineView::loadFinished, &pane,
                             [&](bool ok) { finished = ok && pane.title() == title; });
        pane.setUrl(QUrl(server.address(path)));
        const bool loaded = waitUntil([&] { return finished; }, kWebTimeoutMs);
        // The lambda holds references to locals of this call, so it must not outlive it.
        QObject::disconnect(connection);
        return loaded;
    }

    static inline int runs = 0;
    QTemporaryDir dir;
    std::optional<MainWindowHarness> window;
    LookupHomeAddresses homeAddresses;
};

QWidget* focused()
{
    return QApplication::focusWidget();
}

// Where the keyboard is, in the words of the key table.
QString focusPlace(Program& p)
{
    QWidget* widget = focused();
    if (widget == p.ui().searchBox)
        return "box";
    if (widget == p.ui().keywordList)
        return "list";
    // A web view's keyboard goes to an inner child, so a focus anywhere under the home pane counts
    // as "pane".
    if (widget && p.homePane().isAncestorOf(widget))
        return "pane";
    // Any other widget is named by its object name, which is how "displayButton" appears in the
    // key table.
    return widget ? widget->objectName() : "nothing";
}

} // namespace

class KeyboardAndViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void keyTable_data();
    void keyTable();
    void filterAsYouType_data();
    void filterAsYouType();
    void matchWithoutAccents_data();
    void matchWithoutAccents();
    void readerViewKeyWorksAnywhereInTheWindow();
    void showEntryOnSelection_data();
    void showEntryOnSelection();
    void pagesFillTheWindow_data();
    void pagesFillTheWindow();
    void enterShowsTheEntry_data();
    void enterShowsTheEntry();
    void viewItemsSetTheirPreferences_data();
    void viewItemsSetTheirPreferences();
    void windowKeys_data();
    void windowKeys();
    void viewMenuSitsBetweenFileAndHelp();
    void zoomKeysWorkOnTheActivePane_data();
    void zoomKeysWorkOnTheActivePane();
    void zoomIsKeptForNewPanesAndInTheFile();
    void findBarCountsTheMatches();
    void contextMenuActions_data();
    void contextMenuActions();
    void rightClickOnAPaneOffersTheActions();

private:
    // Lives as long as the test object, so the settings files it holds stay in place until every
    // test has run.
    QTemporaryDir configFolder_;
};

void KeyboardAndViewTest::initTestCase()
{
    QVERIFY(configFolder_.isValid());
    // User-scope INI settings for every test now go into the temporary folder and not into the
    // user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder_.path());
}

void KeyboardAndViewTest::keyTable_data()
{
    // selectedRowAfter -1 means no row is selected. An empty focusAfter is not checked, and an
    // empty entryShown means no entry may be asked for at all.
    QTest::addColumn<QString>("focus"); // box, list (on row 2), pane
    QTest::addColumn<QString>("typed"); // the search box's text before the key
    QTest::addColumn<bool>("emptyList");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("selectedTextAfter");
    QTest::addColumn<int>("selectedRowAfter");
    QTest::addColumn<int>("listedAfter"); // -1: as before
    QTest::addColumn<QString>("entryShown");

    const int none = Qt::NoModifier;
    // The row count with every keyword listed: five keys plus kNoEntry, 6.
    const int all = int(kKeys.size()) + 1;
    // clang-format off
    QTest::newRow("Down in the box: first keyword of the list")
        << "box" << "" << false << int(Qt::Key_Down) << none << "list" << "" << "" << 0 << -1 << "";
    QTest::newRow("Page Down in the box: first keyword of the list")
        << "box" << "ta" << false << int(Qt::Key_PageDown) << none << "list" << "ta" << "" << 0 << -1 << "";
    // With the list cleared there is no row to move to, so the keyboard stays in the box and the
    // list stays at 0 rows.
    QTest::newRow("Down in the box, empty list: stays")
        << "box" << "ta" << true << int(Qt::Key_Down) << none << "box" << "ta" << "" << -1 << 0 << "";
    // Row 2 is Astral: its entry loads and its keyword fills the box. Focus is not checked because
    // the load may move it.
    QTest::newRow("Return in the list: entry as a double click")
        << "list" << "ta" << false << int(Qt::Key_Return) << none << "" << "Astral" << "" << 2 << -1 << "/entry/astral";
    QTest::newRow("keypad Enter in the list: entry as a double click")
        << "list" << "ta" << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "" << "Astral" << "" << 2 << -1 << "/entry/astral";
    QTest::newRow("Escape in the list: back to the box, text kept")
        << "list" << "ta" << false << int(Qt::Key_Escape) << none << "box" << "ta" << "" << 2 << -1 << "";
    QTest::newRow("Home in the list: first keyword")
        << "list" << "ta" << false << int(Qt::Key_Home) << none << "list" << "ta" << "" << 0 << -1 << "";
    // all - 1 is row 5, kNoEntry.
    QTest::newRow("End in the list: last keyword")
        << "list" << "ta" << false << int(Qt::Key_End) << none << "list" << "ta" << "" << all - 1 << -1 << "";
    // Tab only moves the keyboard on; the row stays selected and the text stays.
    QTest::newRow("Tab in the list: on to Display, selection kept")
        << "list" << "ta" << false << int(Qt::Key_Tab) << none << "displayButton" << "ta" << "" << 2 << -1 << "";
    QTest::newRow("Ctrl+L in the list: box, text selected")
        << "list" << "ta" << false << int(Qt::Key_L) << int(Qt::ControlModifier) << "box" << "ta" << "ta" << 2 << -1 << "";
    QTest::newRow("Ctrl+L in the box: text selected")
        << "box" << "tarot" << false << int(Qt::Key_L) << int(Qt::ControlModifier) << "box" << "tarot" << "tarot" << -1 << -1 << "";
    QTest::newRow("Ctrl+L in the home pane: box, text selected")
        << "pane" << "aura" << false << int(Qt::Key_L) << int(Qt::ControlModifier) << "box" << "aura" << "aura" << -1 << -1 << "";
    // Starting from the cleared list, Escape empties the box and lists all 6 rows again.
    QTest::newRow("Escape in a filled box: emptied, every keyword listed")
        << "box" << "ta" << true << int(Qt::Key_Escape) << none << "box" << "" << "" << -1 << all << "";
    QTest::newRow("Escape in an empty box: nothing")
        << "box" << "" << true << int(Qt::Key_Escape) << none << "box" << "" << "" << -1 << 0 << "";
    // The letter lands at the end of the box's text, "ta" becoming "tar". Filtering is off by
    // default, so the list and its selection stay as they were.
    QTest::newRow("a letter in the list: added to the box, focused")
        << "list" << "ta" << false << int(Qt::Key_R) << none << "box" << "tar" << "" << 2 << -1 << "";
    QTest::newRow("a blank in the list: added to the box")
        << "list" << "ta" << false << int(Qt::Key_Space) << none << "box" << "ta " << "" << 2 << -1 << "";
    // Return in the box searches "ta", which lists the two keys that begin with it, Tarot and
    // talisman, and shows no entry.
    QTest::newRow("Enter in the box: still the search")
        << "box" << "ta" << false << int(Qt::Key_Return) << none << "box" << "ta" << "" << -1 << 2 << "";
    // clang-format on
}

void KeyboardAndViewTest::keyTable()
{
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    QFETCH(bool, emptyList);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focusAfter);
    QFETCH(QString, textAfter);
    QFETCH(QString, selectedTextAfter);
    QFETCH(int, selectedRowAfter);
    QFETCH(int, listedAfter);
    QFETCH(QString, entryShown);

    Program p;
    // Waiting for the home page means the window is fully shown before its focus is checked.
    QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), "/maker", kWebTimeoutMs);
    // The window shows with the keyboard in the search box.
    QCOMPARE(focusPlace(p), "box");

    p.ui().searchBox->setText(typed);
    if (emptyList)
        p.ui().keywordListModel->clear();
    // Taken after the text is set and the list is cleared, so -1 rows compare with the list as the
    // key found it.
    const int listedBefore = int(p.ui().keywordListModel->count());
    if (focus == "list")
        p.selectRow(2);
    else if (focus == "pane")
        p.homePane().setFocus();
    else
        p.ui().searchBox->setFocus();
    // QTRY waits because a focus set on the web view is applied through the event loop.
    QTRY_COMPARE(focusPlace(p), focus);

    // The key goes to whatever holds focus, as a real key press would.
    QTest::keyClick(focused(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (!focusAfter.isEmpty())
        QCOMPARE(focusPlace(p), focusAfter);
    QCOMPARE(p.ui().searchBox->text(), textAfter);
    QCOMPARE(p.ui().searchBox->selectedText(), selectedTextAfter);
    QCOMPARE(p.mainWindow().selectedKeywordRow(), selectedRowAfter);
    QCOMPARE(int(p.ui().keywordListModel->count()), listedAfter < 0 ? listedBefore : listedAfter);
    QVERIFY(p.desktop.messages.isEmpty());
    if (!entryShown.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), entryShown, kWebTimeoutMs);
    else
        QCOMPARE(p.entryRequests(), QStringList{});
}

void KeyboardAndViewTest::filterAsYouType_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("mode");
    // "<" is a backspace; at "|" the filter has listed the text so far; at "+" it has
    // too, and an update adding "Tarot deck" is merged into the dictionary.
    QTest::addColumn<QString>("keys");
    // Chosen after the keys, if any; with "!", at once after the last key, while its
    // scan still runs.
    QTest::addColumn<QString>("modeAfter");
    QTest::addColumn<QStringList>("listed");

    // Every keyword plus kNoEntry, in list order: what stays when nothing filters.
    const QStringList all = kKeys + QStringList{kNoEntry};
    // clang-format off
    QTest::newRow("off: the list stays")
        << false << "Exact" << "ta" << "" << all;
    // Matching ignores case, so "TA" finds Tarot and talisman.
    QTest::newRow("Exact: keys that begin with the text")
        << true << "Exact" << "TA" << "" << QStringList{"Tarot", "talisman"};
    QTest::newRow("Exact: leading blanks ignored")
        << true << "Exact" << " au" << "" << QStringList{"Aura"};
    QTest::newRow("WildCard: keys that contain the text")
        << true << "WildCard" << "al" << "" << QStringList{"talisman", "Astral"};
    // "*ra*" is taken as "ra", which Astral and Aura contain and Tarot does not.
    QTest::newRow("WildCard: asterisks taken out")
        << true << "WildCard" << "*ra*" << "" << QStringList{"Astral", "Aura"};
    // "tax" matches nothing, but the backspace brings back "ta" and its two keys.
    QTest::newRow("backspaces: the latest text wins")
        << true << "Exact" << "tax<" << "" << QStringList{"Tarot", "talisman"};
    QTest::newRow("no match: an empty list, no message")
        << true << "Exact" << "zz" << "" << QStringList{};
    QTest::newRow("emptied again: every keyword")
        << true << "Exact" << "ta<<" << "" << all;
    QTest::newRow("web search mode: the list stays")
        << true << "Google" << "ta" << "" << all;
    QTest::newRow("Exact, then WildCard: the list follows the mode")
        << true << "Exact" << "al" << "WildCard" << QStringList{"talisman", "Astral"};
    // No key begins with "al", so Exact's list is empty.
    QTest::newRow("WildCard, then Exact: the list follows the mode")
        << true << "WildCard" << "al" << "Exact" << QStringList{};
    // "ta" was listed under Exact; switching to Google keeps that list as it was.
    QTest::newRow("then web search: the list stays")
        << true << "Exact" << "ta" << "Google" << QStringList{"Tarot", "talisman"};
    QTest::newRow("off, then WildCard: the list stays")
        << false << "Exact" << "al" << "WildCard" << all;
    // The mode changes while the scan of the last key, in the old mode, still runs.
    QTest::newRow("WildCard during the Exact scan: WildCard's matches")
        << true << "Exact" << "al" << "!WildCard" << QStringList{"talisman", "Astral"};
    // "ra" begins no key, so Exact's empty list wins over the WildCard scan it interrupted.
    QTest::newRow("Exact during the WildCard scan: Exact's matches")
        << true << "WildCard" << "ra" << "!Exact" << QStringList{};
    // A text typed after a shorter one was listed is matched among that one's rows,
    // and one listed a moment ago is listed again from them.
    QTest::newRow("Exact, a letter added to a listed text: its own matches")
        << true << "Exact" << "ta|l" << "" << QStringList{"talisman"};
    // "a", then "as", then "ast": only Astral contains the last.
    QTest::newRow("WildCard, letters added to listed texts: their own matches")
        << true << "WildCard" << "a|s|t" << "" << QStringList{"Astral"};
    QTest::newRow("a listed text again after a backspace")
        << true << "Exact" << "ta|l|<" << "" << QStringList{"Tarot", "talisman"};
    // "ta" is listed before the merge, yet "tar" still finds the merged "Tarot deck", so rows kept
    // from before the merge are not all that is searched.
    QTest::newRow("an update merged between keys: its keyword listed")
        << true << "Exact" << "ta+r" << "" << QStringList{"Tarot", "Tarot deck"};
    // After the merge, "t" then "ta" again: the listing for "ta" includes Tarot deck and is not
    // the one from before the merge.
    QTest::newRow("an update merged, then a listed text again")
        << true << "Exact" << "ta+<a" << "" << QStringList{"Tarot", "talisman", "Tarot deck"};
    // clang-format on
}

void KeyboardAndViewTest::filterAsYouType()
{
    QFETCH(bool, on);
    QFETCH(QString, mode);
    QFETCH(QString, keys);
    QFETCH(QString, modeAfter);
    QFETCH(QStringList, listed);

    Program p;
    // The action sets the stored choice, as the next check shows.
    p.action("filterAsYouTypeAction")->setChecked(on);
    QCOMPARE(p.settings().filterAsYouType(), on);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), "/maker", kWebTimeoutMs);
    const auto optionFor = [&p](const QString& name) {
        return name == "Exact"      ? p.ui().exactOption
               : name == "WildCard" ? p.ui().wildcardOption
                                    : p.ui().webSearchOption;
    };
    // The mode is chosen by clicking its option, as a user would; the keyboard stays in the box
    // afterwards.
    QTest::mouseClick(optionFor(mode), Qt::LeftButton);
    QCOMPARE(focusPlace(p), "box");

    // The window's TypingFilter runs the scans; isIdle tells when the latest one has reported.
    auto* filter = p.mainWindow().findChild<TypingFilter*>();
    QVERIFY(filter);
    const bool whileScanning = modeAfter.startsWith(u'!');
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // The scans of the earlier keys are over before the last key.
        if (whileScanning && i == keys.size() - 1)
            QTRY_VERIFY(filter->isIdle());
        if (keys[i] == '|' || keys[i] == '+') {
            // At "|" and "+" the text typed so far has been listed before the next key.
            QTRY_VERIFY(filter->isIdle());
            if (keys[i] == '+') {
                // A one-entry update dictionary is written next to the main one and merged into
                // it; added must be 1.
                const QString update = makeDictionary(
                    p.dir, {entry("Tarot deck", p.server.address("/entry/tarot-deck"), "astro")},
                    "update.dll");
                QCOMPARE(mergeUpdateFile(update, p.window->dictionary.path()).added, 1);
            }
        } else if (keys[i] == '<') {
            QTest::keyClick(p.ui().searchBox, Qt::Key_Backspace);
        } else {
            // One character is typed at a time, so each key starts its own scan.
            QTest::keyClicks(p.ui().searchBox, QString(keys[i]));
        }
    }
    if (whileScanning) {
        // No event is handled between the key and the click: the scan's result
        // has not come back yet.
        QVERIFY(!filter->isIdle());
        // The mode is changed while the last scan, started in the old mode, has not come back.
        QTest::mouseClick(optionFor(modeAfter.mid(1)), Qt::LeftButton);
    }
    QTRY_VERIFY(filter->isIdle());
    // A mode given without "!" is chosen only after the scans are over, then waited on again.
    if (!modeAfter.isEmpty() && !whileScanning) {
        QTest::mouseClick(optionFor(modeAfter), Qt::LeftButton);
        QCOMPARE(focusPlace(p), "box");
        QTRY_VERIFY(filter->isIdle());
    }
    QCOMPARE(p.listed(), listed);

    // Nothing else of the Search command happens.
    QVERIFY(p.desktop.messages.isEmpty());
    QCOMPARE(focusPlace(p), "box");
    // Filtering lists keywords but never searches: no web search window opens, even in Google
    // mode.
    QCOMPARE(p.window->browsers.webSearch(), nullptr);
    QCOMPARE(p.homePath(), "/maker");
    // And nothing was addressed to the home window.
    QCOMPARE(p.homeAddresses.last(), QString());
}

void KeyboardAndViewTest::matchWithoutAccents_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("filter"); // as you type, else the Search button
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    const QStringList seances{"S\u00e9ance", "Seance table", "SE\u0301ANCE"};
    // clang-format off
    QTest::newRow("on, filter: seance lists S\u00e9ance")
        << true << "Exact" << true << "seance" << seances;
    // With the option off only the key spelled without accents matches, as the expected list
    // shows.
    QTest::newRow("off, filter: only the key without accents")
        << false << "Exact" << true << "seance" << QStringList{"Seance table"};
    QTest::newRow("on, Search, WildCard: the accented text finds them all")
        << true << "WildCard" << false << "\u00e9anc" << seances;
    QTest::newRow("off, Search, WildCard: accents count")
        << false << "WildCard" << false << "\u00e9anc" << QStringList{"S\u00e9ance"};
    // clang-format on
}

void KeyboardAndViewTest::matchWithoutAccents()
{
    QFETCH(bool, on);
    QFETCH(QString, mode);
    QFETCH(bool, filter);
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);

    // Tarot is in the dictionary so that some key never matches.
    Program p({"S\u00e9ance", "Seance table", "Tarot", "SE\u0301ANCE"});
    p.action("filterAsYouTypeAction")->setChecked(filter);
    p.action("matchWithoutAccentsAction")->setChecked(on);
    QCOMPARE(p.kept().matchWithoutAccents(), on);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), "/maker", kWebTimeoutMs);
    QTest::mouseClick(mode == "Exact" ? p.ui().exactOption : p.ui().wildcardOption, Qt::LeftButton);
    // Key clicks carry ASCII only; an accented text is put in as if pasted.
    if (QStringView(typed).toLatin1() == typed.toUtf8())
        QTest::keyClicks(p.ui().searchBox, typed);
    else
        p.ui().searchBox->insert(typed);
    auto* typing = p.mainWindow().findChild<TypingFilter*>();
    QVERIFY(typing);
    // Without filtering, the Search button runs the search.
    if (!filter)
        QTest::mouseClick(p.ui().searchButton, Qt::LeftButton);
    QTRY_VERIFY(typing->isIdle());
    QCOMPARE(p.listed(), listed);

    if (filter) {
        // Turning the option over lists the box's text again under the other rule.
        p.action("matchWithoutAccentsAction")->toggle();
        QTRY_VERIFY(typing->isIdle());
        QTRY_VERIFY(p.listed() != listed);
        p.action("matchWithoutAccentsAction")->toggle();
        QTRY_COMPARE(p.listed(), listed);
    }
}

void KeyboardAndViewTest::readerViewKeyWorksAnywhereInTheWindow()
{
    Program p({"Tarot"});
    // Reader view starts off in the stored settings.
    QVERIFY(!p.kept().readerView());
    QAction* reader = p.action("readerViewAction");
    QCOMPARE(reader->shortcut(), QKeySequence(Qt::Key_F9));
    // No other key of the window shares it.
    for (QAction* other : p.mainWindow().findChildren<QAction*>())
        if (other != reader)
            QVERIFY2(!other->shortcuts().contains(reader->shortcut()),
                     qPrintable(other->objectName()));
    p.ui().searchBox->setFocus();
    QTest::keyClick(p.ui().searchBox, Qt::Key_F9);
    // F9 from the search box turns it on and stores it at once.
    QVERIFY(p.kept().readerView());
    QVERIFY(reader->isChecked());
    // From the list the same key turns it off again, so it does not depend on where the keyboard
    // is.
    QTest::keyClick(p.ui().keywordList, Qt::Key_F9);
    QVERIFY(!p.kept().readerView());
}

void KeyboardAndViewTest::showEntryOnSelection_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("entry");

    QTest::newRow("off, click") << false << "click"
                                << "";
    QTest::newRow("off, arrow") << false << "arrow"
                                << "";
    QTest::newRow("on, click") << true << "click"
                               << "/entry/astral";
    // Row 2, Astral, is clicked while the option is still off, so Down lands on row 3, Aura.
    QTest::newRow("on, arrow") << true << "arrow"
                               << "/entry/aura";
    // Only where the selection rests is loaded, not the keyword passed on the way.
    QTest::newRow("on, two arrows in a row") << true << "arrows"
                                             << "/entry/sigil";
    // Down from the box selects row 0, Tarot.
    QTest::newRow("on, Down from the box") << true << "box"
                                           << "/entry/tarot";
    QTest::newRow("on, keyword without an entry") << true << "no entry"
                                                  << "";
}

void KeyboardAndViewTest::showEntryOnSelection()
{
    QFETCH(bool, on);
    QFETCH(QString, how);
    QFETCH(QString, entry);

    Program p;
    QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), "/maker", kWebTimeoutMs);
    p.ui().searchBox->setText("typed");
    // The click comes before the option is turned on, so it loads nothing, and the arrows start
    // from row 2.
    if (how.startsWith("arrow"))
        p.clickRow(2);
    p.action("showEntryOnSelectionAction")->setChecked(on);

    if (how == "click") {
        p.clickRow(2);
    } else if (how == "arrow") {
        QTest::keyClick(p.ui().keywordList, Qt::Key_Down);
    } else if (how == "arrows") {
        QTest::keyClick(p.ui().keywordList, Qt::Key_Down);
        QTest::keyClick(p.ui().keywordList, Qt::Key_Down);
    } else if (how == "box") {
        p.ui().searchBox->setFocus();
        QTest::keyClick(p.ui().searchBox, Qt::Key_Down);
    } else {
        // kKeys.size() is row 5, kNoEntry.
        p.clickRow(int(kKeys.size()));
    }

    if (entry.isEmpty()) {
        // Give a load that should not happen the time to start.
        QTest::qWait(300);
        QCOMPARE(p.entryRequests(), QStringList{});
        QCOMPARE(p.homePath(), "/maker");
    } else {
        // Not at once: the selection may be on its way through the list.
        QTest::qWait(int(DisplayCommand::kSelectionRest.count()) / 2);
        QCOMPARE(p.entryRequests(), QStringList{});
        QTRY_COMPARE_WITH_TIMEOUT(p.entryRequests(), QStringList{entry}, kWebTimeoutMs);
        // The server answers before the pane shows the page.
        QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), entry, kWebTimeoutMs);
    }
    QVERIFY(p.desktop.messages.isEmpty());
    // The keys stay with the list, so the arrows go on through the keywords.
    if (how != "click" && how != "no entry")
        QCOMPARE(focusPlace(p), "list");
    // Down from the box selects a row without writing its keyword into the box.
    if (how == "box")
        QCOMPARE(p.ui().searchBox->text(), "typed");
}

void KeyboardAndViewTest::pagesFillTheWindow_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

void KeyboardAndViewTest::pagesFillTheWindow()
{
    QFETCH(bool, on);

    Program p;
    // A web search window is opened so that two child windows must fill the area.
    p.window->browsers.openWebSearch("tarot");
    WebSearchWindow* search = p.window->browsers.webSearch();
    QWidget* homeFrame = p.home().parentWidget();
    QWidget* searchFrame = search->parentWidget();
    // Child windows are placed in the area's viewport, so its rectangle is what "fill" means.
    QWidget* area = p.ui().childArea->viewport();
    const auto px = [&p](int twips) {
        // The layout rules give twips; they are turned into pixels at the window's vertical DPI.
        return twipsToPixels(twips, p.mainWindow().logicalDpiY());
    };

    const QSize homeBefore = homeFrame->size();
    p.action("pagesFillWindowAction")->setChecked(on);
    for (const QSize size : {QSize(1000, 700), QSize(1300, 900)}) {
        p.mainWindow().resize(size);
        QTRY_COMPARE(p.mainWindow().size(), size);
        if (on) {
            // Filling follows the main window through both sizes, for the home and the web search
            // frames alike.
            QTRY_COMPARE(homeFrame->geometry(), area->rect());
            QTRY_COMPARE(searchFrame->geometry(), area->rect());
            QCOMPARE(p.homePane().size(), p.home().size());
            QCOMPARE(paneOf(*search).width(), search->width());
            // The web search pane reaches the bottom of its window.
            QCOMPARE(paneOf(*search).geometry().bottom(), search->rect().bottom());
        } else {
            // Laid out once by the window's own rule; the main window's size does not move it.
            QCOMPARE(homeFrame->size(), homeBefore);
            QVERIFY(homeFrame->geometry() != area->rect());
        }
    }

    if (!on)
        return;
    // Turned off again, each window goes back to its own rule for the size of the
    // moment, cut where it would reach past the child area: nothing hides behind
    // the bands, the panes' last lines and scroll bars included.
    for (const QSize size : {QSize(1000, 700), QSize(1300, 900), QSize(760, 520)}) {
        p.mainWindow().resize(size);
        QTRY_COMPARE(p.mainWindow().size(), size);
        // Checking then unchecking makes the window lay out again at the current size, which is
        // what is checked below.
        p.action("pagesFillWindowAction")->setChecked(true);
        p.action("pagesFillWindowAction")->setChecked(false);
        const HostDimensions host = p.mainWindow().hostDimensions();
        const HomeLayout home = homeLayout(host);
        // Home sits at the area's top-left corner with the area's full height and its rule's
        // width, cut to the area's width.
        QTRY_COMPARE(homeFrame->geometry(),
                     QRect(0, 0, qMin(px(home.windowWidth), area->width()), area->height()));
        const SearchWindowLayout rule = searchWindowLayout(host);
        const QRect searchRule(px(rule.left), px(rule.top), px(rule.windowWidth),
                               px(rule.windowHeight));
        QCOMPARE(searchFrame->geometry().topLeft(), searchRule.topLeft());
        // The right edge follows the rule but stops at the area's last column, area->width() - 1.
        QCOMPARE(searchFrame->geometry().right(), qMin(searchRule.right(), area->width() - 1));
        QCOMPARE(searchFrame->geometry().bottom(), area->height() - 1);
        for (QWidget* window : {static_cast<QWidget*>(&p.home()), static_cast<QWidget*>(search)}) {
            QWebEngineView& pane = paneOf(*window);
            QVERIFY(window->rect().contains(pane.geometry()));
            // The pane's bottom-right corner mapped into the area must lie inside it, so no line
            // or scroll bar is hidden.
            const QPoint bottomRight = pane.mapTo(area, pane.rect().bottomRight());
            QVERIFY(bottomRight.x() < area->width() && bottomRight.y() < area->height());
        }
    }
}

void KeyboardAndViewTest::enterShowsTheEntry_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("homeClosed");

    QTest::newRow("off: the list alone") << false << "tarot"
                                         << "" << false;
    // The blanks are trimmed and case is ignored, so " TAROT " is the term Tarot and its entry
    // loads.
    QTest::newRow("on: the listed keyword that is the term") << true << " TAROT "
                                                             << "/entry/tarot" << false;
    // "ta" lists Tarot and talisman, but neither is the term, so nothing loads.
    QTest::newRow("on: no listed keyword is the term") << true << "ta"
                                                       << "" << false;
    QTest::newRow("on, the home window closed: it opens again behind the focus")
        << true << "tarot"
        << "/entry/tarot" << true;
}

void KeyboardAndViewTest::enterShowsTheEntry()
{
    QFETCH(bool, on);
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    QFETCH(bool, homeClosed);

    Program p;
    QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), "/maker", kWebTimeoutMs);
    if (homeClosed) {
        // The QPointer becomes null when the window is deleted, so the wait is for its
        // destruction, not only for it to be hidden.
        QPointer<HomeWindow> closed = &p.home();
        closed->parentWidget()->close();
        QTRY_VERIFY(!closed);
    }
    p.ui().searchBox->setFocus();
    // Set after the box has focus, so the check below does not depend on the action moving the
    // keyboard.
    p.action("enterShowsEntryAction")->setChecked(on);
    // Kept with the other View choices.
    QCOMPARE(p.kept().enterShowsEntry(), on);
    QTest::keyClicks(p.ui().searchBox, typed);
    QTest::keyClick(p.ui().searchBox, Qt::Key_Return);

    QCOMPARE(p.listed().isEmpty(), false);
    // Each listed keyword begins with the trimmed text, ignoring case: "TAROT" for " TAROT ".
    for (const QString& listed : p.listed())
        QVERIFY(listed.startsWith(typed.trimmed(), Qt::CaseInsensitive));
    if (entry.isEmpty()) {
        QTest::qWait(300);
        QCOMPARE(p.entryRequests(), QStringList{});
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), entry, kWebTimeoutMs);
    }
    // The box keeps what was typed, blanks included.
    QCOMPARE(p.ui().searchBox->text(), typed);
    QVERIFY(p.desktop.messages.isEmpty());
    // Typing goes on where it was, and Down leads into the list.
    QCOMPARE(focusPlace(p), "box");
    QTest::keyClick(p.ui().searchBox, Qt::Key_Down);
    QCOMPARE(focusPlace(p), "list");
}

void KeyboardAndViewTest::viewItemsSetTheirPreferences_data()
{
    QTest::addColumn<int>("row");
    // One row per choice, named by its action's object name.
    for (int row = 0; row < int(Settings::choices().size()); ++row)
        QTest::newRow(Settings::choices()[size_t(row)].actionName.toString().toLatin1()) << row;
}

// A choice's View item and its preference are one: the item sets it (said once,
// kept in the file for the next start), and a change made elsewhere checks the item.
void KeyboardAndViewTest::viewItemsSetTheirPreferences()
{
    QFETCH(int, row);
    const Settings::Choice& choice = Settings::choices()[size_t(row)];
    Program p;
    Settings& settings = p.window->settings;
    // The View item is found by the action name the choice declares.
    QAction* item = p.action(choice.actionName.toString().toLatin1().constData());
    const bool before = settings.choice(choice.which);
    QCOMPARE(item->isChecked(), before);
    QSignalSpy changed(&settings, &Settings::changed);

    item->trigger();
    QCOMPARE(settings.choice(choice.which), !before);
    // One toggle emits changed exactly once, carrying which choice it was.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].value<Settings::Value>(), choice.which);
    QCOMPARE(p.kept().choice(choice.which), !before);

    // Set on the settings and not through the item: the item's check follows, and the file is
    // written again.
    settings.setChoice(choice.which, before);
    QCOMPARE(item->isChecked(), before);
    QCOMPARE(p.kept().choice(choice.which), before);
}

void KeyboardAndViewTest::windowKeys_data()
{
    QTest::addColumn<QString>("front"); // the child window in front: home or search
    QTest::addColumn<QString>("focus"); // box, list or pane
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("effect");

    QTest::newRow("F5 in the pane: the page again")
        << "home"
        << "pane" << QKeySequence(Qt::Key_F5) << "reload";
    QTest::newRow("Ctrl+R in the box: the page again")
        << "home"
        << "box" << QKeySequence(Qt::CTRL | Qt::Key_R) << "reload";
    QTest::newRow("Ctrl+W in the pane: the window closes")
        << "home"
        << "pane" << QKeySequence(Qt::CTRL | Qt::Key_W) << "closed";
    QTest::newRow("Ctrl+F4 in the list: the web search in front closes")
        << "search"
        << "list" << QKeySequence(Qt::CTRL | Qt::Key_F4) << "closed";
    QTest::newRow("F1 in the list: the help page in front")
        << "search"
        << "list" << QKeySequence(Qt::Key_F1) << "help";
}

void KeyboardAndViewTest::windowKeys()
{
    QFETCH(QString, front);
    QFETCH(QString, focus);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, effect);

    Program p;
    QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), "/maker", kWebTimeoutMs);
    // A QPointer, so a closed frame shows up as null.
    QPointer<QWidget> frontFrame = p.home().parentWidget();
    if (front == "search") {
        p.window->browsers.openWebSearch("tarot");
        // With the web search open, its frame is the one in front.
        frontFrame = p.window->browsers.webSearch()->parentWidget();
    }
    if (focus == "pane")
        p.homePane().setFocus();
    else if (focus == "list")
        p.selectRow(1);
    else
        p.ui().searchBox->setFocus();
    QTRY_COMPARE(focusPlace(p), focus);
    const auto makerLoads = [&p] {
        // Every load of the home page is a request for "/maker", so a reload adds exactly one.
        return p.server.requestsFor("/maker").size();
    };
    const qsizetype loadsBefore = makerLoads();

    QTest::keySequence(focused(), keys);

    if (effect == "reload") {
        QTRY_COMPARE_WITH_TIMEOUT(makerLoads(), loadsBefore + 1, kWebTimeoutMs);
    } else if (effect == "closed") {
        QTRY_VERIFY(!frontFrame);
        // Closing the web search leaves the home window; closing home, with nothing else open,
        // leaves none.
        QCOMPARE(p.ui().childArea->subWindowList().size(), front == "search" ? 1 : 0);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "Lexivane Help"), kWebTimeoutMs);
        // Help opens in the home pane, and the home window becomes the current child window.
        QCOMPARE(p.ui().childArea->currentSubWindow(), p.home().parentWidget());
        const QString text = paneText(p.homePane());
        for (const char* expected : {"How to search", "F5 or Ctrl+R", "Enter Shows the Entry"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
    }
    QVERIFY(p.desktop.messages.isEmpty());

    // The search box's clear button empties it and lists every keyword again.
    p.ui().searchBox->setText("ta");
    p.ui().keywordListModel->clear();
    // The box's only QToolButton child is taken as its clear button; it shows once the box has
    // text.
    auto* clear = p.ui().searchBox->findChild<QToolButton*>();
    QVERIFY(clear);
    QTRY_VERIFY(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(p.ui().searchBox->text(), "");
    // Every keyword is listed again, kNoEntry included: 6 rows.
    QCOMPARE(p.listed().size(), kKeys.size() + 1);
}

void KeyboardAndViewTest::viewMenuSitsBetweenFileAndHelp()
{
    Program p;
    QStringList menus;
    for (QAction* a : p.mainWindow().menuBar()->actions())
        menus.append(a->text());
    // Only lookup commands are wired here, so View follows File directly.
    QCOMPARE(menus.mid(0, 3), (QStringList{"&File", "&View", "&Help"}));

    // The items the lookup commands place; the saved entries' search follows them
    // in the whole program.
    auto* view = controlNamed<QMenu>(p.mainWindow(), "viewMenu");
    QStringList items;
    for (QAction* a : view->actions()) {
        if (!a->isSeparator())
            items.append(a->text() + (a->isCheckable()
                                          ? " [" + QString::number(a->isChecked()) + "]"
                                          : QString()));
    }
    QCOMPARE(items, (QStringList{"Filter as You &Type [0]", "Show Entry on &Selection [0]",
                                 "&Enter Shows the Entry [0]", "&Pages Fill the Window [0]",
                                 "Keep &History [1]", "Read Sa&ved Copies First [0]",
                                 "&Match Without Accents [0]", "&Reader View [0]", "Zoom &In",
                                 "Zoom &Out", "A&ctual Size", "&Find in Page..."}));
}

void KeyboardAndViewTest::zoomKeysWorkOnTheActivePane_data()
{
    QTest::addColumn<QString>("active"); // home or search
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("zoom");

    // One step up from 1.0 is 1.1; Ctrl+= is the same key as Ctrl++ without Shift.
    QTest::newRow("Ctrl++ on the home pane") << "home" << QKeySequence("Ctrl++") << 1.0 << 1.1;
    QTest::newRow("Ctrl+= on the home pane") << "home" << QKeySequence("Ctrl+=") << 1.0 << 1.1;
    QTest::newRow("Ctrl+- on the home pane") << "home" << QKeySequence("Ctrl+-") << 1.0 << 0.9;
    // Actual Size goes back to 1.0 from any zoom, here 1.5.
    QTest::newRow("Ctrl+0 on the home pane") << "home" << QKeySequence("Ctrl+0") << 1.5 << 1.0;
    QTest::newRow("Ctrl++ on the web-search pane")
        << "search" << QKeySequence("Ctrl++") << 1.0 << 1.1;
}

void KeyboardAndViewTest::zoomKeysWorkOnTheActivePane()
{
    QFETCH(QString, active);
    QFETCH(QKeySequence, keys);
    QFETCH(double, from);
    QFETCH(double, zoom);

    Program p;
    QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), "/maker", kWebTimeoutMs);
    QWebEngineView* other = nullptr;
    QWebEngineView* target = &p.homePane();
    if (active == "search") {
        p.window->browsers.openWebSearch("tarot");
        other = target;
        target = &paneOf(*p.window->browsers.webSearch());
    }
    // The starting zoom is set on the pane directly, without going through the settings.
    target->setZoomFactor(from);

    p.ui().searchBox->setFocus();
    // The keys go to the main window with the keyboard in the search box, yet they act on the
    // active pane.
    QTest::keySequence(&p.mainWindow(), keys);
    QCOMPARE(target->zoomFactor(), zoom);
    QCOMPARE(p.settings().zoomFactor(), zoom);
    if (other)
        QCOMPARE(other->zoomFactor(), 1.0);
}

void KeyboardAndViewTest::zoomIsKeptForNewPanesAndInTheFile()
{
    Program p;
    QTRY_COMPARE_WITH_TIMEOUT(p.homePath(), "/maker", kWebTimeoutMs);
    p.action("zoomInAction")->trigger();
    p.action("zoomInAction")->trigger();
    // Two Zoom In steps from 1.0 end at 1.25 on the pane, in the settings and in the file alike.
    QCOMPARE(p.homePane().zoomFactor(), 1.25);
    QCOMPARE(p.settings().zoomFactor(), 1.25);
    QCOMPARE(p.kept().zoomFactor(), 1.25);

    // The zoom stays over the next page, and a new pane starts at it.
    QVERIFY(p.loadPage(p.homePane(), "/entry/tarot", "Page /entry/tarot"));
    QCOMPARE(p.homePane().zoomFactor(), 1.25);
    p.window->browsers.openWebSearch("tarot");
    // A web search pane opened afterwards starts at the stored zoom.
    QCOMPARE(paneOf(*p.window->browsers.webSearch()).zoomFactor(), 1.25);

    p.action("actualSizeAction")->trigger();
    QCOMPARE(p.kept().zoomFactor(), 1.0);
}

void KeyboardAndViewTest::findBarCountsTheMatches()
{
    Program p;
    p.server.setPage("/omens", "<html><head><title>Omens</title></head><body>"
                               "<p>An omen at dawn.</p><p>Omens of the night.</p>"
                               "<p>The last OMEN.</p><p>Nothing here.</p></body></html>");
    QVERIFY(p.loadPage(p.homePane(), "/omens", "Omens"));
    // Bringing home to the front makes Ctrl+F act on its pane.
    p.window->browsers.showHome();

    QTest::keySequence(&p.mainWindow(), QKeySequence("Ctrl+F"));
    auto* findBox = controlNamed<QLineEdit>(p.home(), "findBox");
    auto* result = controlNamed<QLabel>(p.home(), "findResult");
    QTRY_VERIFY(findBox->isVisible());
    QCOMPARE(focused(), findBox);

    QTest::keyClicks(findBox, "omen");
    // "omen" is found in "omen", "Omens" and "OMEN", ignoring case: 3 matches, the first selected.
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), "1 of 3", kWebTimeoutMs);
    QTest::keyClick(findBox, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), "2 of 3", kWebTimeoutMs);
    // F3 moves on like Return, and Shift+F3 moves back.
    QTest::keyClick(findBox, Qt::Key_F3);
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), "3 of 3", kWebTimeoutMs);
    QTest::keyClick(findBox, Qt::Key_F3, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), "2 of 3", kWebTimeoutMs);
    QTest::keyClicks(findBox, "s o");
    // The text becomes "omens o", found only in "Omens of": 1 of 1.
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), "1 of 1", kWebTimeoutMs);
    QTest::keyClicks(findBox, "x");
    // "omens ox" is nowhere on the page.
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), "No matches", kWebTimeoutMs);

    QTest::keyClick(findBox, Qt::Key_Escape);
    QVERIFY(!findBox->isVisible());
    // Closing the bar hands the keyboard back to the pane or to a widget inside it.
    QVERIFY(p.homePane().isAncestorOf(focused()) || focused() == &p.homePane());
}

void KeyboardAndViewTest::contextMenuActions_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("actions"); // object names after the engine's items
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("searched");

    const QString link = "http://127.0.0.1:9/entry/tarot?card=1";
    const QString page = "http://127.0.0.1:9/maker";
    QTest::newRow("on a link") << link << page << ""
                               << QStringList{"copyLinkAddressAction", "openInDefaultBrowserAction"}
                               << link << link << "";
    QTest::newRow("on the page") << "" << page << "" << QStringList{"openInDefaultBrowserAction"}
                                 << "" << page << "";
    // The selection's blanks and line break are trimmed and collapsed: "  black\n mirror " is
    // searched as "black mirror".
    QTest::newRow("on selected text")
        << "" << page << "  black\n mirror "
        << QStringList{"openInDefaultBrowserAction", "searchTheWebAction"} << "" << page
        << "black mirror";
    // A script link on the blank page can be copied but not opened, and the page itself offers
    // nothing.
    QTest::newRow("on a script link in the blank search page")
        << "javascript:void(0)"
        << "about:blank"
        << "" << QStringList{"copyLinkAddressAction"} << "javascript:void(0)"
        << ""
        << "";
    QTest::newRow("nothing to offer") << ""
                                      << "about:blank"
                                      << "" << QStringList{} << ""
                                      << ""
                                      << "";
}

void KeyboardAndViewTest::contextMenuActions()
{
    QFETCH(QString, link);
    QFETCH(QString, page);
    QFETCH(QString, selected);
    QFETCH(QStringList, actions);
    QFETCH(QString, copied);
    QFETCH(QString, opened);
    QFETCH(QString, searched);

    RecordingDesktop desktop;
    QStringList searches;
    QMenu menu;
    // The menu is built directly, with a fresh RecordingDesktop and a callback that records
    // searches.
    addPaneActions(menu, {QUrl(link), QUrl(page), selected}, desktop,
                   [&searches](const QString& text) { searches.append(text); });

    QStringList names;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator())
            continue;
        names.append(a->objectName());
        // Every item is triggered in turn, so the expected copied, opened and searched texts are
        // what all of them did together.
        a->trigger();
    }
    QCOMPARE(names, actions);
    QCOMPARE(desktop.copiedTexts, copied.isEmpty() ? QStringList{} : QStringList{copied});
    QCOMPARE(desktop.openedAddresses, opened.isEmpty() ? QStringList{} : QStringList{opened});
    QCOMPARE(searches, searched.isEmpty() ? QStringList{} : QStringList{searched});
}

void KeyboardAndViewTest::rightClickOnAPaneOffersTheActions()
{
    QCOMPARE(webSearchCaption("black mirror"), "Search the Web for \u201Cblack mirror\u201D");
    // "&" is doubled so the menu shows it and does not take it as an access key.
    QCOMPARE(webSearchCaption("Tom & Jerry"), "Search the Web for \u201CTom && Jerry\u201D");
    // A selection with quotation marks of its own does not show them doubled.
    QCOMPARE(webSearchCaption("\u201CTarot\u201D"), "Search the Web for \u201CTarot\u201D");
    QCOMPARE(webSearchCaption(" \"black mirror\" "), "Search the Web for \u201Cblack mirror\u201D");
    QCOMPARE(webSearchCaption("\u00ABSabbat\u00BB"), "Search the Web for \u201CSabbat\u201D");
    // A 40-letter selection is cut to its first 30 letters followed by an ellipsis.
    QCOMPARE(webSearchCaption(QString(40, 'a')),
             "Search the Web for \u201C" + QString(30, 'a') + "\u2026\u201D");

    Program p;
    p.server.setPage("/links", "<html><head><title>Links</title></head><body style='margin:0'>"
                               "<a id='l' href='/entry/aura' style='display:block;height:50px'>"
                               "Aura</a><p id='t' style='height:50px'>scrying mirror</p>"
                               "</body></html>");
    QVERIFY(p.loadPage(p.homePane(), "/links", "Links"));
    p.window->browsers.showHome();
    // The focus proxy is the widget inside the view that takes the mouse, so the right clicks are
    // sent to it.
    QWidget* surface = p.homePane().focusProxy();
    QVERIFY(surface);

    const auto menuAt = [&](QPoint at) -> QMenu* {
        // The page must be drawn before the click can hit its content. When that wait fails the
        // test, nothing is clicked.
        waitUntilDrawn(p.homePane());
        if (QTest::currentTestFailed())
            return nullptr;
        QTest::mouseClick(surface, Qt::RightButton, {}, at);
        if (!waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                       kWebTimeoutMs))
            return nullptr;
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    // The menu is closed before the item runs, so no popup stays open over the next right click; a
    // missing item gives false.
    const auto trigger = [](QMenu* menu, const char* name) {
        auto* a = menu->findChild<QAction*>(name);
        if (!a)
            return false;
        menu->close();
        a->trigger();
        return true;
    };

    // (20, 25) falls inside the link, a 50-pixel-high block at the top of a page with no margin.
    QMenu* onLink = menuAt(QPoint(20, 25));
    QVERIFY(onLink);
    QVERIFY(trigger(onLink, "copyLinkAddressAction"));
    QCOMPARE(p.desktop.copiedTexts, QStringList{p.server.address("/entry/aura")});

    // 140 is below both 50-pixel blocks, so only the page is under the click.
    QMenu* onPage = menuAt(QPoint(20, 140));
    QVERIFY(onPage);
    QVERIFY(!onPage->findChild<QAction*>("copyLinkAddressAction"));
    QVERIFY(trigger(onPage, "openInDefaultBrowserAction"));
    QCOMPARE(p.desktop.openedAddresses, QStringList{p.server.address("/links")});

    // The paragraph's text is selected by script, so the next right click offers a search for it.
    QVERIFY(runScript(p.homePane(),
                      "window.getSelection().selectAllChildren(document.getElementById('t')); true")
                .toBool());
    // 75 falls inside the paragraph, the second 50-pixel block.
    QMenu* onText = menuAt(QPoint(20, 75));
    QVERIFY(onText);
    QVERIFY(trigger(onText, "searchTheWebAction"));
    QTRY_VERIFY(p.window->browsers.webSearch());
    // The search opens a web search window whose query is the selected text.
    QCOMPARE(p.window->browsers.webSearch()->pendingQuery(), "scrying mirror");
}

LEXIVANE_WEBENGINE_TEST_MAIN(KeyboardAndViewTest)
#include "tst_keyboard_and_view.moc"
