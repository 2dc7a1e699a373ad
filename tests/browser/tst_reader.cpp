/*
 * Drives whole browser windows against a local test server to check the reader view. With the
 * setting on, a page's article is shown alone in a reader pane; without an article, the page is
 * shown as it is, with a notice line. Each test builds a Windows fixture, sets
 * Settings::Value::ReaderView, opens a home window on a server address, then polls with waitUntil
 * for one of the two end states that showsArticle and showsPageAsItIs define. Further cases feed
 * hostile, huge or saved pages, close windows in the middle of a reading, and check that zoom,
 * find, back and forward and entry links work in the reader pane.
 */
#include "BrowserFixture.h"
#include "ReaderFixturePages.h"
#include "WebEngineTestMain.h"
#include "support/Controls.h"
#include "support/SavedPageFiles.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/HomeWindow.h"
#include "ui/browser/PanePage.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineScript>
#include <memory>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// Handed back unchanged by the lambda given to BrowserWindows below, so every window in these
// tests gets the same HostDimensions.
const HostDimensions kHost{15360, 10200, 2925, 645, 525, 540};

// One test's world: a shown MDI area, settings, the on-screen entry record and the browser windows
// built over them. The inherited server serves the article and links pages.
struct Windows : WebContext
{
    Windows() : WebContext(true)
    {
        // Sized and shown before any window opens, so the windows opened in it are laid out and
        // can be drawn and clicked on in the tests below.
        area.resize(1000, 700);
        area.show();
        // These are the two pages any test may use; tests that need others, such as /hostile or
        // /long, set them themselves.
        server.setPage("/article", encyclopediaPage());
        server.setPage("/links", linksPage());
    }
    QMdiArea area;
    Settings settings;
    EntryOnScreen shown;
    // Declared after area, settings and shown, and built after the base's context. Those objects
    // therefore exist before browsers is made from them, and, since members are destroyed in
    // reverse order, they outlive it.
    BrowserWindows browsers{area, context, settings, shown, true, [] {
                                return kHost;
                            }};
};

QWebEngineView& homePaneOf(HomeWindow& home)
{
    // Each helper finds a control of the home window by its object name and returns it by
    // reference, so the named control must exist.
    return *controlNamed<QWebEngineView>(home, "homePane");
}

QWebEngineView& readerPaneOf(HomeWindow& home)
{
    return *controlNamed<QWebEngineView>(home, "readerPane");
}

QLabel& noArticleLineOf(HomeWindow& home)
{
    return *controlNamed<QLabel>(home, "noArticleLine");
}

// The article is on screen in the reader pane, loaded to its end.
bool showsArticle(HomeWindow& home)
{
    // All three must hold. A visible reader pane that is still loading, or that shows other text,
    // does not count, so a wait on this ends only once the article is in.
    QWebEngineView& reader = readerPaneOf(home);
    return reader.isVisibleTo(&home) && !reader.page()->isLoading() &&
           paneText(reader).contains(kLeadSentences[0]);
}

bool showsPageAsItIs(HomeWindow& home)
{
    // Both parts are needed: with the reader view turned off, the reader pane and the notice line
    // are both hidden, and that is not this state.
    return !readerPaneOf(home).isVisibleTo(&home) && noArticleLineOf(home).isVisibleTo(&home);
}

void verifyArticleAlone(QWebEngineView& reader)
{
    const QString text = paneText(reader);
    // Every lead and section sentence must be present and no piece of page furniture; each failed
    // check names its sentence. A failing QVERIFY2 returns only from this helper, so the caller
    // goes on.
    for (const QString& sentence : kLeadSentences + kSectionSentences)
        QVERIFY2(text.contains(sentence), qPrintable(sentence));
    for (const QString& furniture : kFurniture)
        QVERIFY2(!text.contains(furniture), qPrintable(furniture));
}

} // namespace

class ReaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheArticleAloneAndThePageWhenTurnedOff();
    void showsThePageAsItIsWithoutAnArticle_data();
    void showsThePageAsItIsWithoutAnArticle();
    void hostilePagesNeitherHangNorRunScript_data();
    void hostilePagesNeitherHangNorRunScript();
    void showsALongArticleBeginningFirstThenTheWholeWhereTheUserIs();
    void aWindowClosedWhileItsArticleIsReadIsLeftAlone();
    void readsASavedCopyWithItsScriptsOff();
    void followsZoomFindBackAndForward();
    void marksLinksToEntriesAndFollowsLinksInThePane();
};

void ReaderTest::showsTheArticleAloneAndThePageWhenTurnedOff()
{
    Windows w;
    w.settings.setChoice(Settings::Value::ReaderView, true);
    HomeWindow& home = w.browsers.home(w.server.address("/article"));
    QVERIFY(waitUntil([&] { return showsArticle(home); }, kWebTimeoutMs));
    verifyArticleAlone(readerPaneOf(home));
    QVERIFY(!noArticleLineOf(home).isVisibleTo(&home));

    // Turning the setting off acts at once, with no wait: the reader pane and the notice both
    // hide, and the page pane shows the site's own text.
    w.settings.setChoice(Settings::Value::ReaderView, false);
    QVERIFY(!readerPaneOf(home).isVisibleTo(&home));
    QVERIFY(!noArticleLineOf(home).isVisibleTo(&home));
    QVERIFY(homePaneOf(home).isVisibleTo(&home));
    QVERIFY(paneText(homePaneOf(home)).contains("Welcome to the Occult Encyclopaedia"));

    // Turned on over a page already shown, it reads that page.
    w.settings.setChoice(Settings::Value::ReaderView, true);
    QVERIFY(waitUntil([&] { return showsArticle(home); }, kWebTimeoutMs));
}

void ReaderTest::showsThePageAsItIsWithoutAnArticle_data()
{
    QTest::addColumn<QString>("path"); // empty: one of the program's own pages

    QTest::newRow("a page of links") << "/links";
    QTest::newRow("a few words") << "/short";
    // The empty path takes the showLocalPage branch below instead of the server.
    QTest::newRow("the program's own page") << "";
}

void ReaderTest::showsThePageAsItIsWithoutAnArticle()
{
    QFETCH(QString, path);
    Windows w;
    w.settings.setChoice(Settings::Value::ReaderView, true);
    HomeWindow& home = w.browsers.home(w.server.address("/article"));
    // A real article is shown first, so the test proves the reader turns away from it, not that it
    // was never on.
    QVERIFY(waitUntil([&] { return showsArticle(home); }, kWebTimeoutMs));
    if (path.isEmpty())
        home.showLocalPage(localPage("Own page", "<p>A page of the program's.</p>", {}));
    else
        home.navigate(w.server.address(path));
    QVERIFY(waitUntil([&] { return showsPageAsItIs(home); }, kWebTimeoutMs));
    QCOMPARE(noArticleLineOf(home).text(),
             "No article was found on this page; it is shown as it is.");
    QVERIFY(homePaneOf(home).isVisibleTo(&home));
}

void ReaderTest::hostilePagesNeitherHangNorRunScript_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("article"); // whether an article must come out of it

    // Every kind of active content here must be stripped while the article still comes out of the
    // page. The expected markup checked later shows the javascript: link left as its text and the
    // lexivane: link kept as an a element without an address.
    QTest::newRow("script and event attributes in the article")
        << encyclopediaPage(
               "<script>document.title = 'ran'</script>"
               "<img src=\"data:image/png;base64,AAAA\" onerror=\"document.title = 'ran'\">"
               "<p onclick=\"document.title = 'ran'\">Clicked <a href=\"javascript:document.title "
               "= 'ran'\">here</a> or <a href=\"lexivane:/show-entry?text=tarot\">there</a>.</p>"
               "<iframe src=\"/frame\"></iframe><form action=\"/send\"><input name=\"x\"></form>")
        << true;
    // An endless script may leave no article, so article is false. This row and the two like it
    // ask only that nothing hangs.
    QTest::newRow("an endless script while the page is parsed")
        << encyclopediaPage("<script>for (;;) {}</script>") << false;
    QTest::newRow("an endless script once the document is ready")
        << encyclopediaPage({}, "<script>document.addEventListener('DOMContentLoaded', () => "
                                "setTimeout(() => { for (;;) {} }, 0));</script>")
        << false;
    // The page keeps changing its paragraphs and body while it is read, and an article must still
    // come out of it.
    QTest::newRow("a page that rewrites its document while it is read")
        << encyclopediaPage({}, "<script>setInterval(() => { for (const p of "
                                "document.querySelectorAll('p')) p.append(' Again.'); "
                                "document.body.append(document.createElement('div')); }, 0);"
                                "</script>")
        << true;
    const QByteArray paragraph =
        "<p>A long page goes on and on, with commas, clauses, and more words than anyone "
        "reads in a pane, and it still must not hold the program up.</p>";
    // The paragraph is repeated 5'000'000 / paragraph.size() times, rounded down, so the body
    // stays just under 5 MB before the page around it.
    QTest::newRow("a 5 MB page") << encyclopediaPage(
                                        paragraph.repeated(5'000'000 / paragraph.size()))
                                 << false;
}

void ReaderTest::hostilePagesNeitherHangNorRunScript()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, article);
    Windows w;
    w.server.setPage("/hostile", page);
    w.settings.setChoice(Settings::Value::ReaderView, true);
    HomeWindow& home = w.browsers.home(w.server.address("/hostile"));
    QWebEngineView& reader = readerPaneOf(home);
    // Either end state ends the wait. A hang caused by the page's scripts, or by the reading,
    // shows as a timeout here.
    QVERIFY(waitUntil([&] { return showsPageAsItIs(home) || showsArticle(home); }, kWebTimeoutMs));
    if (article)
        QVERIFY(showsArticle(home));
    // Only a shown article has reader markup to inspect, so rows where none came out stop here.
    if (!showsArticle(home))
        return;
    // Runs in the program's script world, not the page's, to read the reader pane's whole markup.
    const QString markup =
        runProgramWorldScript(reader, "document.documentElement.outerHTML").toString();
    for (const char* active :
         {"<script", "onerror", "onclick", "javascript:", "lexivane:", "<iframe", "<form"})
        QVERIFY2(!markup.contains(QLatin1StringView(active), Qt::CaseInsensitive), active);
    // The reader page carries a Content-Security-Policy, built by readerPageHtml as the rules test
    // checks.
    QVERIFY(markup.contains("Content-Security-Policy"));
    // What held them is still there, only without them (a script link is left as
    // its text).
    if (markup.contains("Clicked"))
        QVERIFY2(markup.contains("Clicked here or <a>there</a>."),
                 qPrintable(markup.mid(markup.indexOf("Clicked") - 80, 200)));
    else
        QVERIFY(!QByteArray(QTest::currentDataTag()).startsWith("script"));
    // The original page may have fetched the frame once, but the reader page must not fetch it
    // again.
    QVERIFY(w.server.requestsFor("/frame").size() <= 1);
}

void ReaderTest::showsALongArticleBeginningFirstThenTheWholeWhereTheUserIs()
{
    Windows w;
    // About 1 MB: reading it whole takes long enough to scroll its beginning.
    w.server.setPage("/long", longEncyclopediaPage(1'000'000));
    w.settings.setChoice(Settings::Value::ReaderView, true);
    HomeWindow& home = w.browsers.home(w.server.address("/long"));
    QWebEngineView& reader = readerPaneOf(home);
    // Zoomed: the place is kept in the page's own pixels, not the screen's.
    home.setZoomFactor(1.5);
    QVERIFY(waitUntil([&] { return showsArticle(home); }, kWebTimeoutMs));
    // The first showing holds only the beginning: the first section but not the second.
    const QString beginning = paneText(reader);
    QVERIFY(beginning.contains(kSectionSentences[0]));
    QVERIFY(!beginning.contains(kSectionSentences[1]));
    // Set up before scrolling so that the later load of the whole article is caught.
    QSignalSpy loaded(reader.page(), &QWebEnginePage::loadFinished);
    // Scrolls while only the beginning is shown. The whole article must then open at the same
    // scrollY of 600.
    QCOMPARE(runProgramWorldScript(reader, "window.scrollTo(0, 600); window.scrollY").toInt(), 600);

    QVERIFY(waitUntil([&] { return !loaded.isEmpty(); }, kWebTimeoutMs));
    verifyArticleAlone(reader);
    QCOMPARE(runProgramWorldScript(reader, "window.scrollY").toInt(), 600);
}

void ReaderTest::aWindowClosedWhileItsArticleIsReadIsLeftAlone()
{
    // The engine answers the reading under way as it destroys the page, while the
    // window goes: that answer must not reach the window.
    auto w = std::make_unique<Windows>();
    w->server.setPage("/long", longEncyclopediaPage(1'000'000));
    w->settings.setChoice(Settings::Value::ReaderView, true);
    HomeWindow& home = w->browsers.home(w->server.address("/long"));
    QVERIFY(waitUntil([&] { return showsArticle(home); }, kWebTimeoutMs));
    // Proves the reading of the whole article is still under way when the windows are destroyed.
    QVERIFY(!paneText(readerPaneOf(home)).contains(kSectionSentences[1]));
    // Destroys the fixture while that reading is pending; the test passes if nothing fails as the
    // windows go.
    w.reset();
}

void ReaderTest::readsASavedCopyWithItsScriptsOff()
{
    Windows w;
    QTemporaryDir dir;
    const QString copy = dir.filePath("article.mhtml");
    QFile file(copy);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The saved copy holds a script that would set the title to 'ran' if it ran.
    file.write(mhtmlOfHtml(w.server.address("/article"), "Astral projection",
                           encyclopediaPage("<script>document.title = 'ran'</script>")));
    file.close();
    w.settings.setChoice(Settings::Value::ReaderView, true);
    HomeWindow& home = w.browsers.home();
    // With the server stopped, the article can only come from the saved copy.
    w.server.stop();
    auto* page = static_cast<PanePage*>(homePaneOf(home).page());
    // Set up before showSavedCopy so the documentReady signal cannot be missed.
    QSignalSpy ready(page, &PanePage::documentReady);
    page->showSavedCopy(copy);
    QVERIFY(waitUntil([&] { return showsArticle(home); }, kWebTimeoutMs));
    // The program's script world told the document ready, with the page's own
    // scripts off.
    QVERIFY(!ready.isEmpty());
    verifyArticleAlone(readerPaneOf(home));
    // An unchanged title shows that the copy's own script never ran.
    QVERIFY(homePaneOf(home).title() != "ran");
}

void ReaderTest::followsZoomFindBackAndForward()
{
    Windows w;
    w.settings.setChoice(Settings::Value::ReaderView, true);
    HomeWindow& home = w.browsers.home(w.server.address("/article"));
    QVERIFY(waitUntil([&] { return showsArticle(home); }, kWebTimeoutMs));

    home.setZoomFactor(1.5);
    // Zoom set on the home window reaches the reader pane.
    QCOMPARE(readerPaneOf(home).zoomFactor(), 1.5);

    // Find in page searches the article on screen: the site's words are not there.
    home.showFindBar();
    auto* findBox = controlNamed<QLineEdit>(home, "findBox");
    auto* result = controlNamed<QLabel>(home, "findResult");
    QTest::keyClicks(findBox, "mystery schools");
    // Polled with a timeout because the find result comes back from the engine asynchronously.
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), "1 of 1", kWebTimeoutMs);
    findBox->clear();
    // A phrase from the site around the article. "No matches" shows that find searches the reader
    // pane, not the page.
    QTest::keyClicks(findBox, "Random article");
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), "No matches", kWebTimeoutMs);

    home.navigate(w.server.address("/links"));
    QVERIFY(waitUntil([&] { return showsPageAsItIs(home); }, kWebTimeoutMs));
    // Going back to the article brings the reader pane back, and the home pane's address is
    // /article again.
    home.runPaneCommand(PaneCommand::Back);
    QVERIFY(waitUntil([&] { return showsArticle(home); }, kWebTimeoutMs));
    QCOMPARE(homePaneOf(home).url().toString(), w.server.address("/article"));
    home.runPaneCommand(PaneCommand::Forward);
    QVERIFY(waitUntil([&] { return showsPageAsItIs(home); }, kWebTimeoutMs));
}

void ReaderTest::marksLinksToEntriesAndFollowsLinksInThePane()
{
    Windows w;
    const QString entry = w.server.address("/entry/tarot");
    QStringList asked;
    // Records what it was asked and answers with only the /entry/ addresses, so only links to
    // those are marked.
    w.browsers.setEntryCheck([&](const QStringList& addresses) {
        asked = addresses;
        return addresses.filter("/entry/");
    });
    w.settings.setChoice(Settings::Value::ReaderView, true);
    HomeWindow& home = w.browsers.home(w.server.address("/article"));
    QWebEngineView& reader = readerPaneOf(home);
    QVERIFY(waitUntil([&] { return showsArticle(home); }, kWebTimeoutMs));
    QVERIFY(asked.contains(entry));
    const QVariantList marked =
        runProgramWorldScript(reader,
                              "Array.from(document.querySelectorAll('a.entry'), "
                              "a => [a.href, a.title, getComputedStyle(a, '::after').content])")
            .toList();
    // Exactly one link is marked: it has the entry's address and the entry title, and it has an
    // ::after decoration whose content is not "none".
    QCOMPARE(marked.size(), 1);
    QCOMPARE(marked[0].toList().value(0).toString(), entry);
    QCOMPARE(marked[0].toList().value(1).toString(), "An entry of this dictionary");
    QVERIFY(marked[0].toList().value(2).toString() != "none");

    // A click on the link, as a user's: the pane goes to its page.
    const QVariantList at =
        runProgramWorldScript(
            reader, "(() => { const r = document.querySelector('a.entry')"
                    ".getClientRects()[0]; return [r.left + 2, r.top + r.height / 2]; })()")
            .toList();
    QCOMPARE(at.size(), 2);
    // The pane must be drawn before the click lands; if the wait fails, the test stops here.
    waitUntilDrawn(reader, QWebEngineScript::ApplicationWorld);
    if (QTest::currentTestFailed())
        return;
    // The click goes to the view's focus proxy when it has one, which is the widget that receives
    // the engine's input.
    QWidget* target = reader.focusProxy() ? reader.focusProxy() : &reader;
    QTest::mouseClick(target, Qt::LeftButton, {},
                      QPoint(qRound(at[0].toDouble()), qRound(at[1].toDouble())));
    QTRY_COMPARE_WITH_TIMEOUT(homePaneOf(home).url().toString(), entry, kWebTimeoutMs);
    // The click also updates the on-screen entry record to the entry's address.
    QCOMPARE(w.shown.page()->address, entry);
    // The entry page has no article, so the pane ends up showing the page as it is.
    QVERIFY(waitUntil([&] { return showsPageAsItIs(home); }, kWebTimeoutMs));
}

LEXIVANE_WEBENGINE_TEST_MAIN(ReaderTest)
#include "tst_reader.moc"
