/*
 * Checks the browser's plain rules without any web pane: which typed texts a pane agrees to load,
 * how the search box text becomes the web search query, the exact text of the two search page
 * copies, and how a child window's rule rectangle is cut down to the child area. Each data-driven
 * check pairs a _data slot that adds named rows with a slot that fetches one row and compares one
 * result, and Qt Test runs each row as its own case.
 */
#include "ui/browser/AddressPolicy.h"
#include "ui/browser/SearchPage.h"
#include "ui/widgets/ChildLayouts.h"

#include <QTest>

using namespace lexivane;

// The slots are declared private Q_SLOTS so Qt Test finds and runs them in this order; each name
// ending in _data feeds the slot of the same name without it.
class BrowserRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void whatAPaneLoads_data();
    void whatAPaneLoads();
    void webSearchQuery_data();
    void webSearchQuery();
    void searchPageCopies();
    void childWindowsStayInsideTheChildArea_data();
    void childWindowsStayInsideTheChildArea();
};

void BrowserRulesTest::whatAPaneLoads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("loadable");

    // Accepted texts: http and https with a host, whatever the scheme's case, file addresses,
    // about:blank, and the program's own lexivane: scheme with something after the colon.
    QTest::newRow("http") << "http://127.0.0.1:8080/entry/1" << true;
    QTest::newRow("https, upper-case scheme") << "HTTPS://example.org/a?b=c" << true;
    QTest::newRow("file") << "file:///tmp/entry.html" << true;
    QTest::newRow("blank page") << "about:blank" << true;
    QTest::newRow("own page") << "lexivane:page/3" << true;
    QTest::newRow("own command") << "lexivane:/show-entry?text=Tarot" << true;
    // The own scheme alone is refused, so something must follow the colon for a lexivane: address
    // to load.
    QTest::newRow("own scheme, nothing after it") << "lexivane:" << false;
    // Plain terms, blanks and host names without a scheme are not addresses, so the pane leaves
    // them to the search instead.
    QTest::newRow("search term") << "tarot" << false;
    QTest::newRow("term with blanks") << "tarot cards" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("host without scheme") << "www.example.org" << false;
    QTest::newRow("relative path") << "/entry/1" << false;
    // A scheme alone is not enough: http with no host after it is refused.
    QTest::newRow("http without host") << "http:tarot" << false;
    QTest::newRow("javascript") << "javascript:document.title='run'" << false;
    // Script addresses are refused whatever the case of their scheme.
    QTest::newRow("javascript, mixed case") << "JavaScript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
    // Only about:blank is accepted among the about: pages.
    QTest::newRow("other about page") << "about:settings" << false;
    QTest::newRow("ftp") << "ftp://example.org/file" << false;
    QTest::newRow("view-source") << "view-source:http://example.org/" << false;
}

void BrowserRulesTest::whatAPaneLoads()
{
    QFETCH(QString, text);
    QFETCH(bool, loadable);
    // Only whether an address came back is checked, not what it became.
    QCOMPARE(loadableAddress(text).has_value(), loadable);
}

void BrowserRulesTest::webSearchQuery_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("query");

    QTest::newRow("term") << "tarot"
                          << "tarot";
    // Blanks around a term are passed on as typed; only a box holding nothing but spaces yields an
    // empty query.
    QTest::newRow("blanks around are kept") << " tarot  "
                                            << " tarot  ";
    QTest::newRow("only blanks") << "   "
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    // Only the space counts as a blank.
    QTest::newRow("a tab") << "\t"
                           << "\t";
}

void BrowserRulesTest::webSearchQuery()
{
    QFETCH(QString, box);
    QFETCH(QString, query);
    // The call is qualified because inside the slot of the same name an unqualified webSearchQuery
    // would find the member slot, not the free function.
    QCOMPARE(lexivane::webSearchQuery(box), query);
}

void BrowserRulesTest::searchPageCopies()
{
    // Only the search engine's address is set, so any engine address in the pages can only have
    // come from it.
    WebEndpoints endpoints;
    endpoints.searchEngine = "http://engine.test";
    const QString home = searchPageText(endpoints, SearchPageCopy::Home);
    const QString webSearch = searchPageText(endpoints, SearchPageCopy::WebSearch);

    // Both copies must keep the same line ending rules and take the engine address into the form's
    // action and the logo's source.
    for (const QString& page : {home, webSearch}) {
        QVERIFY(page.endsWith("</html>\r\n"));
        // Every line ends with CR LF: no lone line feed, no lone carriage return.
        QCOMPARE(page.count("\r\n"), page.count('\n'));
        QCOMPARE(page.count("\r\n"), page.count('\r'));
        QVERIFY(page.contains("action=\"http://engine.test/custom\""));
        QVERIFY(page.contains("src=\"http://engine.test/logos/Logo_25wht.gif\""));
    }
    // The one difference: the end of the body on a line of its own.
    QCOMPARE(webSearch.size(), home.size() + 2);
    QVERIFY(home.contains("<!-- Search Google --></body>\r\n</html>\r\n"));
    QVERIFY(webSearch.endsWith("<!-- Search Google -->\r\n</body>\r\n</html>\r\n"));
    // Joining that one line again in a copy of the web-search text must give the home text
    // exactly, so with the two extra characters counted above, no other character differs.
    QCOMPARE(QString(webSearch).replace("-->\r\n</body>", "--></body>"), home);
}

void BrowserRulesTest::childWindowsStayInsideTheChildArea_data()
{
    QTest::addColumn<QRect>("rule");
    QTest::addColumn<QRect>("kept"); // in an area of 800 x 500 pixels

    QTest::newRow("fits") << QRect(0, 0, 600, 400) << QRect(0, 0, 600, 400);
    QTest::newRow("fills it exactly") << QRect(0, 0, 800, 500) << QRect(0, 0, 800, 500);
    // Only the bottom is cut: 0 plus 680 passes the area's 500, so the height becomes 500 and
    // width and corner stay.
    QTest::newRow("too tall") << QRect(0, 0, 600, 680) << QRect(0, 0, 600, 500);
    // The corner is not moved back; the width is cut so the right edge meets the area's: 800 less
    // 30 gives 770.
    QTest::newRow("too wide, moved in") << QRect(30, 20, 900, 300) << QRect(30, 20, 770, 300);
    // A corner above and left of the area stays where it is; the far edges are still brought to
    // 800 and 500, so 800 less -5 gives 805 and 500 less -5 gives 505.
    QTest::newRow("above and left of the corner")
        << QRect(-5, -5, 830, 690) << QRect(-5, -5, 805, 505);
    // A rule that starts past the right edge keeps its place; its width falls to 0 rather than
    // going negative, while its height fits and stays 100.
    QTest::newRow("beyond the area") << QRect(850, 10, 100, 100) << QRect(850, 10, 0, 100);
}

void BrowserRulesTest::childWindowsStayInsideTheChildArea()
{
    QFETCH(QRect, rule);
    QFETCH(QRect, kept);
    // The area size is passed in, so the rule is checked without any real child area.
    QCOMPARE(keptInsideChildArea(rule, QSize(800, 500)), kept);
}

// No web pane is made here, so the plain Qt Test main is enough.
QTEST_MAIN(BrowserRulesTest)
#include "tst_browser_rules.moc"
