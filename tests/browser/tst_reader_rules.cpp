/*
 * Checks the reader's pure text rules without any GUI: cutting at a sentence end, building the
 * lead, telling an article from a list of links, and the HTML of the reader and lead pages. Each
 * data row gives inputs and the exact expected output, so a changed rule shows up as a named
 * failing row.
 */
#include "core/pages/ReaderArticle.h"

#include <QTest>

using namespace lexivane;

namespace {

LeadParagraph paragraph(const QString& text)
{
    // Builds one paragraph's markup and plain text, the markup being the text wrapped in p tags.
    // Rows that need the two to differ build a LeadParagraph directly.
    return {u"<p>" + text + u"</p>", text};
}

// A sentence of exactly `length` characters, a full stop at its end.
QString sentence(qsizetype length)
{
    // length - 1 letters followed by a stop; for example, sentence(3) is "aa.".
    return QString(length - 1, u'a') + u'.';
}

} // namespace

class ReaderRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cutsAtTheEndOfASentence_data();
    void cutsAtTheEndOfASentence();
    void leadTakesWholeParagraphsThenSentences_data();
    void leadTakesWholeParagraphsThenSentences();
    void tellsAnArticleFromAListOfLinks_data();
    void tellsAnArticleFromAListOfLinks();
    void readerPagesAllowNoScriptAndEscapeTheTitle();
};

void ReaderRulesTest::cutsAtTheEndOfASentence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("cut");

    QTest::newRow("whole text fits") << "One. Two." << 100 << "One. Two.";
    // "One two. Three four." is 20 characters. The next stop comes at 30, so a limit of 22 stops
    // after "four.".
    QTest::newRow("the last sentence that fits")
        << "One two. Three four. Five six." << 22 << "One two. Three four.";
    QTest::newRow("question and exclamation") << "Who? Here! There." << 11 << "Who? Here!";
    // The expected cut is exactly 24 characters, so a sentence ending right at the limit fits,
    // closing quote and bracket included.
    QTest::newRow("closing quote and bracket stay")
        << "He said \"go.\" Then (so.) more." << 24 << "He said \"go.\" Then (so.)";
    QTest::newRow("no sentence ends in time") << "A long sentence without end" << 10 << "";
    // "Pi is 3.14 or so." is 17 characters, over 12, and the stop inside 3.14 does not count as an
    // end.
    QTest::newRow("a stop inside a number ends nothing") << "Pi is 3.14 or so. Yes." << 12 << "";
    // "By J. Smith." is 12 characters, within 14; the stop after J does not end a sentence there.
    QTest::newRow("an initial ends nothing") << "By J. Smith. Later." << 14 << "By J. Smith.";
    // "See e.g. this." is 14 characters, over 10, and neither stop in e.g. ends a sentence.
    QTest::newRow("an abbreviation ends nothing") << "See e.g. this. More." << 10 << "";
    // The stop is the 12th character, one past a limit of 11.
    QTest::newRow("a stop past the limit") << "Twelve char." << 11 << "";
}

void ReaderRulesTest::cutsAtTheEndOfASentence()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, cut);
    QCOMPARE(cutAtSentenceEnd(text, limit), cut);
}

void ReaderRulesTest::leadTakesWholeParagraphsThenSentences_data()
{
    QTest::addColumn<QList<LeadParagraph>>("opening");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("lead");

    const QString first = sentence(40);
    // first is 40 characters and second is 61: two 30-character sentences joined by a space.
    const QString second = sentence(30) + u' ' + sentence(30);
    QTest::newRow("all fit") << QList<LeadParagraph>{paragraph(first), paragraph(second)} << 200
                             << QStringList{"<p>" + first + "</p>", "<p>" + second + "</p>"};
    // The first paragraph takes 40 of the 80 characters. The whole second paragraph (61) does not
    // fit in the 40 left, but its first sentence (30) does.
    QTest::newRow("the next paragraph cut after a sentence")
        << QList<LeadParagraph>{paragraph(first), paragraph(second)} << 80
        << QStringList{"<p>" + first + "</p>", "<p>" + sentence(30) + "</p>"};
    // After the first paragraph, 20 characters are left, fewer than a 30-character sentence, so
    // the second paragraph is dropped.
    QTest::newRow("no sentence of the next fits")
        << QList<LeadParagraph>{paragraph(first), paragraph(second)} << 60
        << QStringList{"<p>" + first + "</p>"};
    QTest::newRow("empty paragraphs are skipped")
        << QList<LeadParagraph>{paragraph("  "), paragraph(first)} << 100
        << QStringList{"<p>" + first + "</p>"};
    // With no stop, the cut falls after the last whole word within 16: "word word word" is 14
    // characters, and one more word would make 19. The expected text shows the mark appended after
    // the cut.
    QTest::newRow("a first paragraph without a sentence end is cut at a word")
        << QList<LeadParagraph>{paragraph("word word word word word word")} << 16
        << QStringList{QString::fromUtf8("<p>word word word\xE2\x80\xA6</p>")};
    // A cut paragraph is rebuilt from its plain text, not its markup, so angle brackets in the
    // text come out escaped and the markup's bold is lost.
    QTest::newRow("markup of a cut paragraph is escaped text")
        << QList<LeadParagraph>{{"<p><b>x</b></p>", "A <b> c. More words here."}} << 10
        << QStringList{"<p>A &lt;b&gt; c.</p>"};
    QTest::newRow("nothing") << QList<LeadParagraph>{} << 100 << QStringList{};
}

void ReaderRulesTest::leadTakesWholeParagraphsThenSentences()
{
    QFETCH(QList<LeadParagraph>, opening);
    QFETCH(int, limit);
    QFETCH(QStringList, lead);
    QCOMPARE(leadParagraphsHtml(opening, limit), lead);
}

void ReaderRulesTest::tellsAnArticleFromAListOfLinks_data()
{
    QTest::addColumn<int>("textLength");
    QTest::addColumn<int>("linkTextLength");
    QTest::addColumn<bool>("article");

    // The rows vary the share of link text: 300 of 3000 is an article, while 2400 of 3000 and 500
    // of 1000 are not; 120 characters with no links is too little.
    QTest::newRow("prose with a few links") << 3000 << 300 << true;
    QTest::newRow("a list of links") << 3000 << 2400 << false;
    QTest::newRow("half links") << 1000 << 500 << false;
    QTest::newRow("a few lines") << 120 << 0 << false;
}

void ReaderRulesTest::tellsAnArticleFromAListOfLinks()
{
    QFETCH(int, textLength);
    QFETCH(int, linkTextLength);
    QFETCH(bool, article);
    ExtractedArticle found;
    // Content is non-empty, so only the two lengths decide.
    found.contentHtml = QStringLiteral("<p>text</p>");
    found.textLength = textLength;
    found.linkTextLength = linkTextLength;
    QCOMPARE(isArticle(found), article);
}

void ReaderRulesTest::readerPagesAllowNoScriptAndEscapeTheTitle()
{
    ExtractedArticle article;
    // The title tries to close the title element and open a script; the image address tries to
    // break out of its attribute with a quote.
    article.title = QStringLiteral("</title><script>alert(1)</script>");
    article.contentHtml = QStringLiteral("<p>Body.</p>");
    article.opening = {paragraph(QStringLiteral("Lead."))};
    article.imageUrl = QStringLiteral("http://a.example/x.png\"onerror=\"alert(1)");
    // Both page builders must keep the same policy and escaping.
    for (const QString& page : {readerPageHtml(article, {}), leadPageHtml(article, {})}) {
        QVERIFY(page.contains(
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src * "
            "data:; style-src 'unsafe-inline'; form-action 'none';"));
        QVERIFY(!page.contains("<script>"));
        QVERIFY(page.contains("&lt;/title&gt;&lt;script&gt;"));
        // The quote in the image address must be escaped, so no onerror attribute can begin.
        QVERIFY(!page.contains("\"onerror"));
    }
    QVERIFY(readerPageHtml(article, {}).contains("<article><p>Body.</p></article>"));
    QVERIFY(leadPageHtml(article, {}).contains("<article><p>Lead.</p></article>"));
}

QTEST_GUILESS_MAIN(ReaderRulesTest)
#include "tst_reader_rules.moc"
