/*
 * Checks how the lead sentence of a saved page is found and carried along. firstSentenceOfPage
 * picks it out of a whole page, passing over the site, boxes, notes and hidden text, while
 * firstSentenceOf cuts one sentence from a paragraph within a length bound. The other tests follow
 * the sentence through the index and SavedPages: kept across a restart, read again from the files
 * when the table is lost, filled in later for a table without its column, and shown on the search
 * page when a snippet does not show it.
 */
#include "core/offline/FirstSentence.h"
#include "core/offline/PageText.h"
#include "core/offline/SavedFolder.h"
#include "core/offline/SavedIndex.h"
#include "core/offline/SavedPages.h"
#include "core/offline/SavedSearchPage.h"
#include "core/pages/LocalPages.h"
#include "core/platform/SerialWorker.h"
#include "core/store/Database.h"
#include "support/EventWait.h"
#include "support/SavedCopyWait.h"
#include "support/SavedPageFiles.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// Bound in milliseconds on each waitUntil, so a signal that never comes fails the test rather than
// hanging it.
constexpr int kWaitMs = 10'000;

// The site around an article, as an encyclopedia's pages have it: a header with
// a search form, a navigation side bar, and a footer; each holds sentences of its
// own that are not the article's.
const QString kSiteHeader =
    u"<header id=\"site-header\"><a href=\"/\">The Open Occult Encyclopedia</a>"
    u"<p>The free encyclopedia of esoteric lore that anyone can edit today.</p>"
    u"<form role=\"search\"><input name=\"q\"><button>Search the encyclopedia</button>"
    u"</form></header>"_qs;
// Its paragraph is a whole sentence with a full stop that comes before the article, so getting
// kLeadSentence from the page shows the side bar was passed over.
const QString kSideBar =
    u"<div id=\"mw-panel\" class=\"vector-menu mw-sidebar\"><h3>Navigation</h3>"
    u"<p>Browse the main page, the current events and a random article here.</p>"
    u"<ul><li><a href=\"/main\">Main page</a></li><li><a href=\"/random\">Random</a></li>"
    u"</ul></div>"_qs;
const QString kFooter =
    u"<footer id=\"footer\"><p>This page was last edited on 1 May 2026, at 10:00 by "
    u"someone.</p><p>Text is available under a free licence; additional terms apply.</p>"
    u"</footer>"_qs;

// An article page: the site, then the article's parts before its lead, the lead,
// and sections after it.
QString articlePage(const QString& beforeLead, const QString& lead)
{
    // The head's script holds a string with a paragraph and a sentence, and after the lead come a
    // contents box, a History section, references and a navigation box, each with text that must
    // not be taken. Each firstSentenceOfPage_data row puts one kind of matter into beforeLead,
    // just ahead of the lead.
    return u"<!DOCTYPE html><html><head><title>Alchemy - Encyclopedia</title>"
           u"<script>document.write('<p>A script writes a sentence that is long enough.</p>')"
           u"</script><style>p { margin: 0 }</style></head><body>"_qs +
           kSiteHeader + kSideBar +
           u"<main id=\"content\"><h1 id=\"firstHeading\">Alchemy</h1>"
           u"<div id=\"siteSub\">From the Open Occult Encyclopedia, the free encyclopedia</div>"
           u"<div id=\"mw-content-text\" class=\"mw-body-content\"><div "
           u"class=\"mw-parser-output\">" +
           beforeLead + lead +
           u"<div id=\"toc\" class=\"toc\" role=\"navigation\"><h2>Contents</h2><ul>"
           u"<li>1 History</li><li>2 References</li></ul></div>"
           u"<h2>History<span class=\"mw-editsection\">[edit]</span></h2>"
           u"<p>Its history spans some four millennia and three continents at least.</p>"
           u"<h2>References</h2><ol class=\"references\"><li>Principe, L. The Secrets of "
           u"Alchemy. Chicago, 2013.</li></ol>"
           u"<div role=\"navigation\" class=\"navbox\"><table><tr><td><p>Hermeticism, "
           u"Kabbalah, Rosicrucianism, Theosophy and Thelema are all listed in this box.</p>"
           u"</td></tr></table></div></div></div></main>" +
           kFooter + u"</body></html>";
}

// Inline markup, a link, letters with macrons and a citation mark after the first full stop, then
// a second sentence: the cut must drop the tags and end before both the citation and the next
// sentence.
const QString kLead =
    u"<p><b>Alchemy</b> (from Arabic: <i>al-k\u012Bmiy\u0101</i>) is an ancient branch of "
    u"<a href=\"/natural_philosophy\">natural philosophy</a>, a philosophical and "
    u"protoscientific tradition.<sup id=\"cite_ref-1\" class=\"reference\"><a href=\"#n1\">"
    u"[1]</a></sup> It was practised in China, India and Europe.</p>"_qs;
const QString kLeadSentence =
    u"Alchemy (from Arabic: al-k\u012Bmiy\u0101) is an ancient branch of natural philosophy, "
    u"a philosophical and protoscientific tradition."_qs;

// Its caption repeats the title and its cell holds a full sentence; neither may be taken for the
// lead.
const QString kInfobox =
    u"<table class=\"infobox vcard\"><caption>Alchemy</caption><tr><td><p>Symbols of the "
    u"seven planetary metals in a table of correspondences, as drawn here.</p></td></tr>"
    u"</table>"_qs;

// Saves the HTML as the address's copy, as a finished save does.
void saveCopy(SavedIndexWriter& index, const QString& address, const QByteArray& html,
              const QString& keyword)
{
    // Written where the index itself places this address's copy, so later look-ups find a real
    // file; the entry's size is this file's byte count.
    const QByteArray file = mhtmlOfHtml(address, keyword, html);
    QVERIFY(writeFileAtomically(index.filePathFor(address), file));
    // Title, text and first sentence come from reading back the bytes just written, so the entry
    // holds what a reading of the file gives.
    const auto text = readMhtml(file);
    QVERIFY(text);
    QVERIFY(index.add({address,
                       {keyword},
                       text->title,
                       QDateTime::currentDateTimeUtc(),
                       file.size(),
                       text->text,
                       text->firstSentence}));
}

const QString kAddress = u"http://entries.example/Alchemy"_qs;

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows that QFETCH
// reads in the slot of the same name.
class FirstSentenceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstSentenceOfPage_data();
    void firstSentenceOfPage();
    void firstSentenceOf_data();
    void firstSentenceOf();
    void keptWhenSaved();
    void keptWhenTheIndexIsRebuilt();
    void indexWithoutTheColumn();
    void searchShowsTheSentenceWhenTheSnippetIsNotTheLead_data();
    void searchShowsTheSentenceWhenTheSnippetIsNotTheLead();
};

void FirstSentenceTest::firstSentenceOfPage_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("article with its site") << articlePage({}, kLead) << kLeadSentence;
    QTest::newRow("infobox before the lead") << articlePage(kInfobox, kLead) << kLeadSentence;
    // The note's first part is a whole sentence ending in a full stop, yet the expected result is
    // still the lead.
    QTest::newRow("hatnote by its class")
        << articlePage(u"<div role=\"note\" class=\"hatnote\">\"Alchemist\" redirects here. "
                       u"For the novel by the Brazilian author, see The Alchemist.</div>"_qs,
                       kLead)
        << kLeadSentence;
    // This note is an ordinary paragraph, all in italics, so its element alone does not tell it
    // from the lead.
    QTest::newRow("hatnote as a paragraph")
        << articlePage(u"<p><i>For other uses of the word in music and film, see Alchemy "
                       u"(disambiguation).</i></p>"_qs,
                       kLead)
        << kLeadSentence;
    QTest::newRow("short description hidden")
        << articlePage(u"<div class=\"shortdescription nomobile\" style=\"display:none\">"
                       u"Ancient philosophical tradition concerned with purifying metals"
                       u"</div>"_qs,
                       kLead)
        << kLeadSentence;
    // The last of these is a short but complete sentence, and it too must be passed over.
    QTest::newRow("empty and short paragraphs")
        << articlePage(u"<p class=\"mw-empty-elt\"></p><p>Coordinates: 51\u00b0N</p>"
                       u"<p>Part of a series on occultism.</p>"_qs,
                       kLead)
        << kLeadSentence;
    QTest::newRow("side box with prose")
        << articlePage(u"<div class=\"sidebar\"><p>This article is part of a series about "
                       u"Western esotericism and its many currents.</p></div>"_qs,
                       kLead)
        << kLeadSentence;
    // Only links joined by middle dots, with no sentence of its own.
    QTest::newRow("paragraph of links")
        << articlePage(u"<p><a href=\"/a\">Hermeticism and its sources</a> \u00b7 "
                       u"<a href=\"/b\">Rosicrucianism of the age</a> \u00b7 <a href=\"/c\">"
                       u"Theosophy as a movement</a></p>"_qs,
                       kLead)
        << kLeadSentence;
    // No article around it: the first paragraph lacks its end tag, and the cut ends at the first
    // full stop, before It has four suits.
    QTest::newRow("paragraph not closed")
        << u"<body><p>Tarot is a pack of playing cards used from the fifteenth century. It "
           u"has four suits.<p>Another paragraph follows without an end tag here.</body>"_qs
        << u"Tarot is a pack of playing cards used from the fifteenth century."_qs;
    // References are decoded, the citation marks [2] and [citation needed] dropped with no doubled
    // space, and the sentence ends at the stop before [citation needed].
    QTest::newRow("references and escapes")
        << u"<p>Scrying &mdash; also known as &#x201C;seeing&#x201D; &amp; peeping[2] \u2014 is "
           u"the practice of looking into a medium.[citation needed] Next.</p>"_qs
        << u"Scrying \u2014 also known as \u201Cseeing\u201D & peeping \u2014 is the practice "
           u"of looking into a medium."_qs;
    // The script's string holds full stops that would end the sentence early if its text were
    // kept; with it and the hidden span gone, the words around them are joined by one space.
    QTest::newRow("script and hidden elements in the lead")
        << u"<p>Astrology is a range of divinatory practices<script>x('. Evil. Script')"
           u"</script><span aria-hidden=\"true\"> hidden words</span> that claim to discern "
           u"information about human affairs. More.</p>"_qs
        << u"Astrology is a range of divinatory practices that claim to discern information "
           u"about human affairs."_qs;
    QTest::newRow("links only") << u"<body><ul><li><a href=\"/a\">A</a></li></ul></body>"_qs
                                << QString();
    // Only the site and an infobox, with no article: none of their sentences counts, so the result
    // is empty.
    QTest::newRow("no prose at all")
        << (u"<body>"_qs + kSiteHeader + kSideBar + kInfobox + kFooter + u"</body>") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void FirstSentenceTest::firstSentenceOfPage()
{
    QFETCH(QString, html);
    QFETCH(QString, sentence);
    QCOMPARE(lexivane::firstSentenceOfPage(html), sentence);
}

void FirstSentenceTest::firstSentenceOf_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QString>("sentence");

    // Each row's paragraph is its sentence followed by the rest, and the expected cut is the
    // sentence alone; most rows hold a stop inside the sentence that must not end it.
    const auto row = [](const char* name, const QString& sentence, const QString& rest) {
        QTest::newRow(name) << sentence + rest << sentence;
    };
    row("full stop", u"Runes are letters."_qs, u" They were carved."_qs);
    row("question mark", u"What is the Grail?"_qs, u" Many asked."_qs);
    row("exclamation with quote", u"He cried \"Eureka!\""_qs, u" Then he left."_qs);
    row("circa", u"Paracelsus was born c. 1493 in Egg, a village."_qs, u" He travelled."_qs);
    row("for example", u"Some metals, e.g. lead, were base."_qs, u" Gold was not."_qs);
    row("that is", u"The quintessence, i.e. the fifth element, was sought."_qs, u" In vain."_qs);
    row("initials", u"The deck was drawn by A. E. Waite and P. C. Smith in London."_qs,
        u" It sold."_qs);
    row("decimal", u"The stone weighed 3.5 pounds by their reckoning."_qs, u" It shone."_qs);
    row("saint", u"The rite of St. John falls in June."_qs, u" Fires burn."_qs);
    row("dotted abbreviation", u"Spiritualism in the U.S. grew after 1848."_qs, u" It spread."_qs);
    // A stop followed by a word in lower case does not end the sentence.
    row("lower case after a stop", u"Grimoires list spells etc. and many demons."_qs,
        u" Some burned."_qs);
    row("stop in brackets", u"John Dee (b. 1527. d. 1608) advised the queen."_qs,
        u" He scried."_qs);
    row("address", u"The text is kept at example.org in full."_qs, u" Read it."_qs);
    // With an empty rest the whole paragraph is the sentence; with no stop at all it is returned
    // whole.
    row("one sentence", u"A talisman is an object thought to bring good luck."_qs, QString());
    row("no stop", u"A sigil is a symbol used in magic"_qs, QString());

    // 100 words of four letters with single spaces make 500 characters; the expected cut is 60
    // words, 60 × 4 + 59 = 299 characters, plus the ellipsis, 300 in all.
    const QString words = QString(u"word "_qs).repeated(100);
    // Cut after the last word that ends within the bound.
    QTest::newRow("bounded") << words << QString(u"word "_qs).repeated(60).trimmed() + u'\u2026';
}

void FirstSentenceTest::firstSentenceOf()
{
    QFETCH(QString, paragraph);
    QFETCH(QString, sentence);
    const QString cut = lexivane::firstSentenceOf(paragraph);
    QCOMPARE(cut, sentence);
    // Every row, not only the bounded one, must keep within kMaxFirstSentenceChars.
    QVERIFY(cut.size() <= kMaxFirstSentenceChars);
}

// The first block stores a copy as a save does, writing the file at SavedPages' temporary path,
// handing it over with storeSavedFile and waiting for stored. Leaving the block destroys
// SavedPages and its worker, so the second half sees only what reached the folder.
void FirstSentenceTest::keptWhenSaved()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"saved"_qs);
    {
        SerialWorker worker;
        SavedPages saved(folder, worker);
        QSignalSpy stored(&saved, &SavedPages::stored);
        const QString temporary = saved.temporaryPathFor(kAddress);
        QVERIFY(writeFileAtomically(temporary, mhtmlOfHtml(kAddress, u"Alchemy"_qs,
                                                           articlePage(kInfobox, kLead).toUtf8())));
        saved.storeSavedFile(temporary, kAddress, {u"Alchemy"_qs});
        QVERIFY(waitUntil([&] { return !stored.isEmpty(); }, kWaitMs));
        // The list's look-up has it at once, and the index keeps it.
        QCOMPARE(saved.firstSentence(kAddress), kLeadSentence);
        QCOMPARE(saved.firstSentence(u"http://entries.example/Other"_qs), QString());
        QCOMPARE(savedCopyOf(saved, kAddress).value().firstSentence, kLeadSentence);
    }
    // A later run reads them from the index.
    SerialWorker worker;
    SavedPages again(folder, worker);
    // The spy is made after the constructor returns, so the test relies on the sentences being
    // loaded later, on the worker, and announced by firstSentencesChanged; until then the look-up
    // may be empty.
    QSignalSpy loaded(&again, &SavedPages::firstSentencesChanged);
    QVERIFY(waitUntil([&] { return !loaded.isEmpty(); }, kWaitMs));
    QCOMPARE(again.firstSentence(kAddress), kLeadSentence);

    // Removing every copy forgets them.
    QSignalSpy removed(&again, &SavedPages::removedAll);
    // removeAll runs on the worker, so the look-up is asked only after removedAll has come.
    again.removeAll();
    QVERIFY(waitUntil([&] { return !removed.isEmpty(); }, kWaitMs));
    QCOMPARE(again.firstSentence(kAddress), QString());
}

void FirstSentenceTest::keptWhenTheIndexIsRebuilt()
{
    QTemporaryDir dir;
    {
        auto index = SavedIndexWriter::open(dir.path());
        QVERIFY(index);
        saveCopy(*index, kAddress, articlePage({}, kLead).toUtf8(), u"Alchemy"_qs);
    }
    // The table is lost: only the files tell what was saved.
    QVERIFY(QFile::remove(dir.filePath(QString::fromUtf16(kIndexFileName))));
    // The callback gives the keyword and address pairs for the rebuild; with the table gone, the
    // sentence can only come from reading the saved file again.
    auto rebuilt = SavedIndexWriter::open(dir.path(), [] {
        return QList<EntryAddress>{{u"Alchemy"_qs, kAddress}};
    });
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->find(kAddress)->firstSentence, kLeadSentence);
    QCOMPARE(rebuilt->firstSentences(), (QHash<QString, QString>{{kAddress, kLeadSentence}}));
}

void FirstSentenceTest::indexWithoutTheColumn()
{
    QTemporaryDir dir;
    const QString older = u"http://entries.example/Tarot"_qs;
    {
        auto index = SavedIndexWriter::open(dir.path());
        QVERIFY(index);
        saveCopy(*index, kAddress, articlePage({}, kLead).toUtf8(), u"Alchemy"_qs);
        saveCopy(*index, older,
                 "<p>Tarot is a pack of playing cards used from the fifteenth century. More.</p>",
                 u"Tarot"_qs);
    }
    {
        // The table as the program kept it before first sentences: the same rows
        // without the column.
        auto db = Database::openUserFile(dir.filePath(QString::fromUtf16(kIndexFileName)));
        QVERIFY(db);
        // The four statements copy the seven older columns into a new table v1, drop saved_pages
        // and give v1 its name, leaving the same rows without the sentence column; a failing
        // statement is named in the message.
        for (const char* sql :
             {"CREATE TABLE v1 (address TEXT PRIMARY KEY NOT NULL, file TEXT NOT NULL,"
              " keywords TEXT NOT NULL, title TEXT NOT NULL, saved_at INTEGER NOT NULL,"
              " size INTEGER NOT NULL, text TEXT NOT NULL)",
              "INSERT INTO v1 SELECT address, file, keywords, title, saved_at, size, text"
              " FROM saved_pages",
              "DROP TABLE saved_pages", "ALTER TABLE v1 RENAME TO saved_pages"})
            QVERIFY2(db->exec(sql), sql);
    }
    // Opened, the index keeps every copy, with no first sentence known yet; a
    // rebuild was not needed.
    auto reader = SavedIndexReader::open(dir.path());
    // The reader is opened before any SavedPages and kept open, and is checked again once
    // SavedPages has written.
    QVERIFY(reader);
    QCOMPARE(reader->count(), 2);
    const auto copy = reader->find(kAddress);
    QVERIFY(copy);
    // std::nullopt marks a sentence not known yet, as against an empty one.
    QCOMPARE(copy->firstSentence, std::nullopt);
    QVERIFY(reader->firstSentences().isEmpty());
    QCOMPARE(reader->search(u"protoscientific"_qs)->hits.size(), 1);

    // A copy shown gets its first sentence, read from its file, and keeps it.
    SerialWorker worker;
    SavedPages saved(dir.path(), worker);
    QSignalSpy changed(&saved, &SavedPages::firstSentencesChanged);
    QVERIFY(savedCopyOf(saved, kAddress));
    // The look-up is polled, as the sentence is read from the file on the worker after the copy is
    // asked for.
    QVERIFY(waitUntil([&] { return saved.firstSentence(kAddress) == kLeadSentence; }, kWaitMs));
    QCOMPARE(saved.firstSentence(older), QString());
    // Once the queued writes are done, the reader opened earlier sees the sentence in the table,
    // while the copy never asked for still has none.
    saved.waitForWrites();
    QCOMPARE(reader->find(kAddress)->firstSentence, kLeadSentence);
    QCOMPARE(reader->find(older)->firstSentence, std::nullopt);
}

void FirstSentenceTest::searchShowsTheSentenceWhenTheSnippetIsNotTheLead_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("fromLead");

    // The queries hit the lead's first sentence, its second sentence, the History section and the
    // references; only the first two are snippets from the lead.
    QTest::newRow("match in the lead") << u"protoscientific"_qs << true;
    QTest::newRow("match in the lead after its first sentence") << u"practised"_qs << true;
    QTest::newRow("match in a section") << u"millennia"_qs << false;
    QTest::newRow("match in the references") << u"Chicago"_qs << false;
}

void FirstSentenceTest::searchShowsTheSentenceWhenTheSnippetIsNotTheLead()
{
    QFETCH(QString, query);
    QFETCH(bool, fromLead);
    QTemporaryDir dir;
    auto index = SavedIndexWriter::open(dir.path());
    QVERIFY(index);
    saveCopy(*index, kAddress, articlePage(kInfobox, kLead).toUtf8(), u"Alchemy"_qs);
    const auto found = index->search(query);
    QVERIFY(found);
    QCOMPARE(found->hits.size(), 1);
    QCOMPARE(found->hits[0].snippetFromLead, fromLead);

    SavedSearchFacts facts;
    facts.query = query;
    facts.result = *found;
    facts.savedCount = 1;
    // Under the title, in its own line, when the snippet does not show it.
    const QString definition = u"<br><i>" + isolatedText(kLeadSentence) + u"</i>";
    // The line is drawn exactly when the snippet is not from the lead, so neither a missing nor a
    // doubled lead passes.
    QCOMPARE(savedSearchPageHtml(facts, {}).contains(definition), !fromLead);

    // A copy saved before first sentences were kept shows none.
    facts.result.hits[0].snippetFromLead = false;
    // With snippetFromLead false the line would be drawn if a sentence were known, so only the
    // emptied optional keeps it out.
    facts.result.hits[0].copy.firstSentence.reset();
    QVERIFY(!savedSearchPageHtml(facts, {}).contains(u"<br><i>"_qs));
}

QTEST_GUILESS_MAIN(FirstSentenceTest)
#include "tst_first_sentence.moc"
