// The definition first in the look-up popup: its window alone, over fixture
// articles on a loopback server.
#include "browser/BrowserFixture.h"
#include "browser/ReaderFixturePages.h"
#include "browser/WebEngineTestMain.h"
#include "support/Controls.h"
#include "support/SavedPageFiles.h"
#include "ui/popup/PopupWindow.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineScript>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// Each test builds its own Popup: a loopback server with the fixture pages, and a popup window
// already shown, so no page or state carries over from one test to the next.
struct Popup
{
    LoopbackWebServer server;
    PopupWindow window{1.0};

    Popup()
    {
        server.setPage("/article", encyclopediaPage());
        // The same article with a script that never ends, so the page's process stays busy and its
        // load never settles.
        server.setPage("/hanging", encyclopediaPage("<script>for (;;) {}</script>"));
        // Shown before any test drives it, since readerShows and the tests' visibility checks need
        // a window on screen.
        window.resize(480, 360);
        window.show();
    }
    // Controls are found by object name on each call, so these tests depend on the names
    // PopupWindow gives them.
    QWidget& reader() { return *controlNamed<QWidget>(window, "popupReader"); }
    QWebEngineView& readerPane()
    {
        return *controlNamed<QWebEngineView>(window, "popupReaderPane");
    }
    QPushButton& button(const char* name) { return *controlNamed<QPushButton>(window, name); }
    // The reader is over the pane and its page holds the text.
    bool readerShows(const QString& text)
    {
        // All three are required. Without the loading check, the text could be read from the page
        // before the one being loaded.
        return reader().isVisible() && !readerPane().page()->isLoading() &&
               paneText(readerPane()).contains(text);
    }
};

} // namespace

class PopupReaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void leadFirstThenTheWholeEntryOrThePage();
    void leadFromTheSavedCopyAtOnce();
    void aLongEntryShowsItsLeadAndItsWholeWhenAsked();
    void aHangingPageLeavesThePopupFree();
    void aPageWithoutAnArticleIsShownAsItIs();
};

void PopupReaderTest::leadFirstThenTheWholeEntryOrThePage()
{
    Popup p;
    // Of the addresses the popup asks about, only those holding "/entry/tarot" count as entries,
    // so that is the one link in the lead that should carry the mark.
    p.window.setEntryCheck(
        [](const QStringList& addresses) { return addresses.filter("/entry/tarot"); });
    p.window.showLive(p.server.address("/article"));
    // Once the lead's second sentence is in, the sections and the page's furniture must still be
    // absent.
    QVERIFY(waitUntil([&] { return p.readerShows(kLeadSentences[1]); }, kWebTimeoutMs));
    // The lead's link to another entry carries the mark.
    QCOMPARE(
        runProgramWorldScript(p.readerPane(), "document.querySelector('a.entry').title").toString(),
        "An entry of this dictionary");
    const QString lead = paneText(p.readerPane());
    QVERIFY(lead.startsWith("Astral projection"));
    QVERIFY(lead.contains(kLeadSentences[0]));
    for (const QString& later : kSectionSentences + kFurniture)
        QVERIFY2(!lead.contains(later), qPrintable(later));
    QVERIFY(p.button("readWholeEntryButton").isVisible());
    QVERIFY(p.button("showThePageButton").isVisible());
    // The reader lies exactly over the page pane, not beside it.
    QCOMPARE(p.reader().geometry(),
             controlNamed<QWebEngineView>(p.window, "popupPane")->geometry());

    // Reading the whole entry adds the sections but still leaves the furniture out, and its button
    // goes once used.
    p.button("readWholeEntryButton").click();
    QVERIFY(waitUntil([&] { return p.readerShows(kSectionSentences[1]); }, kWebTimeoutMs));
    const QString whole = paneText(p.readerPane());
    for (const QString& furniture : kFurniture)
        QVERIFY2(!whole.contains(furniture), qPrintable(furniture));
    QVERIFY(!p.button("readWholeEntryButton").isVisible());

    // Showing the page hides the reader and leaves the page pane with the page's own text.
    p.button("showThePageButton").click();
    QVERIFY(!p.reader().isVisible());
    QVERIFY(paneText(*controlNamed<QWebEngineView>(p.window, "popupPane"))
                .contains("Welcome to the Occult Encyclopaedia"));
}

void PopupReaderTest::leadFromTheSavedCopyAtOnce()
{
    Popup p;
    // The live address is made silent on the server, so the lead has to come from the saved MHTML
    // copy of the same article under that address.
    p.server.setSilent("/live");
    QTemporaryDir dir;
    const QString copy = dir.filePath("article.mhtml");
    QFile file(copy);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(mhtmlOfHtml(p.server.address("/live"), "Astral projection", encyclopediaPage()));
    file.close();
    p.window.showSavedCopy(copy, QDateTime::currentDateTime(), p.server.address("/live"),
                           PopupWindow::CopyShowing::LiveBehind);
    QVERIFY(waitUntil([&] { return p.readerShows(kLeadSentences[0]); }, kWebTimeoutMs));
    QVERIFY(!paneText(p.readerPane()).contains(kSectionSentences[0]));
}

void PopupReaderTest::aLongEntryShowsItsLeadAndItsWholeWhenAsked()
{
    // The lead comes from the article's beginning; the whole is read on demand.
    Popup p;
    // A long fixture page; the lead is still shown first, without any of its sections.
    p.server.setPage("/long", longEncyclopediaPage(300'000));
    p.window.showLive(p.server.address("/long"));
    QVERIFY(waitUntil([&] { return p.readerShows(kLeadSentences[1]); }, kWebTimeoutMs));
    QVERIFY(!paneText(p.readerPane()).contains(kSectionSentences[0]));

    // Asking for the whole brings every lead and section sentence, and still no furniture.
    p.button("readWholeEntryButton").click();
    QVERIFY(waitUntil([&] { return p.readerShows(kSectionSentences[1]); }, kWebTimeoutMs));
    const QString whole = paneText(p.readerPane());
    for (const QString& sentence : kLeadSentences + kSectionSentences)
        QVERIFY2(whole.contains(sentence), qPrintable(sentence));
    for (const QString& furniture : kFurniture)
        QVERIFY2(!whole.contains(furniture), qPrintable(furniture));
}

void PopupReaderTest::aHangingPageLeavesThePopupFree()
{
    Popup p;
    p.window.showLive(p.server.address("/hanging"));
    // One request for "/hanging" means its page has started loading; the reader must not appear
    // for it.
    QTRY_COMPARE_WITH_TIMEOUT(p.server.requestsFor("/hanging").size(), 1, kWebTimeoutMs);
    QVERIFY(!p.reader().isVisible());
    // The next entry is read as if nothing had happened. (It is on another site:
    // the engine would give a page of the same site to the busy page's process.)
    p.window.showLive(QString(p.server.address("/article")).replace("127.0.0.1", "localhost"));
    // The lead must still come within the usual timeout while the other page is stuck.
    QVERIFY(waitUntil([&] { return p.readerShows(kLeadSentences[0]); }, kWebTimeoutMs));
}

void PopupReaderTest::aPageWithoutAnArticleIsShownAsItIs()
{
    Popup p;
    // A page of links holds no article: the popup shows it as it is, with a note line and no
    // reader.
    p.server.setPage("/links", linksPage());
    p.window.showLive(p.server.address("/links"));
    auto* line = controlNamed<QLabel>(p.window, "popupNoArticleLine");
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), kWebTimeoutMs);
    QCOMPARE(line->text(), "No article was found on this page; it is shown as it is.");
    QVERIFY(!p.reader().isVisible());
    // An article next: the line goes.
    p.window.showLive(p.server.address("/article"));
    QVERIFY(waitUntil([&] { return p.readerShows(kLeadSentences[0]); }, kWebTimeoutMs));
    QVERIFY(!line->isVisible());
}

LEXIVANE_WEBENGINE_TEST_MAIN(PopupReaderTest)
#include "tst_popup_reader.moc"
