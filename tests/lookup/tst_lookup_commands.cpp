/*
 * Drives the program's lookup commands end to end through Qt Test, with real clicks, typing and
 * toolbar actions. Each test builds a Program over a fixture dictionary in a temporary directory
 * and a loopback web server, and waits for the home pane to load the "/maker" page. It then checks
 * the keyword list, the messages recorded by desktop, the home pane, which window is in front and
 * the addresses handed to the home pane. Each X_data slot adds columns and rows, and X fetches
 * them in the same order. Keys, links and expectations may hold kServer, which Program::expand
 * replaces with the server's base address.
 */
#include "browser/BrowserFixture.h"
#include "browser/RefusingPort.h"
#include "browser/WebEngineTestMain.h"
#include "features/lookup/LookupCommands.h"
#include "support/Fixtures.h"
#include "support/ListedKeywords.h"
#include "support/LookupHomeAddresses.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/mainwindow/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <QWebEngineView>
#include <optional>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// The exact text expected in a message when the command has no term to look up.
const QString kEmptyTerm = "Please Enter Search Term";
// The two sentences are joined by a carriage return, and messages are compared exactly, so that
// character must match too.
const QString kNotFound = "Keyword not found - Please search in google\r"
                          "Or write to us so that we can add the term in our dictionary";
// Stands for the loopback server's base address in keys, texts and links.
const QString kServer = "{server}";
// Put in place of a link to give a record no link at all; Program turns it into an empty optional,
// while "" stays an empty link.
const QString kNullLink = "<null>";
using Records = QList<std::pair<QString, QString>>;
// Expected in the home pane in place of an address: one of the program's own pages.
const QString kSuggestionsPage = "<page: Keyword not found>";
// Marker for the program's page about a listed keyword that has no page to show.
const QString kNoPageYetPage = "<page: No page yet>";

// The home pane shows the address (kServer for the server's address), or the
// program's page named by a kSuggestionsPage-like marker.
bool homePaneShows(QWebEngineView& pane, const QString& expected)
{
    // A marker names a local page: "<page: Keyword not found>" loses its seven leading characters
    // "<page: " and its closing ">", which leaves "Keyword not found" for showsLocalPage.
    if (expected.startsWith("<page: "))
        return showsLocalPage(pane, expected.mid(7).chopped(1));
    // Otherwise the pane's whole address must equal the expected string, scheme, port and path
    // included.
    return pane.url().toString() == expected;
}

// The whole program's lookup side: the main window over a fixture dictionary,
// its browser windows and its commands, on the loopback server.
struct Program : WebContext
{
    // Records as (Key, Link); kServer stands for the server's address, and a link
    // that begins with "/" is a page on the server.
    explicit Program(const QList<std::pair<QString, QString>>& records) : WebContext(true)
    {
        // Entries keep record order, which fixes the positions that setList, clickRow and the data
        // tables' row numbers point at.
        std::vector<DictionaryEntry> entries;
        for (const auto& [key, link] : records) {
            // Links are mapped three ways: kNullLink gives no link, a link that begins with "/"
            // becomes the loopback server's full address, and any other link, "" and script or
            // data links included, is kept after kServer is replaced. Every entry's third field is
            // "astro".
            entries.push_back({expand(key),
                               link == kNullLink      ? std::nullopt
                               : link.startsWith('/') ? std::optional(server.address(link))
                                                      : std::optional(expand(link)),
                               QString("astro")});
        }
        // window is optional so it can be built here, once the entries exist and the dictionary
        // file has been written into dir.
        window.emplace(context, makeDictionary(dir, entries));
        // Connects the lookup commands to this window's widgets, browser windows, dictionary and
        // settings, with desktop receiving the message boxes the commands show.
        wireLookupCommands(window->mainWindow, window->browsers, window->dictionary,
                           window->settings, desktop);
        // Starts recording the addresses handed to the home pane before the window loads; tests
        // read them back through homeAddresses.last().
        homeAddresses.watch(window->mainWindow);
        window->loadAndShow(MainWindowHarness::Home::Shown);
    }

    // text is taken by value, so replace changes only this copy. For example, "{server}/found"
    // becomes the server's base followed by "/found". Text without the marker comes back
    // unchanged.
    QString expand(QString text) const { return text.replace(kServer, server.base()); }
    // The home browser window's parent, the frame that homeInFront compares with the MDI area's
    // current subwindow.
    QWidget* homeFrame() { return window->browsers.home().parentWidget(); }
    QWebEngineView& homePane() { return paneOf(window->browsers.home()); }
    // True only when the MDI area's active subwindow is the home frame itself.
    bool homeInFront() { return window->ui.childArea->currentSubWindow() == homeFrame(); }
    bool webSearchShown()
    {
        // The null check comes first, so having no web-search window at all reads as not shown.
        return window->browsers.webSearch() &&
               window->browsers.webSearch()->parentWidget()->isVisible();
    }
    QStringList listed() const { return window->listed(); }
    // Puts the list into a known state: "all", "none", or the record positions
    // given as "2" or "0,3".
    void setList(const QString& rows)
    {
        // Rows are taken from the dictionary as it is currently loaded.
        const DictionaryView view = window->dictionary.current();
        if (rows == "all") {
            window->ui.keywordListModel->showAll(view);
            return;
        }
        std::vector<qsizetype> positions;
        // "none" leaves positions empty, so setRows lists nothing. "0,3" gives positions 0 and 3.
        // A part that is not a number becomes 0 through toInt.
        if (rows != "none") {
            for (const QString& row : rows.split(','))
                positions.push_back(row.toInt());
        }
        window->ui.keywordListModel->setRows(view, positions);
    }
    void clickRow(int row)
    {
        // Clicks the centre of the row's rectangle in viewport coordinates, so the click goes
        // through the view's own selection handling as a user's would.
        const QRect item =
            window->ui.keywordList->visualRect(window->ui.keywordListModel->index(row));
        QTest::mouseClick(window->ui.keywordList->viewport(), Qt::LeftButton, {}, item.center());
    }
    void doubleClickList(int row)
    {
        // A negative row means a double click at (5, 5) near the viewport's corner instead of on a
        // computed row.
        const QPoint at =
            row >= 0 ? window->ui.keywordList->visualRect(window->ui.keywordListModel->index(row))
                           .center()
                     : QPoint(5, 5);
        QTest::mouseDClick(window->ui.keywordList->viewport(), Qt::LeftButton, {}, at);
    }
    QRadioButton* option(const QString& mode)
    {
        // Any mode other than "Exact" or "WildCard", such as the rows' "Google", picks the
        // web-search option.
        return mode == "Exact"      ? window->ui.exactOption
               : mode == "WildCard" ? window->ui.wildcardOption
                                    : window->ui.webSearchOption;
    }
    // Every message box shown must be an information box with one OK button and
    // the application's title.
    void verifyMessageStyle()
    {
        // Checks every message recorded so far, not only the latest. The expected title is an
        // empty QString.
        for (const auto& message : desktop.messages) {
            QCOMPARE(message.icon, MessageIcon::Information);
            QCOMPARE(message.buttons, MessageButtons::Ok);
            QCOMPARE(message.title, QString());
        }
    }

    // Declared before window, so the directory is created first and, since members are destroyed
    // in reverse order, still exists while window is torn down.
    QTemporaryDir dir;
    std::optional<MainWindowHarness> window;
    LookupHomeAddresses homeAddresses;
};

// Positions for setList: 0 "Tarot", 1 "talisman", 2 "Astral", 3 "tarot", 4 the address key.
// "Tarot" and "tarot" differ only by case. The last key is itself an address and expands to the
// server's base plus "/found/deeper".
const QList<std::pair<QString, QString>> kSearchRecords{
    {"Tarot", "/entry/tarot"},
    {"talisman", "/entry/talisman"},
    {"Astral", "/entry/astral"},
    {"tarot", "/entry/tarot-2"},
    {kServer + "/found/deeper", "/entry/address"},
};

QStringList allSearchKeys()
{
    // The keys still hold kServer; callers expand them before comparing.
    QStringList keys;
    for (const auto& record : kSearchRecords)
        keys.append(record.first);
    return keys;
}

// Rows 0 to 9 are what the "selected" column of displayAndDoubleClick_data points at: Tarot,
// tarot, Tarot Cards, Evil, Nowhere, Padded, Datum, Leading, Spaced, Blank. Besides ordinary pages
// they hold a script link, no link, a data link, keys with blanks around them, a path with a space
// and an empty link.
const QList<std::pair<QString, QString>> kDisplayRecords{
    {"Tarot", "/entry/tarot-upper"},
    {"tarot", "/entry/tarot-lower"},
    {"Tarot Cards", "/entry/cards"},
    {"Evil", "javascript:document.title='run'"},
    {"Nowhere", kNullLink},
    {"Padded ", "/entry/padded"},
    {"Datum", "data:text/html,<title>run</title>"},
    {"  Leading", "/entry/leading"},
    {"Spaced", "/entry/with space"},
    {"Blank", ""},
};

} // namespace

// Each private slot is a Qt Test function; when an X_data slot exists, X runs once for each of its
// rows.
class LookupCommandsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchButtonAndEnter_data();
    void searchButtonAndEnter();
    void displayAndDoubleClick_data();
    void displayAndDoubleClick();
    void mainToolbarWorksOnTheHomePane();
    void closedHomeWindowComesBackShown_data();
    void closedHomeWindowComesBackShown();
    void dictionaryGoneAtACommandFindsNothing_data();
    void dictionaryGoneAtACommandFindsNothing();
    void suggestionsAfterNotFound_data();
    void suggestionsAfterNotFound();
    void httpErrorPageIsShownAsSent();
    void entryWhoseServerIsDownNamesItsKeyword();
};

void LookupCommandsTest::searchButtonAndEnter_data()
{
    // Columns in fetch order: Enter or the Search button, the option, the typed text, then the
    // expected list, messages, home pane, whether the home window comes to the front, whether a
    // new web-search window appears, and the last address handed to the home pane.
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("list");     // with kServer for the server's address
    QTest::addColumn<QStringList>("messages"); //
    QTest::addColumn<QString>("homePane");     // the home pane afterwards (homePaneShows)
    QTest::addColumn<bool>("homeToFront");     // and the web-search window hidden
    QTest::addColumn<bool>("newWebSearch");
    QTest::addColumn<QString>("currentLink");

    // The test lists only record 2 with setList("2") before each command, and record 2 is
    // "Astral".
    const QStringList before{"Astral"}; // the list before each command
    const QStringList all = allSearchKeys();
    // The home pane's starting page, which stays in view unless a command loads something else.
    const QString maker = kServer + "/maker";

    // With the web-search option and an empty box, the button asks for a term and opens no window.
    // Enter shows no message but opens a new web search with an empty query.
    QTest::newRow("button, Google, empty")
        << false << "Google"
        << "" << before << QStringList{kEmptyTerm} << maker << false << false << "";
    QTest::newRow("enter, Google, empty")
        << true << "Google"
        << "" << before << QStringList{} << maker << false << true << "";
    QTest::newRow("button, Google, term")
        << false << "Google"
        << " tarot " << before << QStringList{} << maker << false << true << "";
    QTest::newRow("button, Exact, empty")
        << false << "Exact"
        << "" << before << QStringList{kEmptyTerm} << maker << false << false << "";
    // With Exact or WildCard, Enter on an empty box lists every keyword and still asks for a term,
    // while the button only asks.
    QTest::newRow("enter, Exact, empty")
        << true << "Exact"
        << "" << all << QStringList{kEmptyTerm} << maker << false << false << "";
    QTest::newRow("button, WildCard, empty")
        << false << "WildCard"
        << "" << before << QStringList{kEmptyTerm} << maker << false << false << "";
    QTest::newRow("enter, WildCard, empty")
        << true << "WildCard"
        << "" << all << QStringList{kEmptyTerm} << maker << false << false << "";
    QTest::newRow("button, Exact, blanks")
        << false << "Exact"
        << "   " << before << QStringList{kEmptyTerm} << maker << false << false << "";
    // Blanks alone split the two commands: the button takes them as empty, while Enter lists every
    // keyword with no message and brings the home window to the front.
    QTest::newRow("enter, Exact, blanks")
        << true << "Exact"
        << "   " << all << QStringList{} << maker << true << false << "";
    // " TA " is trimmed and matched as a prefix in any case. That gives Tarot, talisman and tarot
    // in record order, and Astral is dropped.
    QTest::newRow("button, Exact, prefix in any case")
        << false << "Exact"
        << " TA " << QStringList{"Tarot", "talisman", "tarot"} << QStringList{} << maker << false
        << false << "";
    // The button hands the trimmed text to the home pane; an address is loaded.
    QTest::newRow("button, Exact, address")
        << false << "Exact"
        << "  " + kServer + "/found  " << QStringList{kServer + "/found/deeper"} << QStringList{}
        << kServer + "/found" << false << false << "";
    // Enter lists the same key as the button, but the home pane keeps the maker's page and the
    // home window comes to the front.
    QTest::newRow("enter, Exact, address")
        << true << "Exact"
        << "  " + kServer + "/found  " << QStringList{kServer + "/found/deeper"} << QStringList{}
        << maker << true << false << "";
    // The asterisk is dropped and the rest lower-cased, so "*ALI" becomes "ali", which only
    // "talisman" contains. currentLink is that term.
    QTest::newRow("button, WildCard, substring")
        << false << "WildCard"
        << "*ALI" << QStringList{"talisman"} << QStringList{} << maker << false << false << "ali";
    QTest::newRow("enter, WildCard, substring")
        << true << "WildCard"
        << "ALI*" << QStringList{"talisman"} << QStringList{} << maker << true << false << "ali";
    // Wildcard Enter does not trim the leading blank, so " rot" matches no key and the suggestions
    // page is shown.
    QTest::newRow("enter, WildCard, leading blank kept")
        << true << "WildCard"
        << " rot" << QStringList{} << QStringList{kNotFound} << kSuggestionsPage << true << false
        << " rot";
    QTest::newRow("button, Exact, no match") << false << "Exact"
                                             << "zz" << QStringList{} << QStringList{kNotFound}
                                             << kSuggestionsPage << true << false << "";
    QTest::newRow("enter, Exact, no match") << true << "Exact"
                                            << "zz" << QStringList{} << QStringList{kNotFound}
                                            << kSuggestionsPage << true << false << "";
    // "Ta*ot" becomes "taot". The asterisk matches nothing, so "Tarot" is not found.
    QTest::newRow("button, WildCard, asterisks stand for nothing")
        << false << "WildCard"
        << "Ta*ot" << QStringList{} << QStringList{kNotFound} << kSuggestionsPage << true << false
        << "taot";
}

void LookupCommandsTest::searchButtonAndEnter()
{
    QFETCH(bool, enter);
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(QStringList, list);
    QFETCH(QStringList, messages);
    QFETCH(QString, homePane);
    QFETCH(bool, homeToFront);
    QFETCH(bool, newWebSearch);
    QFETCH(QString, currentLink);

    // Each row starts from a fresh Program, so no list, window or message carries over between
    // rows.
    Program p(kSearchRecords);
    QVERIFY(QTest::qWaitForWindowActive(&p.window->mainWindow));
    // Waits for the maker's page, so later home-pane checks start from a settled page.
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /maker", kWebTimeoutMs);

    QTest::mouseClick(p.option(mode), Qt::LeftButton);
    // typed is expanded so the address rows type the server's real address.
    QTest::keyClicks(p.window->ui.searchBox, p.expand(typed));
    // A web-search window in front and a known list, to see what the command changes.
    p.window->browsers.openWebSearch("earlier");
    // Kept so that a new web-search window can be told from this one by comparing pointers.
    WebSearchWindow* earlier = p.window->browsers.webSearch();
    // Lists only "Astral", matching the rows' before list.
    p.setList("2");
    // Focus is moved off the box, so the later hasFocus check shows that the command itself put
    // focus back there.
    p.window->ui.keywordList->setFocus();

    if (enter)
        QTest::keyClick(p.window->ui.searchBox, Qt::Key_Return);
    else
        QTest::mouseClick(p.window->ui.searchButton, Qt::LeftButton);

    // Expected keys are expanded the same way as the records, so the address key compares equal.
    QStringList expectedList;
    for (const QString& key : list)
        expectedList.append(p.expand(key));
    QCOMPARE(p.listed(), expectedList);
    QCOMPARE(p.desktop.messageTexts(), messages);
    p.verifyMessageStyle();
    // Any message must leave focus in the search box.
    if (!messages.isEmpty())
        QVERIFY(p.window->ui.searchBox->hasFocus());
    // Retried because the home pane loads asynchronously. Markers contain no kServer, so expanding
    // them changes nothing.
    QTRY_VERIFY_WITH_TIMEOUT(homePaneShows(p.homePane(), p.expand(homePane)), kWebTimeoutMs);
    QCOMPARE(p.homeInFront(), homeToFront);
    // Exactly one of the two windows is expected to be shown.
    QCOMPARE(p.webSearchShown(), !homeToFront);
    QCOMPARE(p.window->browsers.webSearch() != earlier, newWebSearch);
    if (newWebSearch)
        QCOMPARE(p.window->browsers.webSearch()->pendingQuery(),
                 typed.trimmed().isEmpty() ? "" : typed);
    // Compared unexpanded, since none of this table's currentLink values holds kServer.
    QCOMPARE(p.homeAddresses.last(), currentLink);
}

void LookupCommandsTest::displayAndDoubleClick_data()
{
    // Columns in fetch order: Display button or double click, option, typed text, list before,
    // selected row, then the box text, messages, home pane, new web search and last address handed
    // over.
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("listBefore"); // see Program::setList
    QTest::addColumn<int>("selected");       // row of the list, or -1
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QStringList>("messages");
    // A path on the server (the unchanged maker's site among them), or a page marker.
    QTest::addColumn<QString>("homePane");
    QTest::addColumn<bool>("newWebSearch");
    QTest::addColumn<QString>("currentLink");

    // A path, not an address: the test turns paths into the server's address itself and uses page
    // markers as they are.
    const QString maker = "/maker";
    const QString all = "all";

    // With the web-search option, Display opens a new web search and leaves the box and home pane
    // unchanged.
    QTest::newRow("display, Google: a new web search, no lookup")
        << false << "Google"
        << "" << all << 0 << "" << QStringList{} << maker << true << "";
    // A double click shows the entry even with the web-search option chosen, and it opens no web
    // search.
    QTest::newRow("double click, Google: the entry")
        << true << "Google"
        << "tar" << all << 2 << "Tarot Cards" << QStringList{} << "/entry/cards" << false
        << kServer + "/entry/cards";
    // The record's path holds a space; the pane must still reach it, and the address handed over
    // keeps the space as written.
    QTest::newRow("display: a link with a space still loads")
        << false << "Exact"
        << "spaced" << all << 8 << "Spaced" << QStringList{} << "/entry/with space" << false
        << kServer + "/entry/with space";
    // The list holds only record 2 ("Tarot Cards"), and row 0 is selected. The empty box still
    // wins: every keyword is listed and a term is asked for.
    QTest::newRow("display, empty box: all keywords and a question")
        << false << "Exact"
        << ""
        << "2" << 0 << "" << QStringList{kEmptyTerm} << maker << false << "";
    // Each of two keys equal but for letter case shows its own record's page.
    QTest::newRow("double click, empty box: the selected row's own entry")
        << true << "Exact"
        << "" << all << 1 << "tarot" << QStringList{} << "/entry/tarot-lower" << false
        << kServer + "/entry/tarot-lower";
    QTest::newRow("double click, the first of a case pair: its own entry")
        << true << "Exact"
        << "x" << all << 0 << "Tarot" << QStringList{} << "/entry/tarot-upper" << false
        << kServer + "/entry/tarot-upper";
    // "tar" is typed, but the selected row 2 puts "Tarot Cards" in the box and shows its entry.
    QTest::newRow("display: the selection decides, not the typed text")
        << false << "Exact"
        << "tar" << all << 2 << "Tarot Cards" << QStringList{} << "/entry/cards" << false
        << kServer + "/entry/cards";
    QTest::newRow("display: the second of a case pair, its own entry")
        << false << "WildCard"
        << "x" << all << 1 << "tarot" << QStringList{} << "/entry/tarot-lower" << false
        << kServer + "/entry/tarot-lower";
    // With nothing selected the box's text decides: any case, the first record wins.
    QTest::newRow("display, nothing selected: the first record of the term")
        << false << "Exact"
        << "TAROT" << all << -1 << "TAROT" << QStringList{} << "/entry/tarot-upper" << false
        << kServer + "/entry/tarot-upper";
    // "   " is not taken as empty: the selected row 0 decides, and its key "Tarot" goes into the
    // box.
    QTest::newRow("display, blanks: not taken for empty")
        << false << "Exact"
        << "   " << all << 0 << "Tarot" << QStringList{} << "/entry/tarot-upper" << false
        << kServer + "/entry/tarot-upper";
    // The list alone decides: an empty list is "not found" even when a record of
    // the term exists (its address is handed over for a home window made anew, unused).
    QTest::newRow("display, empty list")
        << false << "Exact"
        << "tarot"
        << "none" << -1 << "tarot" << QStringList{kNotFound} << kSuggestionsPage << false
        << kServer + "/entry/tarot-upper";
    QTest::newRow("double click, empty list")
        << true << "Exact"
        << "tarot"
        << "none" << -1 << "tarot" << QStringList{kNotFound} << kSuggestionsPage << false
        << kServer + "/entry/tarot-upper";
    // List "0" holds only "Tarot", and nothing is selected. Display hands on the trimmed,
    // lower-cased "tarot x", and double click below hands on the trimmed "TaRoT X". The box keeps
    // the typed text in both cases.
    QTest::newRow("display, no record of the term: term kept lower-cased")
        << false << "Exact"
        << "  TaRoT X "
        << "0" << -1 << "  TaRoT X " << QStringList{kNotFound} << kSuggestionsPage << false
        << "tarot x";
    QTest::newRow("double click, no record of the term: term kept as typed")
        << true << "Exact"
        << "  TaRoT X "
        << "0" << -1 << "  TaRoT X " << QStringList{kNotFound} << kSuggestionsPage << false
        << "TaRoT X";
    // A listed keyword is found by its own text, blanks around it and all.
    QTest::newRow("display, keyword with a trailing blank")
        << false << "Exact"
        << "x" << all << 5 << "Padded " << QStringList{} << "/entry/padded" << false
        << kServer + "/entry/padded";
    QTest::newRow("double click, keyword with leading blanks")
        << true << "Exact"
        << "x" << all << 7 << "  Leading" << QStringList{} << "/entry/leading" << false
        << kServer + "/entry/leading";
    // A listed keyword without an address has a page that says so, not a message.
    QTest::newRow("display, record without a link")
        << false << "Exact"
        << "x" << all << 4 << "Nowhere" << QStringList{} << kNoPageYetPage << false << "nowhere";
    QTest::newRow("double click, record with an empty link")
        << true << "Exact"
        << "x" << all << 9 << "Blank" << QStringList{} << kNoPageYetPage << false << "";
    // The pane keeps the maker's page for script and data links, yet the raw link is still what
    // gets handed over, as currentLink shows.
    QTest::newRow("display, a script link is not run")
        << false << "Exact"
        << "x" << all << 3 << "Evil" << QStringList{} << maker << false
        << "javascript:document.title='run'";
    QTest::newRow("double click, a data link is not loaded")
        << true << "Exact"
        << "x" << all << 6 << "Datum" << QStringList{} << maker << false
        << "data:text/html,<title>run</title>";
}

void LookupCommandsTest::displayAndDoubleClick()
{
    QFETCH(bool, doubleClick);
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(QString, listBefore);
    QFETCH(int, selected);
    QFETCH(QString, boxAfter);
    QFETCH(QStringList, messages);
    QFETCH(QString, homePane);
    QFETCH(bool, newWebSearch);
    QFETCH(QString, currentLink);

    Program p(kDisplayRecords);
    QVERIFY(QTest::qWaitForWindowActive(&p.window->mainWindow));
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /maker", kWebTimeoutMs);

    QTest::mouseClick(p.option(mode), Qt::LeftButton);
    // Here the web-search window is opened before the text is typed.
    p.window->browsers.openWebSearch("earlier");
    WebSearchWindow* earlier = p.window->browsers.webSearch();
    QTest::keyClicks(p.window->ui.searchBox, typed);
    // The list and its selection as the user left them; selecting does not touch
    // the box.
    p.setList(listBefore);
    // A negative row skips this, so no current index is set here.
    if (selected >= 0)
        p.window->ui.keywordList->setCurrentIndex(p.window->ui.keywordListModel->index(selected));
    // Snapshot of the list just before the command; it must be unchanged afterwards unless a term
    // was asked for.
    const QStringList listBeforeCommand = p.listed();
    p.window->ui.keywordList->setFocus();

    if (doubleClick)
        p.doubleClickList(selected);
    else
        QTest::mouseClick(p.window->ui.displayButton, Qt::LeftButton);

    QCOMPARE(p.window->ui.searchBox->text(), boxAfter);
    QCOMPARE(p.desktop.messageTexts(), messages);
    p.verifyMessageStyle();
    if (!messages.isEmpty())
        QVERIFY(p.window->ui.searchBox->hasFocus());
    // Only the empty-term question changes the list, which must then hold all ten keys in record
    // order. Splitting at commas keeps "Padded " and "  Leading" with their blanks, and expand
    // finds nothing to replace.
    if (messages == QStringList{kEmptyTerm})
        QCOMPARE(
            p.listed(),
            p.expand("Tarot,tarot,Tarot Cards,Evil,Nowhere,Padded ,Datum,  Leading,Spaced,Blank")
                .split(','));
    else
        QCOMPARE(p.listed(), listBeforeCommand);
    // Markers are compared as they are; paths are turned into the server's address.
    const bool localPage = homePane.startsWith("<page: ");
    QTRY_VERIFY_WITH_TIMEOUT(
        homePaneShows(p.homePane(), localPage ? homePane : p.server.address(homePane)),
        kWebTimeoutMs);
    // currentLink is expanded, since the display rows hold kServer.
    QCOMPARE(p.homeAddresses.last(), p.expand(currentLink));
    QCOMPARE(p.window->browsers.webSearch() != earlier, newWebSearch);

    // Every lookup but a question for the term ends with the home window in front.
    const bool shown = messages != QStringList{kEmptyTerm} && !newWebSearch;
    QCOMPARE(p.homeInFront(), shown);
    QCOMPARE(p.webSearchShown(), !shown);
    // The no-page-yet page must name the box's text in curly quotes and offer a web search for it.
    if (homePane == kNoPageYetPage) {
        const QString text = paneText(p.homePane());
        QVERIFY2(
            text.contains("\u201C" + boxAfter + "\u201D: this dictionary has no page for it yet."),
            qPrintable(text));
        QVERIFY2(text.contains("Search the web for \u201C" + boxAfter + "\u201D"),
                 qPrintable(text));
    } else if (homePane == "/maker")
        QCOMPARE(p.homePane().title(), "Page /maker");
    else if (!localPage)
        QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(),
                                  "Page " + QUrl(homePane).path(QUrl::FullyEncoded), kWebTimeoutMs);
}

void LookupCommandsTest::mainToolbarWorksOnTheHomePane()
{
    Program p(kDisplayRecords);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /maker", kWebTimeoutMs);
    // Row 2 of kDisplayRecords is "Tarot Cards", whose entry is /entry/cards. After this the home
    // pane's history holds the maker's page and then the cards page.
    p.clickRow(2);
    QTest::mouseClick(p.window->ui.displayButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /entry/cards", kWebTimeoutMs);

    // With the web-search window in front, Back still works on the home pane.
    QTest::mouseClick(p.window->ui.webSearchOption, Qt::LeftButton);
    // With the web-search option chosen, Display puts the web-search window in front of the home
    // window.
    QTest::mouseClick(p.window->ui.displayButton, Qt::LeftButton);
    QVERIFY(p.webSearchShown());
    QVERIFY(!p.homeInFront());
    QWebEngineView& searchPane = paneOf(*p.window->browsers.webSearch());
    QTRY_COMPARE_WITH_TIMEOUT(searchPane.url().path(), "/custom", kWebTimeoutMs);
    // Kept to show later that Back and Forward leave the web-search pane where it was.
    const QString results = searchPane.url().toString();

    // Toolbar actions are found by object name. Back moves the home pane back to the maker's page
    // even though the web-search window is in front.
    p.window->ui.browserToolbar->findChild<QAction*>("Back")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().url().toString(), p.server.address("/maker"),
                              kWebTimeoutMs);
    p.window->ui.browserToolbar->findChild<QAction*>("Forward")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().url().toString(), p.server.address("/entry/cards"),
                              kWebTimeoutMs);
    QCOMPARE(searchPane.url().toString(), results);

    // Home returns the home pane to the maker's page.
    p.window->ui.browserToolbar->findChild<QAction*>("Home")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().url().toString(), p.server.address("/maker"),
                              kWebTimeoutMs);
}

void LookupCommandsTest::closedHomeWindowComesBackShown_data()
{
    QTest::addColumn<QString>("command");
    // The path compared after the home window has been closed and re-created.
    QTest::addColumn<QString>("homePane"); // the re-created pane's address
    // The Search button hands the pane the term, which is no address: the re-created
    // window keeps the maker's site.
    QTest::newRow("Search button with matches") << "search"
                                                << "/maker";
    QTest::newRow("toolbar Home") << "Home"
                                  << "/maker";
    // The toolbar's Search action brings the re-created window up at the server's root path.
    QTest::newRow("toolbar Search") << "Search"
                                    << "/";
}

void LookupCommandsTest::closedHomeWindowComesBackShown()
{
    QFETCH(QString, command);
    QFETCH(QString, homePane);
    Program p(kSearchRecords);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /maker", kWebTimeoutMs);
    // QPointer turns null once the frame is deleted, so QTRY_VERIFY(!closed) waits until closing
    // has destroyed the frame, not only hidden it.
    QPointer<QWidget> closed = p.homeFrame();
    closed->close();
    QTRY_VERIFY(!closed);

    // Each command must create the home window anew, since the old frame is gone.
    if (command == "search") {
        QTest::keyClicks(p.window->ui.searchBox, "Tarot");
        QTest::mouseClick(p.window->ui.searchButton, Qt::LeftButton);
    } else {
        p.window->ui.browserToolbar->findChild<QAction*>(command)->trigger();
    }
    // homeFrame is read anew here; the frame must exist and be visible.
    QTRY_VERIFY(p.homeFrame()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().url().toString(), p.server.address(homePane),
                              kWebTimeoutMs);
}

void LookupCommandsTest::dictionaryGoneAtACommandFindsNothing_data()
{
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("dictionary"); // what the file has become
    QTest::newRow("Enter, emptied") << true << "empty";
    QTest::newRow("Enter, unreadable") << true << "unreadable";
    QTest::newRow("Search button, unreadable") << false << "unreadable";
}

void LookupCommandsTest::dictionaryGoneAtACommandFindsNothing()
{
    QFETCH(bool, enter);
    QFETCH(QString, dictionary);
    Program p(kSearchRecords);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /maker", kWebTimeoutMs);
    // Lists records 0 and 3, "Tarot" and "tarot". An empty list afterwards shows that the command
    // read the changed file and did not reuse this list.
    p.setList("0,3");

    // The file is replaced while the window is running, after the dictionary was first loaded.
    const QString path = p.window->dictionary.path();
    QVERIFY(QFile::remove(path));
    if (dictionary == "empty") {
        // An empty dictionary is written in the same temporary directory as "empty.dll" and
        // renamed onto the old path.
        QVERIFY(QFile::rename(makeDictionary(p.dir, std::vector<DictionaryEntry>{}, "empty.dll"),
                              path));
    } else {
        // garbage is destroyed at the end of this block, which closes the file before the command
        // runs.
        QFile garbage(path);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // Overwrites the dictionary's path with 8192 'x' bytes.
        garbage.write(QByteArray(8192, 'x'));
    }

    QTest::keyClicks(p.window->ui.searchBox, "tarot");
    if (enter)
        QTest::keyClick(p.window->ui.searchBox, Qt::Key_Return);
    else
        QTest::mouseClick(p.window->ui.searchButton, Qt::LeftButton);

    // Both kinds of file end the same way: nothing listed, the not-found message, and a
    // suggestions page that offers nothing.
    QCOMPARE(p.listed(), QStringList());
    QCOMPARE(p.desktop.messageTexts(), QStringList{kNotFound});
    // The suggestions come from the file as it is now, not from the list before.
    QTRY_VERIFY_WITH_TIMEOUT(homePaneShows(p.homePane(), kSuggestionsPage), kWebTimeoutMs);
    QVERIFY(paneText(p.homePane()).contains("No keyword in the dictionary is similar to it."));
}

void LookupCommandsTest::suggestionsAfterNotFound_data()
{
    QTest::addColumn<QString>("command"); // "button", "enter" or "display"
    QTest::addColumn<QString>("mode");
    // Columns in fetch order: command, option, typed text, list before, the term as the page names
    // it, the offered lines, and what choosing the first offered keyword brings.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("listBefore"); // see Program::setList
    QTest::addColumn<QString>("term");       // as the page names it
    // The page's lines between its heading and the web search.
    QTest::addColumn<QStringList>("offered");
    // After choosing the first keyword offered (as the dictionary holds it, the
    // first of the list it brings): the list and the entry shown.
    QTest::addColumn<QStringList>("chosenList");
    QTest::addColumn<QString>("chosenEntry");

    const QString none = "No keyword in the dictionary is similar to it.";
    // Heading of the similar-keywords section. In the "*Tarrot*" row, "Tarot" is one letter off
    // "Tarrot" and "Taro" is two, which fixes their order.
    const QString similar = "Similar keywords";
    // Two keys that fold alike are offered once, the first in record order.
    QTest::newRow("Search button, Exact: swapped letters")
        << "button"
        << "Exact"
        << " Pentagarm "
        << "all"
        << "Pentagarm" << QStringList{similar, "Pentagram"} << QStringList{"Pentagram", "pentagram"}
        << "/entry/pentagram";
    // Ranked by distance; the pattern without its asterisks is the term.
    QTest::newRow("Enter, WildCard: pattern without asterisks")
        << "enter"
        << "WildCard"
        << "*Tarrot*"
        << "all"
        << "Tarrot" << QStringList{similar, "Tarot", "Taro"} << QStringList{"Tarot"}
        << "/entry/tarot";
    // A key with blanks before it is listed and shown by its own text.
    QTest::newRow("Display, empty list") << "display"
                                         << "Exact"
                                         << " leadin "
                                         << "none"
                                         << "leadin" << QStringList{similar, "Leading"}
                                         << QStringList{"  Leading"} << "/entry/leading";
    // What Enter listed for the term is offered first; a similar keyword among
    // them is not offered twice.
    QTest::newRow("Display, no record of the term")
        << "display"
        << "Exact"
        << "Pentacl"
        << "2"
        << "Pentacl" << QStringList{"Keywords that begin with \u201CPentacl\u201D", "Pentacle"}
        << QStringList{"Pentacle"} << "/entry/pentacle";
    // "6,7" lists "Astral body" and "Astral plane". With no row selected, no record "astral"
    // exists, so the page offers those prefix matches first and then "Astrel" as similar. Choosing
    // the first lists only "Astral body".
    QTest::newRow("Display, nothing selected after a prefix list")
        << "display"
        << "Exact"
        << "astral"
        << "6,7"
        << "astral"
        << QStringList{"Keywords that begin with \u201Castral\u201D", "Astral body", "Astral plane",
                       similar, "Astrel"}
        << QStringList{"Astral body"} << "/entry/astral-body";
    // No key is close to "zz", so only the "none" line sits between the heading and the web-search
    // line. The empty chosenList ends the test after the web search.
    QTest::newRow("Search button, nothing similar")
        << "button"
        << "Exact"
        << "zz"
        << "all"
        << "zz" << QStringList{none} << QStringList{} << "";
}

void LookupCommandsTest::suggestionsAfterNotFound()
{
    QFETCH(QString, command);
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(QString, listBefore);
    QFETCH(QString, term);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, chosenList);
    QFETCH(QString, chosenEntry);

    // Positions for listBefore: 0 Pentagram, 1 pentagram, 2 Pentacle, 3 Tarot, 4 Taro, 5 "
    // Leading", 6 Astral body, 7 Astral plane, 8 Astrel.
    Program p(Records{
        {"Pentagram", "/entry/pentagram"},
        {"pentagram", "/entry/pentagram-2"},
        {"Pentacle", "/entry/pentacle"},
        {"Tarot", "/entry/tarot"},
        {"Taro", "/entry/taro"},
        {"  Leading", "/entry/leading"},
        {"Astral body", "/entry/astral-body"},
        {"Astral plane", "/entry/astral-plane"},
        {"Astrel", "/entry/astrel"},
    });
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /maker", kWebTimeoutMs);
    QTest::mouseClick(p.option(mode), Qt::LeftButton);
    QTest::keyClicks(p.window->ui.searchBox, typed);
    // A web-search window is in front beforehand, so the checks below show that the suggestions
    // page brings the home window forward.
    p.window->browsers.openWebSearch("earlier");
    p.setList(listBefore);

    if (command == "enter")
        QTest::keyClick(p.window->ui.searchBox, Qt::Key_Return);
    else
        QTest::mouseClick(command == "button" ? p.window->ui.searchButton
                                              : p.window->ui.displayButton,
                          Qt::LeftButton);

    // The message first, unchanged; then the page, in front.
    QCOMPARE(p.desktop.messageTexts(), QStringList{kNotFound});
    QVERIFY(p.homeInFront());
    QVERIFY(!p.webSearchShown());
    // Focus goes back to the box, as with the other messages.
    QVERIFY(p.window->ui.searchBox->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(homePaneShows(p.homePane(), kSuggestionsPage), kWebTimeoutMs);
    const QString quoted = "\u201C" + term + "\u201D";
    // Blank lines are skipped and each line is trimmed, leaving the heading, the offered lines,
    // then the web-search line. For example, the "zz" row gives three lines with the "none" text
    // in the middle.
    QStringList lines = paneText(p.homePane()).split('\n', Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    QCOMPARE(lines.value(0), quoted + " was not found in the dictionary");
    QCOMPARE(lines.last(), "Search the web for " + quoted);
    // mid(1, size - 2) drops the first and last lines, leaving only what lies between them.
    QCOMPARE(lines.mid(1, lines.size() - 2), offered);

    // The web search: a new window for the term, in front.
    WebSearchWindow* earlier = p.window->browsers.webSearch();
    followLink(p.homePane(), "Search the web for " + quoted);
    QTRY_VERIFY_WITH_TIMEOUT(p.window->browsers.webSearch() != earlier, kWebTimeoutMs);
    // The query is the term as the page names it, for example "Tarrot" without its asterisks.
    QCOMPARE(p.window->browsers.webSearch()->pendingQuery(), term);
    QVERIFY(p.webSearchShown());
    QVERIFY(!p.homeInFront());
    // Rows that offer no keyword stop here.
    if (chosenList.isEmpty())
        return;

    // The first keyword offered, which heads the list it brings: into the box,
    // listed, its entry shown.
    const QString chosen = chosenList.first();
    followLink(p.homePane(), chosen);
    // Following the keyword puts exactly its text in the box.
    QTRY_COMPARE_WITH_TIMEOUT(p.window->ui.searchBox->text(), chosen, kWebTimeoutMs);
    QCOMPARE(p.listed(), chosenList);
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page " + chosenEntry, kWebTimeoutMs);
    QVERIFY(p.homeInFront());
    QVERIFY(!p.webSearchShown());
    // Still only the one earlier message, so choosing a keyword shows none of its own.
    QCOMPARE(p.desktop.messageTexts(), QStringList{kNotFound});
}

// An HTTP error is the server's answer, with its own page: it stays in view.
void LookupCommandsTest::httpErrorPageIsShownAsSent()
{
    // One record, row 0, whose path the server answers with a 404 and a page of its own.
    Program p(Records{{"Missing", "/missing"}});
    p.server.setErrorPage("/missing", 404,
                          "<html><head><title>Server's own 404</title></head>"
                          "<body><p>No such entry here.</p></body></html>");
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /maker", kWebTimeoutMs);
    // The spy is attached before the click, so the load that ends on the error page cannot be
    // missed.
    QSignalSpy finished(&p.homePane(), &QWebEngineView::loadFinished);
    p.clickRow(0);
    QTest::mouseClick(p.window->ui.displayButton, Qt::LeftButton);

    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), kWebTimeoutMs);
    // Whatever the engine does after the load ends has had its turn.
    QTest::qWait(300);
    // The pane keeps the error's address and shows the server's own title and text, and no message
    // is shown.
    QCOMPARE(p.homePane().url().toString(), p.server.address("/missing"));
    QCOMPARE(p.homePane().title(), "Server's own 404");
    QVERIFY(paneText(p.homePane()).contains("No such entry here."));
    QCOMPARE(p.desktop.messageTexts(), QStringList());
}

void LookupCommandsTest::entryWhoseServerIsDownNamesItsKeyword()
{
    // Held, not only free a moment ago: under a full suite another test's server
    // could take a closed port and answer there.
    const RefusingPort refusing;
    // An address on the held port, which refuses connections for as long as refusing lives, that
    // is, to the end of the test.
    const QString dead = refusing.address("/dead.html");
    // The dead address does not begin with "/", so Program keeps it as given. Row 1 is the
    // lower-case "tarot".
    Program p(Records{{"Tarot", "/entry/tarot"}, {"tarot", dead}});
    QTRY_COMPARE_WITH_TIMEOUT(p.homePane().title(), "Page /maker", kWebTimeoutMs);
    // Wholly loaded, not just titled: this test reads the failure page; an entry
    // asked for while a page still loads is the browser windows test's.
    QTRY_VERIFY_WITH_TIMEOUT(!p.homePane().page()->isLoading(), kWebTimeoutMs);
    // Selects "tarot", whose page cannot load.
    p.clickRow(1);
    QTest::mouseClick(p.window->ui.displayButton, Qt::LeftButton);

    // The program's own failure page replaces the entry.
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(p.homePane(), "Page not loaded"), kWebTimeoutMs);
    // The first line names the keyword as its record spells it, the second gives the address, and
    // three actions follow.
    const QStringList lines = paneText(p.homePane()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), "The page of \u201Ctarot\u201D could not be loaded");
    QCOMPARE(lines.value(1), "Its address: " + dead);
    QCOMPARE(lines.mid(2), (QStringList{"Try Again", "Open in Default Browser",
                                        "Search the Web for \u201Ctarot\u201D"}));
    // The failure is reported on the page, and no message box is shown.
    QCOMPARE(p.desktop.messageTexts(), QStringList());
}

LEXIVANE_WEBENGINE_TEST_MAIN(LookupCommandsTest)
#include "tst_lookup_commands.moc"
