#include "BrowserFixture.h"
#include "RefusingPort.h"
#include "WebEngineTestMain.h"
#include "support/Controls.h"
#include "ui/browser/BrowserTexts.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/HomeWindow.h"
#include "ui/browser/PanePage.h"
#include "ui/browser/SearchPage.h"
#include "ui/browser/WebSearchWindow.h"
#include "ui/widgets/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWebEngineView>
#include <memory>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// The main window's sizes the child windows are laid out from, in twips.
const HostDimensions kHost{15360, 10200, 2925, 645, 525, 540};

// Members are built in declaration order after the WebContext base, so browsers, declared last,
// gets an area, settings and shown that already exist, and is destroyed first; it must stay below
// them.
struct Windows : WebContext
{
    // The body runs only after every member, browsers included, is built, so the area gets its
    // 1000 by 700 pixels and is shown after BrowserWindows already holds it.
    explicit Windows(bool online) : WebContext(online)
    {
        area.resize(1000, 700);
        area.show();
    }
    QMdiArea area;
    Settings settings;
    EntryOnScreen shown;
    // The host sizes are asked for through this function and always come back as kHost, so child
    // window sizes in the tests can be worked out from those twips.
    BrowserWindows browsers{area, context, settings, shown, online, [] {
                                return kHost;
                            }};
};

// Returns the address history's items from top to bottom; the checks below expect the latest shown
// address at the top.
QStringList history(const WebSearchWindow& window)
{
    QStringList entries;
    const auto* box = controlNamed<QComboBox>(window, "addressHistory");
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemText(i));
    return entries;
}

QComboBox* addressHistoryOf(const WebSearchWindow& window)
{
    return controlNamed<QComboBox>(window, "addressHistory");
}

QLabel* offlineNoticeOf(const BrowserChildWindow& window)
{
    return controlNamed<QLabel>(window, "offlineNotice");
}

QStringList fieldNames(const QList<std::pair<QString, QString>>& fields)
{
    QStringList names;
    for (const auto& field : fields)
        names.append(field.first);
    return names;
}

QAction* toolbarButton(const WebSearchWindow& window, const QString& key)
{
    // Toolbar actions are found by object name among the toolbar's children, so a key such as
    // "Back" must match an action's name.
    return controlNamed<QToolBar>(window, "paneToolbar")->findChild<QAction*>(key);
}

int openWebSearchWindows(const QMdiArea& area)
{
    int open = 0;
    // Only sub-windows whose widget is a web-search window are counted; the comparison adds 1 or
    // 0.
    for (QMdiSubWindow* sub : area.subWindowList())
        open += qobject_cast<WebSearchWindow*>(sub->widget()) != nullptr;
    return open;
}

} // namespace

class BrowserWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchSendsTheQueryAsTyped_data();
    void searchSendsTheQueryAsTyped();
    void searchPageIsWrittenWithItsExactText();
    void historyListsEachShownAddressOnce();
    void searchWindowToolbarAndHistoryWorkOnItsOwnPane();
    void homeLoadOpensCurrentLink_data();
    void homeLoadOpensCurrentLink();
    void offlineWindowsShowTheNoticeAndRequestNothing();
    void everyWebSearchGetsANewWindow();
    void resizeNotificationRestoresTheRuleSize();
    void startPageWhenTheMakersHostDoesNotAnswer();
    void failedEntryPageOffersItsWays();
    void entryAskedAsTheFirstPageIsTitledIsLoaded();
    void failurePagesNameWhatFailed_data();
    void failurePagesNameWhatFailed();
    void localPageReadsNoOtherFileOrAddress();
    void pageCommandsRunByTheNameTheirOwnerRegistered();
    void commandLinksRunOnlyOnTheProgramsOwnPages_data();
    void commandLinksRunOnlyOnTheProgramsOwnPages();
};

// Every row but the last two must reach the engine as typed: characters special to URLs, forms,
// HTML and scripts, and letters outside ASCII, all go through untouched.
void BrowserWindowsTest::searchSendsTheQueryAsTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("query");

    QTest::newRow("plain word") << "tarot"
                                << "tarot";
    QTest::newRow("blanks around") << "  tarot cards "
                                   << "  tarot cards ";
    QTest::newRow("ampersand and equals") << "sun & moon=one"
                                          << "sun & moon=one";
    QTest::newRow("quotes") << "\"Crowley's\" book"
                            << "\"Crowley's\" book";
    QTest::newRow("backslash") << "C:\\tarot\\n\\"
                               << "C:\\tarot\\n\\";
    QTest::newRow("script end") << "</script><script>document.title='x'</script>"
                                << "</script><script>document.title='x'</script>";
    QTest::newRow("markup") << "<b>a</b> <!-- c"
                            << "<b>a</b> <!-- c";
    QTest::newRow("non-ASCII") << u8"Ænigma δαίμων 符 \U0001F52E"
                               << u8"Ænigma δαίμων 符 \U0001F52E";
    QTest::newRow("plus and percent") << "a+b %41"
                                      << "a+b %41";
    // Only a box of blanks, or an empty one, sends an empty query.
    QTest::newRow("only blanks") << "   "
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void BrowserWindowsTest::searchSendsTheQueryAsTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, query);
    // Online, so the search window's pane really loads its page and sends the form to the loopback
    // server.
    Windows w(true);

    w.browsers.openWebSearch(box);
    WebSearchWindow* window = w.browsers.webSearch();
    QVERIFY(window);
    // The query the window keeps is the one after the blank rule, before any request is made.
    QCOMPARE(window->pendingQuery(), query);
    // Exactly one request to /custom within the timeout: the search page's form was sent once.
    QTRY_COMPARE_WITH_TIMEOUT(w.server.requestsFor("/custom").size(), 1, kWebTimeoutMs);

    const auto fields =
        LoopbackWebServer::formFields(w.server.requestsFor("/custom").first().rawQuery);
    // The form's fields must reach the server in this order, the query first.
    QCOMPARE(fieldNames(fields),
             QStringList({"q", "sa", "client", "forid", "ie", "oe", "cof", "hl"}));
    // The query field must come back equal to the typed text, so characters such as &, =, + and %
    // survive the form encoding.
    QCOMPARE(fields[0].second, query);
    QCOMPARE(fields[1].second, "Search");
    // The remaining fields are the search page's fixed hidden values and must arrive unchanged.
    QCOMPARE(fields[2].second, "pub-1234567890123456");
    QCOMPARE(fields[3].second, "1");
    QCOMPARE(fields[4].second, "ISO-8859-1");
    QCOMPARE(fields[5].second, "ISO-8859-1");
    QCOMPARE(fields[6].second,
             "GALT:#008000;GL:1;DIV:#336699;VLC:663399;AH:center;BGC:FFFFFF;LBGC:336699;"
             "ALC:0000FF;LC:0000FF;T:000000;GFNT:0000FF;GIMP:0000FF;FORID:1;");
    QCOMPARE(fields[7].second, "en");

    // The result page replaced the search page: its title is the caption.
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), "Page /custom", kWebTimeoutMs);
    // The pane now shows the result address itself, not the written search page.
    QVERIFY(paneOf(*window).url().path() == "/custom");
}

void BrowserWindowsTest::searchPageIsWrittenWithItsExactText()
{
    Windows w(true);
    w.browsers.openWebSearch("tarot");
    const QString page = searchPageText(w.context.endpoints, SearchPageCopy::WebSearch);
    // Counting the line feeds and then the CR LF pairs shows every line feed belongs to a pair.
    const qsizetype lineEnds = page.count(u'\n');
    // More than ten lines keeps the pair check from passing on a near-empty page.
    QVERIFY(lineEnds > 10);
    QCOMPARE(page.count(QStringLiteral("\r\n")), lineEnds);
    // What the window writes into its pane is the page to the character, CR LF
    // pairs included; a text box would have dropped every CR.
    QCOMPARE(w.browsers.webSearch()->searchPage(), page);
    // The home window writes the Home copy of the same page, built from the same endpoints.
    QCOMPARE(w.browsers.home().searchPage(),
             searchPageText(w.context.endpoints, SearchPageCopy::Home));
}

void BrowserWindowsTest::historyListsEachShownAddressOnce()
{
    Windows w(true);
    w.browsers.openWebSearch("tarot");
    WebSearchWindow* window = w.browsers.webSearch();
    // The first history entry is the results page, added only once it has been shown.
    QTRY_COMPARE_WITH_TIMEOUT(history(*window).size(), 1, kWebTimeoutMs);
    const QString results = history(*window).first();
    // startsWith because the results address carries more fields after the query and sa.
    QVERIFY(results.startsWith(w.server.address("/custom?q=tarot&sa=Search")));

    const QString first = w.server.address("/first");
    const QString second = w.server.address("/second");
    // First is shown twice, with second in between, to see a repeated address move to the top
    // rather than be listed again.
    for (const QString& address : {first, second, first}) {
        QVERIFY(openInPane(paneOf(*window), address));
        // Each newly shown address becomes the top item and the current one.
        QTRY_COMPARE_WITH_TIMEOUT(addressHistoryOf(*window)->itemText(0), address, kWebTimeoutMs);
        QCOMPARE(addressHistoryOf(*window)->currentIndex(), 0);
    }
    // Newest first, and first listed once: the later visit took the place of the earlier one, and
    // the results page stays at the bottom.
    QCOMPARE(history(*window), QStringList({first, second, results}));
    // The window's caption follows the page last shown, not the search.
    QCOMPARE(window->windowTitle(), "Page /first");
    // Later documents never fill in and send the search page again.
    QCOMPARE(w.server.requestsFor("/custom").size(), 1);
}

void BrowserWindowsTest::searchWindowToolbarAndHistoryWorkOnItsOwnPane()
{
    Windows w(true);
    HomeWindow& home = w.browsers.home();
    // Waiting for the home window's request to the maker's site lets its pane load first, so a
    // later change of its address would show.
    QTRY_COMPARE_WITH_TIMEOUT(w.server.requestsFor("/maker").size(), 1, kWebTimeoutMs);
    w.browsers.openWebSearch("tarot");
    WebSearchWindow* window = w.browsers.webSearch();
    QTRY_COMPARE_WITH_TIMEOUT(history(*window).size(), 1, kWebTimeoutMs);
    const QString first = w.server.address("/first");
    const QString second = w.server.address("/second");
    for (const QString& address : {first, second}) {
        openInPane(paneOf(*window), address);
        QTRY_COMPARE_WITH_TIMEOUT(addressHistoryOf(*window)->itemText(0), address, kWebTimeoutMs);
    }

    // Back acts on the search window's own pane: from second it returns to first.
    toolbarButton(*window, "Back")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(paneOf(*window).url().toString(), first, kWebTimeoutMs);
    // The home pane stays on the maker's site, so the toolbar reached no other window.
    QCOMPARE(paneOf(home).url().toString(), w.context.endpoints.makerSite);

    // Choosing the next entry of the history (the second page) opens it again.
    QTRY_COMPARE_WITH_TIMEOUT(addressHistoryOf(*window)->itemText(0), first, kWebTimeoutMs);
    // The combo box needs the focus for the key to reach it; Down moves the current item from 0 to
    // 1, which after Back holds second.
    addressHistoryOf(*window)->setFocus();
    QTest::keyClick(addressHistoryOf(*window), Qt::Key_Down);
    QTRY_COMPARE_WITH_TIMEOUT(paneOf(*window).url().toString(), second, kWebTimeoutMs);
    QCOMPARE(paneOf(home).url().toString(), w.context.endpoints.makerSite);
}

void BrowserWindowsTest::homeLoadOpensCurrentLink_data()
{
    // Paths such as "/entry/7" are made into loopback server addresses before the window is asked
    // for them; other texts go as written.
    QTest::addColumn<QString>("currentLink"); // "/..." is a path on the loopback server
    QTest::addColumn<QString>("requested");

    // An empty link falls back to the maker's site, which the context points at the server's
    // /maker.
    QTest::newRow("empty: the maker's site") << ""
                                             << "/maker";
    QTest::newRow("an entry's address") << "/entry/7"
                                        << "/entry/7";
    // A text the pane does not load leaves the pane with no address at all, rather than sending it
    // elsewhere.
    QTest::newRow("a search term is not loaded") << "tarot"
                                                 << "";
    QTest::newRow("a script link is not run") << "javascript:document.title='x'"
                                              << "";
}

void BrowserWindowsTest::homeLoadOpensCurrentLink()
{
    QFETCH(QString, currentLink);
    QFETCH(QString, requested);
    Windows w(true);
    HomeWindow& home =
        w.browsers.home(currentLink.startsWith('/') ? w.server.address(currentLink) : currentLink);
    // Online, the pane shows and the offline notice is hidden, even when nothing was loaded.
    QVERIFY(paneOf(home).isVisibleTo(&home));
    QVERIFY(!offlineNoticeOf(home)->isVisibleTo(&home));
    if (requested.isEmpty()) {
        QVERIFY(paneOf(home).url().isEmpty());
    } else {
        QCOMPARE(paneOf(home).url().toString(), w.server.address(requested));
        // The server's pages, as the expected titles here show, are titled "Page " plus their
        // path, so the title proves the page loaded.
        QTRY_COMPARE_WITH_TIMEOUT(paneOf(home).title(), "Page " + requested, kWebTimeoutMs);
    }
}

void BrowserWindowsTest::offlineWindowsShowTheNoticeAndRequestNothing()
{
    // Offline: the home window gets an address and is shown, and a web search is asked for, yet
    // nothing may load.
    Windows w(false);
    HomeWindow& home = w.browsers.home(w.server.address("/entry/1"));
    w.browsers.showHome();
    w.browsers.openWebSearch("tarot");
    WebSearchWindow* window = w.browsers.webSearch();

    // The pane is hidden in favour of the notice in both kinds of window, and both notices read
    // the same.
    QVERIFY(!paneOf(home).isVisibleTo(&home));
    QVERIFY(offlineNoticeOf(home)->isVisibleTo(&home));
    QCOMPARE(offlineNoticeOf(home)->text(),
             "You must be connected to the internet in order to use this software.");
    QVERIFY(!paneOf(*window).isVisibleTo(window));
    QVERIFY(offlineNoticeOf(*window)->isVisibleTo(window));
    QCOMPARE(offlineNoticeOf(*window)->text(), offlineNoticeOf(home)->text());
    // The search window's caption stays the program's fixed caption, since no page was shown.
    QCOMPARE(window->windowTitle(), "Lexivane v1.65");
    // Nothing was sent anywhere.
    QVERIFY(paneOf(home).url().isEmpty());
    QVERIFY(paneOf(*window).url().isEmpty());
    // The short wait gives any stray request time to reach the server before none is counted.
    QTest::qWait(200);
    QCOMPARE(w.server.requests.size(), 0);
}

void BrowserWindowsTest::everyWebSearchGetsANewWindow()
{
    // Offline keeps the test off the network; only the windows' making and closing is checked.
    Windows w(false);
    QSignalSpy created(&w.browsers, &BrowserWindows::webSearchWindowCreated);

    w.browsers.openWebSearch("tarot");
    QPointer<WebSearchWindow> first = w.browsers.webSearch();
    w.browsers.hideWebSearch();
    // The window's frame, its parent sub-window, is what hides.
    QVERIFY(!first->parentWidget()->isVisible());
    // A second search makes a new window rather than showing the hidden one again.
    w.browsers.openWebSearch("sigil");
    WebSearchWindow* second = w.browsers.webSearch();

    QVERIFY(second && second != first);
    QVERIFY(second->parentWidget()->isVisible());
    QCOMPARE(created.size(), 2);
    // The second emission carries the new window.
    QCOMPARE(created.at(1).at(0).value<WebSearchWindow*>(), second);
    // QTRY because the old window may only go away once the event loop runs; the QPointer turns
    // null when it is deleted.
    QTRY_VERIFY(first.isNull());
    // Only the new search window is left among the area's sub-windows.
    QCOMPARE(openWebSearchWindows(w.area), 1);
}

void BrowserWindowsTest::resizeNotificationRestoresTheRuleSize()
{
    Windows w(false);
    // Twips are turned into pixels at the area's vertical logical DPI, the same for widths and
    // heights here.
    const double dpi = w.area.logicalDpiY();
    const auto px = [dpi](int twips) {
        return twipsToPixels(twips, dpi);
    };

    w.browsers.showHome();
    HomeWindow& home = w.browsers.home();
    QWidget* homeFrame = home.parentWidget();
    // From kHost: the home frame is 15360 less 2925 less 250 twips wide and 10200 twips high.
    const QSize homeSize(px(15360 - 2925 - 250), px(10200));
    QCOMPARE(homeFrame->size(), homeSize);
    // The home pane fills its window's width.
    QCOMPARE(paneOf(home).width(), home.width());
    // The pane's height is the frame's 10200 twips less three of kHost's values and 750 more.
    QCOMPARE(paneOf(home).height(), px(10200 - 645 - 525 - 540 - 750));

    w.browsers.openWebSearch("tarot");
    WebSearchWindow* window = w.browsers.webSearch();
    QWidget* searchFrame = window->parentWidget();
    // The search frame starts 75 twips outside the area's corner on both axes and is 100 twips
    // taller than the host height.
    const QRect searchRect(px(-75), px(-75), px(15360 - 2925), px(10200 + 100));
    QCOMPARE(searchFrame->geometry(), searchRect);
    // Unlike the home pane, the search pane is 100 twips narrower than its window, and 650 rather
    // than 750 is taken off its height.
    QCOMPARE(paneOf(*window).width(), window->width() - px(100));
    QCOMPARE(paneOf(*window).height(), px(10200 - 645 - 525 - 540 - 650));

    // A size the user dragged to does not stay.
    homeFrame->resize(300, 200);
    searchFrame->resize(320, 240);
    // The rule sizes come back through the resize handling in the event loop, hence QTRY, and the
    // panes follow their windows again.
    QTRY_COMPARE(homeFrame->size(), homeSize);
    QTRY_COMPARE(searchFrame->size(), searchRect.size());
    QCOMPARE(paneOf(home).width(), home.width());
    QCOMPARE(paneOf(*window).width(), window->width() - px(100));
}

void BrowserWindowsTest::startPageWhenTheMakersHostDoesNotAnswer()
{
    Windows w(true);
    // The working address is kept for the start page's link before the maker's site is pointed at
    // a refused port.
    const QString workingSite = w.context.endpoints.makerSite;
    const RefusingPort refusing;
    w.context.endpoints.makerSite = refusing.address("/maker");
    // Captured by reference, so the facts function reports whatever count holds when it is called;
    // changing it later stands for an update of the dictionary.
    qsizetype keywords = 4321;
    w.browsers.setStartPageFacts([&] {
        return StartPageFacts{"Lexivane", "1.75", keywords, "/data/occult.dll", workingSite};
    });
    QWebEngineView& pane = *controlNamed<QWebEngineView>(w.browsers.home(), "homePane");
    // The maker's site refusing the load makes the home pane show the program's own start page,
    // titled "Lexivane".
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(pane, "Lexivane"), kWebTimeoutMs);
    const QString text = paneText(pane);
    // The start page shows the facts given, and the search help texts.
    for (const char* expected :
         {"Lexivane 1.75", "4321 keywords", "/data/occult.dll", "WildCard", "Ctrl+L",
          "Filter as You Type",
          "Pages Fill the Window: the pages take the whole room beside the search and follow "
          "the window as it is made larger or smaller"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
    // No message was shown to the user: the failure is answered by the page alone.
    QVERIFY(w.desktop.messageTexts().isEmpty());

    // After an update the page tells the dictionary's new count.
    const QUrl before = pane.url();
    keywords = 4330;
    w.browsers.showStartPageAgain();
    // The address must change as well as the text, so the old page is not taken for the new one.
    QVERIFY(waitUntil(
        [&] {
            return pane.url() != before && paneShowsText(pane, QStringLiteral("4330 keywords"), 0);
        },
        kWebTimeoutMs));

    // The link goes back to the maker's site.
    followLink(pane, "Try the maker's site again");
    // The link goes to the working site from the facts, not the refused one the context now holds.
    QTRY_COMPARE_WITH_TIMEOUT(pane.title(), "Page /maker", kWebTimeoutMs);

    // A command that brings the closed home window back with a term, which the pane
    // does not load, leaves it on the maker's site, and so on the start page.
    w.context.endpoints.makerSite = refusing.address("/maker");
    QPointer<HomeWindow> closed = &w.browsers.home();
    // Closing the frame removes the home window; the QPointer turning null shows it was deleted.
    closed->parentWidget()->close();
    QTRY_VERIFY(!closed);
    // A term is not loadable, so the window falls back to the maker's site, which refuses, and the
    // start page shows again.
    w.browsers.navigateHome("tarot");
    QWebEngineView& again = *controlNamed<QWebEngineView>(w.browsers.home(), "homePane");
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(again, "Lexivane"), kWebTimeoutMs);
}

void BrowserWindowsTest::failedEntryPageOffersItsWays()
{
    Windows w(true);
    QWebEngineView& pane = *controlNamed<QWebEngineView>(w.browsers.home(), "homePane");
    // The maker's page must have loaded before the entry is asked for.
    QTRY_COMPARE_WITH_TIMEOUT(pane.title(), "Page /maker", kWebTimeoutMs);

    // The keyword carries &, markup, letters outside Latin and quotes: the failure page must show
    // it as text, as written.
    const QString keyword = "Salt & <b>\u05e7\u05d1\u05dc\u05d4</b> \"x\"";
    const RefusingPort refusing;
    // The address carries & and angle brackets, and the page must show it as QUrl writes it.
    const QString address = refusing.address("/entry?a=1&b=<2>");
    w.browsers.home().openEntry(liveEntry(keyword, address), EntryOnScreen::Showing::Read);
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(pane, "Page not loaded"), kWebTimeoutMs);
    const QUrl failurePage = pane.url();
    const QString text = paneText(pane);
    QVERIFY2(text.contains(keyword), qPrintable(text));
    QVERIFY2(text.contains(QUrl(address).toString()), qPrintable(text));
    // The search link names the keyword between curly quotes.
    QVERIFY2(text.contains("Search the Web for \u201C" + keyword + "\u201D"), qPrintable(text));

    followLink(pane, "Open in Default Browser");
    // The desktop is asked to open the entry's address, once.
    QTRY_COMPARE_WITH_TIMEOUT(w.desktop.openedAddresses, QStringList{QUrl(address).toString()},
                              kWebTimeoutMs);

    // Trying again fails again here, and a new failure page takes its place.
    followLink(pane, "Try Again");
    // A new failure page has a new address, so the check cannot pass on the old one.
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(pane, "Page not loaded") && pane.url() != failurePage,
                             kWebTimeoutMs);

    followLink(pane, "Search the Web for \u201C" + keyword + "\u201D");
    QTRY_VERIFY_WITH_TIMEOUT(w.browsers.webSearch(), kWebTimeoutMs);
    // The search link opens a search window whose query is the keyword.
    QCOMPARE(w.browsers.webSearch()->pendingQuery(), keyword);
}

// The maker's page, the pane's first, has its title before the engine tells its
// load's end; the entry asked for that moment was stopped into and then left
// untold by the engine in about half the runs: the pane stayed on the maker's
// page. A few fresh windows make a miss of that unlikely.
void BrowserWindowsTest::entryAskedAsTheFirstPageIsTitledIsLoaded()
{
    const RefusingPort refusing;
    const QString address = refusing.address("/entry");
    // Six runs, each with fresh windows, since one run alone may miss the timing.
    for (int run = 0; run < 6; ++run) {
        Windows w(true);
        QWebEngineView& pane = paneOf(w.browsers.home());
        bool asked = false;
        connect(pane.page(), &QWebEnginePage::titleChanged, &pane, [&](const QString& title) {
            // std::exchange sets the flag and returns its old value, so only the first "Page
            // /maker" title asks for the entry, once per run.
            if (title != "Page /maker" || std::exchange(asked, true))
                return;
            w.browsers.home().openEntry(liveEntry("Tarot", address), EntryOnScreen::Showing::Read);
        });
        // The message names the run and the pane's address, to show which run stayed where.
        QTRY_VERIFY2_WITH_TIMEOUT(showsLocalPage(pane, "Page not loaded"),
                                  qPrintable(QString::number(run) + ": " + pane.url().toString()),
                                  kWebTimeoutMs);
        QVERIFY(paneText(pane).contains("The page of \u201CTarot\u201D could not be loaded"));
    }
}

void BrowserWindowsTest::failurePagesNameWhatFailed_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("links");

    // Pages other than entries and the web search share this heading and the two links.
    const QString notLoaded = "This page could not be loaded";
    const QStringList retry{"Try Again", "Open in Default Browser"};
    // The web search's failure offers a search inside the saved entries for its term in place of a
    // web search.
    QTest::newRow("the web search itself")
        << "web search"
        << "The web search for \u201Ctarot\u201D could not be loaded"
        << retry + QStringList{"Search Inside Saved Entries for \u201Ctarot\u201D"};
    QTest::newRow("entry") << "entry"
                           << "The page of \u201CTarot\u201D could not be loaded"
                           << retry + QStringList{"Search the Web for \u201CTarot\u201D"};
    // Asked for in the same turn of the event loop as a page before it, whose start
    // the engine has not told yet: the entry's own failure is still told.
    for (const char* before : {"a live page", "an own page", "a refused entry"})
        QTest::addRow("entry asked right after %s", before)
            << QString("entry after ") + QString(before).section(' ', 1)
            << "The page of \u201CTarot\u201D could not be loaded"
            << retry + QStringList{"Search the Web for \u201CTarot\u201D"};
    // Asked while the engine still loads the page before, whose start it told.
    QTest::newRow("entry asked while the page before loads")
        << "entry while loading"
        << "The page of \u201CTarot\u201D could not be loaded"
        << retry + QStringList{"Search the Web for \u201CTarot\u201D"};
    // A link followed from an entry is an ordinary page: it is named by its address, with no
    // keyword.
    QTest::newRow("link followed from an entry") << "link" << notLoaded << retry;
    QTest::newRow("toolbar Home") << "home" << notLoaded << retry;
    QTest::newRow("toolbar Search") << "search" << notLoaded << retry;
    QTest::newRow("web-search result") << "result" << notLoaded << retry;
    QTest::newRow("long address") << "long" << notLoaded << retry;
}

// What failed is named: an entry by its keyword, the web search by its term, any
// other page by its address; an entry offers a web search for its keyword, the web
// search a search inside the saved entries for its term.
void BrowserWindowsTest::failurePagesNameWhatFailed()
{
    QFETCH(QString, what);
    QFETCH(QString, heading);
    QFETCH(QStringList, links);

    Windows w(true);
    QWebEngineView* pane = &paneOf(w.browsers.home());
    // The maker's page must be titled before anything else is asked for.
    QTRY_COMPARE_WITH_TIMEOUT(pane->title(), "Page /maker", kWebTimeoutMs);
    // Wholly loaded, not just titled: a load started while the maker's is still
    // under way may be dropped by the engine without a word.
    QTRY_VERIFY_WITH_TIMEOUT(!pane->page()->isLoading(), kWebTimeoutMs);
    const RefusingPort refusing;
    // The default failing address; the branches below change it where the failure is reached
    // another way.
    QString address = refusing.address("/page");
    if (what.startsWith("entry")) {
        // QString(before).section(' ', 1) keeps every word after the first, so "a live page"
        // became the what "entry after live page" matched here.
        if (what == "entry after live page")
            w.browsers.home().openEntry(liveEntry("Runes", w.server.address("/runes")),
                                        EntryOnScreen::Showing::Read);
        else if (what == "entry after own page")
            w.browsers.showLocalPageInHome("<html><head><title>Own</title></head></html>");
        else if (what == "entry after refused entry")
            w.browsers.home().openEntry(liveEntry("Runes", refusing.address("/runes")),
                                        EntryOnScreen::Showing::Read);
        else if (what == "entry while loading") {
            // Its document is there, titled, but its picture is still on its way.
            w.server.setPage("/slow", "<html><head><title>Slow</title></head>"
                                      "<body><img src='/slow.png'></body></html>");
            // Holding the picture keeps the slow page loading after its document is titled.
            w.server.hold("/slow.png");
            w.browsers.home().openEntry(liveEntry("Runes", w.server.address("/slow")),
                                        EntryOnScreen::Showing::Read);
            // Waits until the page is titled, still loading, and its picture request is held by
            // the server, before the entry is asked for.
            QTRY_VERIFY_WITH_TIMEOUT(pane->title() == "Slow" && pane->page()->isLoading() &&
                                         w.server.waiting("/slow.png") == 1,
                                     kWebTimeoutMs);
        }
        // Every entry row ends with the Tarot entry at the refused address.
        w.browsers.home().openEntry(liveEntry("Tarot", address), EntryOnScreen::Showing::Read);
    } else if (what == "link") {
        // The entry page links to the refused address, so following the link fails from a page
        // that loaded.
        w.server.setPage("/entry", "<html><head><title>Entry</title></head><body><a href='" +
                                       address.toUtf8() + "'>further</a></body></html>");
        w.browsers.home().openEntry(liveEntry("Tarot", w.server.address("/entry")),
                                    EntryOnScreen::Showing::Read);
        QTRY_COMPARE_WITH_TIMEOUT(pane->title(), "Entry", kWebTimeoutMs);
        followLink(*pane, "further");
    } else if (what == "home") {
        // Home runs against the maker's site, now the refused address.
        w.context.endpoints.makerSite = address;
        w.browsers.home().runPaneCommand(PaneCommand::Home);
    } else if (what == "search") {
        // With an empty path the engine address has no slash, yet the failure page names it with
        // one, so the expected address is set with "/".
        w.context.endpoints.searchEngine = refusing.address("");
        address = refusing.address("/");
        w.browsers.home().runPaneCommand(PaneCommand::Search);
    } else if (what == "web search") {
        w.context.endpoints.searchEngine = refusing.address("");
        w.browsers.openWebSearch("tarot");
        // The failure shows in the search window's pane, so the checks below look there.
        pane = &paneOf(*w.browsers.webSearch());
    } else if (what == "result") {
        w.browsers.openWebSearch("tarot");
        pane = &paneOf(*w.browsers.webSearch());
        // The first results must be listed before the refused address is opened in the same pane.
        QTRY_COMPARE_WITH_TIMEOUT(history(*w.browsers.webSearch()).size(), 1, kWebTimeoutMs);
        openInPane(*pane, address);
    } else {
        // A path of 150 letters and a query of 50 make the address longer than the 120 characters
        // shown, so it is cut in the middle.
        address = refusing.address("/" + QString(150, u'a') + "?q=" + QString(50, u'z'));
        w.browsers.navigateHome(address);
    }
    QTRY_VERIFY2_WITH_TIMEOUT(showsLocalPage(*pane, "Page not loaded"),
                              qPrintable(pane->url().toString() + " " + pane->title()),
                              kWebTimeoutMs);

    const QStringList lines = paneText(*pane).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), heading);
    // The web search's page has no address line: its links follow the heading.
    if (what == "web search") {
        // The search engine's address with the query is no use to a reader.
        QCOMPARE(lines.mid(1), links);
        QObject owner;
        QString searchedSaved;
        // A handler for the saved-entries search is registered with an owner that lives to the end
        // of this branch, to receive the term.
        w.browsers.handleLocalCommand(kSearchSavedCommand, &owner,
                                      [&](const QString& text, int) { searchedSaved = text; });
        followLink(*pane, links.last());
        QTRY_COMPARE_WITH_TIMEOUT(searchedSaved, "tarot", kWebTimeoutMs);
        return;
    }
    // The address is shown cut in the middle to at most 120 characters.
    QCOMPARE(lines.value(1), "Its address: " + shortenedInTheMiddle(address, 120));
    QCOMPARE(lines.mid(2), links);
    QVERIFY(lines.value(1).size() <= QString("Its address: ").size() + 120);

    followLink(*pane, "Open in Default Browser");
    // The desktop gets the whole address, not the shortened one.
    QTRY_COMPARE_WITH_TIMEOUT(w.desktop.openedAddresses, QStringList{address}, kWebTimeoutMs);
    // A failure page is not added to the search window's history.
    if (what == "result")
        QVERIFY(!history(*w.browsers.webSearch()).contains(pane->url().toString()));
}

// A part of the program adds a page command by registering its name; a link to a
// name nobody registered does nothing, and the pane goes on answering links.
void BrowserWindowsTest::pageCommandsRunByTheNameTheirOwnerRegistered()
{
    Windows w(true);
    QWebEngineView& pane = *controlNamed<QWebEngineView>(w.browsers.home(), "homePane");
    QTRY_COMPARE_WITH_TIMEOUT(pane.title(), "Page /maker", kWebTimeoutMs);
    QStringList ran;
    {
        // The owner is destroyed at the end of this block, so its command must no longer run.
        QObject gone;
        w.browsers.handleLocalCommand(u"left-behind", &gone,
                                      [&](const QString& text, int) { ran << "left " + text; });
    }
    QObject owner;
    w.browsers.handleLocalCommand(u"new-command", &owner, [&](const QString& text, int from) {
        ran << text + ' ' + QString::number(from);
    });
    // Each link carries the text "x", which the handler receives.
    const auto link = [](QStringView command, const QString& caption) {
        return localCommandLinkHtml(command, "x", caption);
    };
    w.browsers.showLocalPageInHome(localPageHtml(
        "Commands",
        "<p>" + link(u"nobody-registered", "Nobody") + "</p><p>" + link(u"left-behind", "Gone") +
            "</p><p>" + link(u"new-command", "New") + "</p>",
        {}));
    QTRY_COMPARE_WITH_TIMEOUT(pane.title(), "Commands", kWebTimeoutMs);

    // Clicking the unregistered link and the gone owner's link first shows the pane still answers
    // the last one.
    followLink(pane, "Nobody");
    followLink(pane, "Gone");
    followLink(pane, "New");
    // Only the new command ran, with its text and 0 as its second argument.
    QTRY_COMPARE_WITH_TIMEOUT(ran, QStringList{"x 0"}, kWebTimeoutMs);
    // No link moved the pane off its page.
    QCOMPARE(pane.title(), "Commands");
}

void BrowserWindowsTest::commandLinksRunOnlyOnTheProgramsOwnPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("runs");
    QTest::newRow("the program's own page") << "own" << true;
    // An entry page (or a page it leads to) may carry the same link: it goes nowhere.
    QTest::newRow("an entry page from the web") << "http" << false;
    QTest::newRow("a local file page") << "file" << false;
}

void BrowserWindowsTest::commandLinksRunOnlyOnTheProgramsOwnPages()
{
    QFETCH(QString, page);
    QFETCH(bool, runs);
    // The same page with a link to the show-entry command is shown three ways: as the program's
    // own page, from the loopback server and from a file.
    const QByteArray html =
        "<html><head><title>Links</title></head><body><a href=\"" +
        localCommandAddress(kShowEntryCommand, "Tarot").toString(QUrl::FullyEncoded).toUtf8() +
        "\">Tarot</a></body></html>";
    LoopbackWebServer server;
    server.setPage("/entry", html);
    QTemporaryDir dir;
    QFile file(dir.filePath("entry.html"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(html) == html.size());
    file.close();

    // A parentless pane made here and owned by the unique_ptr, so no browser window takes part.
    QWebEngineView* pane = newPane("pane", nullptr);
    const std::unique_ptr<QWebEngineView> owner(pane);
    pane->resize(400, 300);
    pane->show();
    // The pane's page is expected to be a PanePage, whose signal reports command links chosen.
    auto* panePage = qobject_cast<PanePage*>(pane->page());
    QSignalSpy chosen(panePage, &PanePage::localCommandChosen);
    if (page == u"own")
        panePage->showLocalPage(QString::fromUtf8(html));
    else
        QVERIFY(openInPane(*pane, page == u"http"
                                      ? server.address("/entry")
                                      : QUrl::fromLocalFile(file.fileName()).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(pane->title(), "Links", kWebTimeoutMs);
    // The address is kept so the check can show the link did not move the pane.
    const QUrl shown = pane->url();

    followLink(*pane, "Tarot");
    if (runs) {
        QTRY_COMPARE_WITH_TIMEOUT(chosen.size(), 1, kWebTimeoutMs);
        QCOMPARE(chosen.first().at(0).toString(), kShowEntryCommand.toString());
        QCOMPARE(chosen.first().at(1).toString(), "Tarot");
    } else {
        // A one-second wait gives a command that should not run time to show up before none is
        // counted.
        QTest::qWait(1000);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(pane->url(), shown);
    }
}

void BrowserWindowsTest::localPageReadsNoOtherFileOrAddress()
{
    // A local page (an entry may link to one) tries to read a file beside it and
    // a page of a web server; both must fail.
    LoopbackWebServer server;
    server.setPage("/remote", "remote");
    QTemporaryDir dir;
    QFile secret(dir.filePath("secret.txt"));
    QVERIFY(secret.open(QIODevice::WriteOnly) && secret.write("secret") > 0);
    secret.close();
    // The script asks for the file beside the page and for the server's page, and writes both
    // outcomes into the title, "read ..." or "refused".
    const QByteArray script =
        "function get(url) { return new Promise(done => { const r = new XMLHttpRequest();"
        "  r.onload = () => done('read ' + r.responseText); r.onerror = () => done('refused');"
        "  try { r.open('GET', url); r.send(); } catch (e) { done('refused'); } }); }"
        "Promise.all([get('secret.txt'), get('" +
        server.address("/remote").toUtf8() +
        "')]).then(results => { document.title = results.join(', '); });";
    QFile page(dir.filePath("entry.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body><script>" + script + "</script></body></html>");
    page.close();

    std::unique_ptr<QWebEngineView> pane(newPane("pane", nullptr));
    // The page is opened from disk, as an entry linking to a local file would open it.
    QVERIFY(openInPane(*pane, QUrl::fromLocalFile(page.fileName()).toString()));
    // Both requests must end as refused.
    QTRY_COMPARE_WITH_TIMEOUT(pane->title(), "refused, refused", kWebTimeoutMs);
    // The server never received the request, so it was stopped before anything was sent.
    QVERIFY(server.requestsFor("/remote").isEmpty());
}

// The web engine main, as the panes here need it.
LEXIVANE_WEBENGINE_TEST_MAIN(BrowserWindowsTest)
#include "tst_browser_windows.moc"
