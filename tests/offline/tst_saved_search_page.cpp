/*
 * Tests the HTML built for offline reading: savedSearchPageHtml for full-text search results and
 * for searches that find nothing, and savedEntriesPageHtml for the list of all saved entries. Each
 * test fills a SavedSearchFacts or SavedSearchResult and renders a page. It then checks text
 * fragments in the markup. It also reads every link back through parseLocalCommand, so the offered
 * commands are compared as data rather than as markup. The helpers give every hit the same saved
 * time and size, and the test case sets the C locale first so the text does not depend on the
 * machine's locale.
 */
#include "core/offline/SavedSearchPage.h"

#include <QRegularExpression>
#include <QTest>

using namespace lexivane;

namespace {

// One fixed UTC time shared by every hit; tests compare against savedTimeText(kSaved) rather than
// a literal, so only the formatting function decides the text.
const QDateTime kSaved(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC);
// Mixes a script tag, quotes, an ampersand and a non-Latin letter, so one string exercises both
// tag escaping and attribute quoting.
const QString kHostile = u"<script>alert('x')</script>\u05e9 & \"q\""_qs;

SavedHit hit(const QString& keyword, const QString& title, const QString& snippet)
{
    return {{u"http://entries.example/"_qs + keyword,
             u"/saved/x.mhtml"_qs,
             {keyword},
             title,
             kSaved,
             1000},
            snippet};
}

// Gathers every href on the page in document order. Hrefs that parseLocalCommand rejects are
// dropped, so ordinary links never appear in the result.
QList<LocalCommandLink> commandsOn(const QString& html)
{
    QList<LocalCommandLink> commands;
    // Static so the pattern is compiled once for all tests; it assumes attribute values are
    // double-quoted and contain no raw quote.
    static const QRegularExpression href(u"href=\"([^\"]*)\""_qs);
    for (const auto& match : href.globalMatch(html)) {
        // Attribute values are written escaped, so "&amp;" must become "&" before the address
        // parses; no other entity is undone.
        const QString address = match.captured(1).replace(u"&amp;"_qs, u"&"_qs);
        if (const auto command = parseLocalCommand(QUrl(address, QUrl::StrictMode)))
            commands.append(*command);
    }
    return commands;
}

} // namespace

class SavedSearchPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void matches();
    void paging_data();
    void paging();
    void nothingFound_data();
    void nothingFound();
    void textIsEscaped_data();
    void textIsEscaped();
    void longQueryIsCutInTheHeading_data();
    void longQueryIsCutInTheHeading();
    void savedEntriesList_data();
    void savedEntriesList();
};

// With the paging fields left at their defaults, the page is expected to carry exactly two links,
// one show-copy link per hit, in the given order.
void SavedSearchPageTest::matches()
{
    SavedSearchFacts facts;
    facts.query = u"divination"_qs;
    facts.savedCount = 2;
    facts.result.hits = {hit(u"Tarot"_qs, u"Tarot cards"_qs, u"for <mark>divination</mark>"_qs),
                         hit(u"Runes"_qs, u"Runes"_qs, u"rune <mark>divination</mark>"_qs)};
    const QString html = savedSearchPageHtml(facts, {});
    QVERIFY(html.contains(u"<title>Inside saved entries: \u201Cdivination\u201D</title>"_qs));
    QVERIFY(html.contains(u"Matches 1 to 2, best first."_qs));
    QVERIFY(html.contains(u"for <mark>divination</mark>"_qs));
    QVERIFY(html.contains(u"Saved "_qs + savedTimeText(kSaved)));
    // ">Runes<" matches the displayed keyword only, not the "Runes" inside the hit address.
    QVERIFY(html.indexOf(u"Tarot cards"_qs) < html.indexOf(u">Runes<"_qs));
    const auto commands = commandsOn(html);
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands[0].command, kShowSavedCopyCommand.toString());
    QCOMPARE(commands[0].argument, u"http://entries.example/Tarot"_qs);
    QCOMPARE(commands[1].argument, u"http://entries.example/Runes"_qs);
}

void SavedSearchPageTest::paging_data()
{
    // The expected offsets assume a page of 50 hits: from 0 with more, only the next page (50) is
    // linked; from 50, both 0 and 100; from 100 without more, only 50; a single page links
    // nothing.
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("more");
    QTest::addColumn<QList<int>>("links");
    QTest::newRow("first of several") << 0 << true << QList<int>{50};
    QTest::newRow("middle") << 50 << true << QList<int>{0, 100};
    QTest::newRow("last") << 100 << false << QList<int>{50};
    QTest::newRow("only") << 0 << false << QList<int>{};
}

void SavedSearchPageTest::paging()
{
    QFETCH(int, first);
    QFETCH(bool, more);
    QFETCH(QList<int>, links);
    SavedSearchFacts facts;
    facts.query = u"\"major arcana\""_qs;
    facts.savedCount = 200;
    facts.result.first = first;
    facts.result.more = more;
    // A full page of hits, so the previous-page offset is first minus one page.
    for (int i = 0; i < kSavedResultsPerPage; ++i)
        facts.result.hits.append(hit(u"k%1"_qs.arg(i), {}, {}));
    const QString html = savedSearchPageHtml(facts, {});
    // The list numbering is one-based: first 50 gives start="51".
    QVERIFY(html.contains(u"<ol start=\"%1\">"_qs.arg(first + 1)));
    QList<int> pages;
    for (const LocalCommandLink& command : commandsOn(html)) {
        // Paging links repeat the whole query, quotes included, and differ only in their start
        // offset.
        if (command.command == kSearchSavedCommand) {
            QCOMPARE(command.argument, facts.query);
            pages.append(command.from);
        }
    }
    QCOMPARE(pages, links);
}

void SavedSearchPageTest::nothingFound_data()
{
    // The commands column lists link names in page order. A miss offers the similar keyword's
    // entry, then a web search. An empty store puts save-all before both. A failure or a query
    // with no words offers none.
    QTest::addColumn<qsizetype>("savedCount");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("noWords");
    QTest::newRow("no match") << qsizetype(3) << QString()
                              << "No saved entry contains \u201C<bdi>pentagarm</bdi>\u201D."
                              << QStringList{kShowEntryCommand.toString(),
                                             kSearchWebCommand.toString()}
                              << false;
    QTest::newRow("nothing saved yet")
        << qsizetype(0) << QString() << "No entry is saved for offline reading yet."
        << QStringList{kSaveAllEntriesCommand.toString(), kShowEntryCommand.toString(),
                       kSearchWebCommand.toString()}
        << false;
    QTest::newRow("search failed")
        << qsizetype(3) << "the full-text index cannot be used (disk error)"
        << "The saved entries cannot be searched: the full-text index cannot be used (disk "
           "error)."
        << QStringList{} << false;
    QTest::newRow("no word in the query")
        << qsizetype(3) << QString()
        << "\u201C<bdi>pentagarm</bdi>\u201D holds no word to search for: markup and "
           "punctuation are left out."
        << QStringList{} << true;
}

void SavedSearchPageTest::nothingFound()
{
    QFETCH(qsizetype, savedCount);
    QFETCH(QString, failure);
    QFETCH(QString, sentence);
    QFETCH(QStringList, commands);
    QFETCH(bool, noWords);
    SavedSearchFacts facts;
    facts.query = u"pentagarm"_qs;
    facts.savedCount = savedCount;
    facts.failure = failure;
    facts.noWords = noWords;
    facts.similarKeywords = {u"Pentagram"_qs};
    const QString html = savedSearchPageHtml(facts, {});
    // The whole page is printed on failure, since the sentence may sit anywhere in it.
    QVERIFY2(html.contains(sentence), qPrintable(html));
    QStringList made;
    for (const LocalCommandLink& command : commandsOn(html))
        made.append(command.command);
    QCOMPARE(made, commands);
}

void SavedSearchPageTest::textIsEscaped_data()
{
    // Each row renders the same hostile query; only the keyword and title vary.
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("title");
    QTest::newRow("title as the keyword") << kHostile << kHostile;
    // A title other than the keyword is shown beside it.
    QTest::newRow("title beside the keyword")
        << u"Tarot"_qs << u"<b>x</b><script>alert('x')</script>"_qs;
}

// The query, keywords and titles come from the user and from web pages: text, never markup.
void SavedSearchPageTest::textIsEscaped()
{
    QFETCH(QString, keyword);
    QFETCH(QString, title);
    SavedSearchFacts facts;
    facts.query = kHostile;
    facts.savedCount = 1;
    // The snippet is handed over already escaped, with only mark tags as markup.
    facts.result.hits = {hit(keyword, title, u"&lt;b&gt; <mark>x</mark>"_qs)};
    const QString html = savedSearchPageHtml(facts, {});
    QVERIFY(!html.contains(u"<script"_qs));
    QVERIFY(!html.contains(u"alert('x')"_qs));
    QVERIFY(!html.contains(u"<b>x</b>"_qs));
    // htmlEscaped is the reference, so the page must escape exactly as that function does.
    QVERIFY(html.contains(htmlEscaped(keyword)));
    QVERIFY(html.contains(htmlEscaped(title)));
    QVERIFY(html.contains(u"<title>Inside saved entries: \u201C"_qs + htmlEscaped(kHostile)));

    // Without hits the no-match sentence is built, which also shows the query and so needs the
    // same escaping.
    facts.result.hits.clear();
    const QString none = savedSearchPageHtml(facts, {});
    QVERIFY(!none.contains(u"<script"_qs));
    QVERIFY(none.contains(u"No saved entry contains"_qs));
}

void SavedSearchPageTest::longQueryIsCutInTheHeading_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("shown");
    // Ends in 'z' so a cut after the 80th character is visible; 81 characters keep the first 80
    // and add an ellipsis.
    const QString eighty = QString(79, u'a') + u'z';
    QTest::newRow("80 characters: whole") << eighty << eighty;
    QTest::newRow("81 characters: cut") << eighty + u'b' << eighty + u'\u2026';
    // A character written as two UTF-16 units is not halved.
    const QString astral = QString(79, u'a') + u"\U0001D11E"_qs + u"tail"_qs;
    QTest::newRow("cut at a two-unit character") << astral << QString(79, u'a') + u'\u2026';
}

void SavedSearchPageTest::longQueryIsCutInTheHeading()
{
    QFETCH(QString, query);
    QFETCH(QString, shown);
    SavedSearchFacts facts;
    facts.query = query;
    // More hits follow, so the page ends with a next-page link that must carry the uncut query.
    facts.savedCount = 100;
    facts.result.more = true;
    for (int i = 0; i < kSavedResultsPerPage; ++i)
        facts.result.hits.append(hit(u"k%1"_qs.arg(i), {}, {}));
    const QString html = savedSearchPageHtml(facts, {});
    QVERIFY2(
        html.contains(u"<title>Inside saved entries: \u201C"_qs + shown + u"\u201D</title>"_qs),
        qPrintable(html.left(300)));
    QVERIFY(html.contains(u"<h1>Inside saved entries: \u201C<bdi>"_qs + shown + u"</bdi>"_qs));
    // The next page searches for the whole query.
    const auto commands = commandsOn(html);
    QCOMPARE(commands.last().command, kSearchSavedCommand.toString());
    QCOMPARE(commands.last().argument, query);
}

void SavedSearchPageTest::savedEntriesList_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("hits");
    QTest::addColumn<bool>("more");
    QTest::addColumn<QList<int>>("pages");
    // The list holds 53 entries: the first page shows 50, and the second shows the remaining 3 as
    // "Entries 51 to 53 of 53".
    QTest::newRow("first of two pages") << 0 << kSavedResultsPerPage << true << QList<int>{50};
    QTest::newRow("second of two pages") << 50 << 3 << false << QList<int>{0};
    QTest::newRow("one page") << 0 << 2 << false << QList<int>{};
}

void SavedSearchPageTest::savedEntriesList()
{
    QFETCH(int, first);
    QFETCH(int, hits);
    QFETCH(bool, more);
    QFETCH(QList<int>, pages);
    // Aggregate order is first, hits, more.
    SavedSearchResult result{first, {}, more};
    for (int i = 0; i < hits; ++i)
        result.hits.append(hit(u"k%1"_qs.arg(first + i), u"Title %1"_qs.arg(first + i), {}));
    // 53 is the total saved count, printed after "of" whatever the page size.
    const QString html = savedEntriesPageHtml(result, 53, {});
    QVERIFY(html.contains(u"<title>Saved entries</title>"_qs));
    QVERIFY2(
        html.contains(u"Entries %1 to %2 of 53, the one saved last first."_qs.arg(first + 1).arg(
            first + hits)),
        qPrintable(html));
    QVERIFY(html.contains(u"<ol start=\"%1\">"_qs.arg(first + 1)));
    // Keyword, title, saved time and size, in the order given.
    const QString line = u"<bdi>k%1</bdi></b></a> \u2014 <bdi>Title %1</bdi><br>"
                         "<span class=\"note\">Saved %2, 1 KB</span>"_qs.arg(first)
                             .arg(savedTimeText(kSaved));
    QVERIFY2(html.contains(line), qPrintable(html));
    QVERIFY(html.indexOf(u">k%1<"_qs.arg(first)) < html.indexOf(u">k%1<"_qs.arg(first + 1)));

    QList<int> pagesLinked;
    int copies = 0;
    for (const LocalCommandLink& command : commandsOn(html)) {
        // Copy links must come in hit order, each pointing at the address hit() derived for its
        // keyword.
        if (command.command == kShowSavedCopyCommand) {
            QCOMPARE(command.argument, u"http://entries.example/k%1"_qs.arg(first + copies));
            ++copies;
        } else {
            // Any other link must be a paging link with an empty argument, because listing all
            // entries has no query.
            QCOMPARE(command.command, kSearchSavedCommand.toString());
            QCOMPARE(command.argument, QString());
            pagesLinked.append(command.from);
        }
    }
    QCOMPARE(copies, hits);
    QCOMPARE(pagesLinked, pages);
}

// No GUI is needed; the pages are built as plain strings.
QTEST_GUILESS_MAIN(SavedSearchPageTest)
#include "tst_saved_search_page.moc"
