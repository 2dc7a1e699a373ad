/*
 * Tests the saved-pages store from single files up to SavedPages. The helpers make each page an
 * MHTML file, write it where the index places its copy and add its entry with Commit::Later,
 * committing once per batch, so most tests start from a writer holding kPages. Lower-level tests
 * check paths, placing, reading and text extraction; the index tests check replacing, ranking,
 * snippets, stemming, paging, rebuilding and compaction. SavedPages tests run the same work on a
 * SerialWorker and check the order of its reads, writes and signals, and the last ones cover
 * permissions, planted files, fetch failure words and the Save All plan.
 */
#include "core/offline/CachingStemmer.h"
#include "core/offline/FetchFailure.h"
#include "core/offline/MarkingStemmer.h"
#include "core/offline/PageText.h"
#include "core/offline/SaveAllPlan.h"
#include "core/offline/SavedFolder.h"
#include "core/offline/SavedIndex.h"
#include "core/offline/SavedPages.h"
#include "core/offline/SavedSearchQuery.h"
#include "core/platform/SerialWorker.h"
#include "core/store/Database.h"
#include "support/HeldWorker.h"
#include "support/SavedCopyWait.h"
#include "support/SavedPageFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// A fixed now, so that saved times compare exactly and ages in days in the Save All plan come out
// the same on every run.
const QDateTime kNow(QDate(2026, 12, 13), QTime(5, 0), Qt::UTC);

QByteArray simplePage(const QString& address, const QString& title, const QString& text)
{
    // Title and text are HTML-escaped, so the Markup page's tags and ampersand reach the file as
    // text and come back from it as text, not as markup.
    const QByteArray html = "<html><head><title>" + title.toHtmlEscaped().toUtf8() +
                            "</title></head><body><p>" + text.toHtmlEscaped().toUtf8() +
                            "</p></body></html>";
    return mhtmlOfHtml(address, title, html);
}

// One page to save: its keyword makes the address and is what hits report, while its title and
// text fill the file.
struct Page
{
    QString keyword;
    QString title;
    QString text;
};

// Percent-encodes the keyword into the address's path, so any keyword makes a valid address;
// keywords such as Tarot or k07 come through unchanged.
QString addressOf(const QString& keyword)
{
    return u"http://entries.example/"_qs + QString::fromLatin1(QUrl::toPercentEncoding(keyword));
}

// Saves the page's file and indexes it, as a finished save does.
void save(SavedIndexWriter& index, const Page& page, const QDateTime& savedAt = kNow)
{
    const QString address = addressOf(page.keyword);
    const QByteArray file = simplePage(address, page.title, page.text);
    QVERIFY(writeFileAtomically(index.filePathFor(address), file));
    // Commit::Later leaves the entry uncommitted, and every caller here commits before it reads.
    // No first sentence is given, and the entry's size is the file's byte count, which the space
    // checks rely on.
    QVERIFY(index.add({address, {page.keyword}, page.title, savedAt, file.size(), page.text},
                      SavedIndexWriter::Commit::Later));
}

// Each page serves some test: Divination and Tarot both hold divination; Enochian starts with an
// accented capital; Ouija's title is not its keyword, so keyword and title searches can be told
// apart; Scrying names scrying three times in a short text while Crystal names it once in a long
// one, which sets their order; and Markup carries tags and ampersands in its title and text for
// the escaping checks.
const QList<Page> kPages{
    {u"Divination"_qs, u"Divination"_qs, u"The practice of divination by cards and signs."_qs},
    {u"Tarot"_qs, u"Tarot"_qs,
     u"Tarot cards are used for divination; the major arcana holds twenty-two cards."_qs},
    {u"Enochian"_qs, u"Enochian"_qs, u"\u00c9nochian magic, the language of angels."_qs},
    {u"Ouija"_qs, u"Talking board"_qs, u"A board with letters, used at seances."_qs},
    {u"Scrying"_qs, u"Scrying"_qs, u"Scrying: scrying in a crystal, scrying in water."_qs},
    {u"Crystal"_qs, u"Crystal"_qs,
     u"A stone of many uses in healing, meditation, ritual and decoration; among them "
     "scrying, though that is only one of a great many uses for a clear stone."_qs},
    {u"Markup"_qs, u"<b>Bold</b> & \"quoted\""_qs,
     u"<script>alert(1)</script> a pentagram & a circle"_qs},
};

// Saves each page into the index, then commits them together.
void saveEach(SavedIndexWriter& index, const QList<Page>& pages)
{
    for (const Page& page : pages)
        save(index, page);
    // One commit for the whole batch, after every page is added.
    QVERIFY(index.commit());
}

QStringList keywordsOf(const SavedSearchResult& result)
{
    // One string per hit, in the result's order, with the hit's keywords joined by commas; an
    // address saved under Taroc and Tarot gives Taroc,Tarot.
    QStringList keywords;
    for (const SavedHit& hit : result.hits)
        keywords.append(hit.copy.keywords.join(u','));
    return keywords;
}

QList<EntryAddress> entriesOf(const QList<Page>& pages)
{
    // Keyword and address pairs, in the form the rebuild callbacks return, for telling which
    // keywords an address belongs to.
    QList<EntryAddress> entries;
    for (const Page& page : pages)
        entries.append({page.keyword, addressOf(page.keyword)});
    return entries;
}

// What lies under root that the group or others may use, with its mode.
QStringList openToOthers(const QString& root)
{
    QStringList open;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The root itself is checked as well as every entry under it, hidden ones and those of other
    // kinds included.
    QStringList paths{root};
    while (it.hasNext())
        paths.append(it.next());
    for (const QString& path : paths) {
        struct stat info;
        // lstat judges a link by itself rather than by its target, and links are skipped; a mode
        // with any group or other bit set is listed. A file at root/saved/x with mode 0644 gives
        // 0644 & 077 = 044, so it is listed as /saved/x 644.
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISLNK(info.st_mode) &&
            (info.st_mode & 077) != 0)
            open.append(path.mid(root.size()) + u' ' + QString::number(info.st_mode & 0777, 8));
    }
    return open;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // An empty array when the file cannot be opened, so a compare with expected bytes fails
    // instead of erroring.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Lets Page, and lists of Page, be QFETCH columns in exactFormsRankFirst_data.
Q_DECLARE_METATYPE(Page)

class SavedPagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savedCopyAddress_data();
    void savedCopyAddress();
    void placingIsAtomic();
    void copyFileReadOnlyAsItLies_data();
    void copyFileReadOnlyAsItLies();
    void pageText_data();
    void pageText();
    void htmlText_data();
    void htmlText();
    void addReplaceAndFind();
    void fileRemovedByHandIsNotSaved();
    void search_data();
    void search();
    void queryCleaning_data();
    void queryCleaning();
    void exactFormsRankFirst_data();
    void exactFormsRankFirst();
    void newestFirst();
    void snippetsMarkAndEscape();
    void cachedStemsAreTheLanguagesOwn_data();
    void cachedStemsAreTheLanguagesOwn();
    void markingStemsFindTheSameTerms_data();
    void markingStemsFindTheSameTerms();
    void pagingByFifty();
    void damagedIndexIsRebuilt_data();
    void damagedIndexIsRebuilt();
    void compactedAtAStartAfterManyCommits();
    void readerSeesCommittedWrites();
    void removeAllEmptiesTheFolder();
    void unusableFolderIsReported();
    void plantedFiles_data();
    void plantedFiles();
    void privateWhateverTheUmask();
    void folderThatTakesNoPageSaysWhy_data();
    void folderThatTakesNoPageSaysWhy();
    void fetchFailureWords_data();
    void fetchFailureWords();
    void unreachableHostsInARow_data();
    void unreachableHostsInARow();
    void storing_data();
    void storing();
    void removingAllCopies();
    void readsComeAfterTheWritesAskedBefore();
    void findIsAnsweredOnTheWorker_data();
    void findIsAnsweredOnTheWorker();
    void countFollowsTheWorkersNews();
    void pagesHandedOverAtTheEndAreKept();
    void saveAllPlan_data();
    void saveAllPlan();
};

// Each row is a path relative to the saved folder and whether it may be opened as a copy; the
// files and links these paths name are made in savedCopyAddress.
void SavedPagesTest::savedCopyAddress_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("allowed");
    const QString name = savedFileName(u"http://a.example/x"_qs);
    QTest::newRow("saved copy") << name << true;
    QTest::newRow("other name") << u"notes.mhtml"_qs << false;
    QTest::newRow("being written") << name + u".abc.part"_qs << false;
    QTest::newRow("index") << u"index.sqlite"_qs << false;
    QTest::newRow("in a subfolder") << u"sub/"_qs + name << false;
    QTest::newRow("dot dot out") << u"sub/../../"_qs + name << false;
    // Three links: one to a file outside under a name that is not a copy's, one to that outside
    // file under a copy's name, and one to a real copy inside under another copy's name. All three
    // are refused, the last too.
    QTest::newRow("link out of the folder") << u"link-"_qs + name << false;
    QTest::newRow("link named as a copy") << savedFileName(u"link"_qs) << false;
    QTest::newRow("link to a copy inside") << savedFileName(u"inner"_qs) << false;
    QTest::newRow("missing") << savedFileName(u"http://missing.example/"_qs) << false;
    // A file address of the real copy with a query added is refused.
    QTest::newRow("with a query") << name + u"?x=1"_qs << false;
}

// What a pane may open from the saved folder: its own copies, nothing else.
void SavedPagesTest::savedCopyAddress()
{
    QFETCH(QString, relative);
    QFETCH(bool, allowed);
    QTemporaryDir root;
    const QString folder = root.filePath(u"saved"_qs);
    QVERIFY(QDir().mkpath(folder + u"/sub"_qs));
    const QString name = savedFileName(u"http://a.example/x"_qs);
    // The real copy, a copy-named file in a subfolder, a file not named as a copy, and a file of
    // the copy's name outside the folder, each holding x.
    for (const QString& path : QStringList{folder + u'/' + name, folder + u"/sub/"_qs + name,
                                           folder + u"/notes.mhtml"_qs, root.filePath(name)})
        QVERIFY(writeFileAtomically(path, "x"));
    QVERIFY(QFile::link(root.filePath(name), folder + u"/link-"_qs + name));
    QVERIFY(QFile::link(root.filePath(name), folder + u'/' + savedFileName(u"link"_qs)));
    QVERIFY(QFile::link(folder + u'/' + name, folder + u'/' + savedFileName(u"inner"_qs)));

    // Text before ? becomes the local file path and the rest becomes the URL query, so the with a
    // query row keeps a real file behind its address.
    QUrl url = QUrl::fromLocalFile(folder + u'/' + relative.section(u'?', 0, 0));
    if (relative.contains(u'?'))
        url.setQuery(relative.section(u'?', 1));
    QCOMPARE(isSavedCopyAddress(folder, url), allowed);
    // A web address ending in a copy's name is never a saved copy address.
    QVERIFY(!isSavedCopyAddress(folder, QUrl(u"http://a.example/"_qs + name)));
}

void SavedPagesTest::placingIsAtomic()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"copy.mhtml"_qs);
    QVERIFY(writeFileAtomically(path, "old"));
    // The temporary path lies in the same folder as its target; after the move the old bytes are
    // replaced and copy.mhtml is the only file left.
    const QString temporary = temporaryPathIn(dir.path(), u"copy.mhtml"_qs);
    QVERIFY(writeFileAtomically(temporary, "new"));
    QVERIFY(moveIntoPlace(temporary, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "new");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"copy.mhtml"_qs});

    // A place that cannot be written: the reason, and no temporary file left over.
    const QString other = temporaryPathIn(dir.path(), u"copy.mhtml"_qs);
    QVERIFY(writeFileAtomically(other, "newer"));
    // The target's folder does not exist, so the move fails with a reason, and the temporary file
    // it was given is removed as well.
    const Status moved = moveIntoPlace(other, dir.filePath(u"missing/copy.mhtml"_qs));
    QVERIFY(!moved);
    QVERIFY(!moved.error().isEmpty());
    QVERIFY(!QFile::exists(other));
    // Writing below a regular file, as if it were a folder, fails.
    QVERIFY(!writeFileAtomically(path + u"/below-a-file"_qs, "x"));
}

void SavedPagesTest::copyFileReadOnlyAsItLies_data()
{
    QTest::addColumn<QString>("kind");
    // Empty when the file's bytes are read.
    QTest::addColumn<QString>("reason");
    QTest::newRow("regular file") << u"file"_qs << QString();
    QTest::newRow("link to a file") << u"link"_qs << u"it is a link"_qs;
    QTest::newRow("folder") << u"folder"_qs << u"it is not a regular file"_qs;
    // A missing copy gives the kNoCopyFile text as its reason.
    QTest::newRow("missing") << u"missing"_qs << QString::fromUtf16(kNoCopyFile);
}

// Read as the file lies under the copy's name: a link is refused when it is opened,
// not only when it was looked at before, so that one swapped in between is no copy.
void SavedPagesTest::copyFileReadOnlyAsItLies()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir root;
    const QString elsewhere = root.filePath(u"private.html"_qs);
    QVERIFY(writeFileAtomically(elsewhere, "private words"));
    const QString path = root.filePath(savedFileName(u"http://a.example/x"_qs));
    if (kind == u"file")
        QVERIFY(writeFileAtomically(path, "saved words"));
    else if (kind == u"link")
        QVERIFY(QFile::link(elsewhere, path));
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));

    // readSavedCopy gives the bytes or a reason. In the link row the link points at private.html,
    // so reading through it would give private words; the expected reason shows the link is
    // refused instead.
    const auto bytes = readSavedCopy(path);
    if (reason.isEmpty()) {
        QVERIFY2(bytes, qPrintable(bytes.error()));
        QCOMPARE(*bytes, "saved words");
    } else {
        QVERIFY(!bytes);
        QCOMPARE(bytes.error(), reason);
    }
}

void SavedPagesTest::pageText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString address = u"http://entries.example/tarot"_qs;
    // Quoted-printable body: soft line breaks are joined and the escaped bytes decoded as UTF-8;
    // the encoded subject becomes the title, over the page's own title T; heading and paragraphs
    // each start a line, while the style and the script, whose string holds a paragraph, are
    // dropped.
    QTest::newRow("quoted-printable, encoded subject")
        << mhtml(address, "=?utf-8?Q?Tarot_=E2=80=94_cards?=",
                 "<!DOCTYPE html><html><head><meta charset=3D\"utf-8\"><title>T</title>"
                 "<style>p{color:red}</style></head><body><h1>Tarot</h1><p>Seventy-eight c=\n"
                 "ards for divinati=\non.</p><script>var x =3D '<p>hidden</p>';</script>"
                 "<p>Caf=C3=A9 &amp; more</p></body></html>")
        << address << u"Tarot \u2014 cards"_qs
        << u"Tarot\nSeventy-eight cards for divination.\nCaf\u00e9 & more"_qs;
    QTest::newRow("base64") << simplePage(address, u"Runes"_qs, u"Futhark <24> letters"_qs)
                            << address << u"Runes"_qs << u"Futhark <24> letters"_qs;
    // With an empty subject the title comes from the page's title element, with its reference
    // decoded.
    QTest::newRow("title from the page")
        << mhtml(address, "", "<title>Sigil &amp; seal</title><p>text</p>") << address
        << u"Sigil & seal"_qs << u"text"_qs;
    // A single HTML part with no multipart wrapping: its address is read from Content-Location,
    // and with no title the title is empty.
    QTest::newRow("single document")
        << QByteArray("Content-Location: http://a.example/\r\nContent-Type: text/html; "
                      "charset=utf-8\r\n\r\n<p>Alone</p>")
        << u"http://a.example/"_qs << QString() << u"Alone"_qs;
}

void SavedPagesTest::pageText()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, address);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const auto page = readMhtml(file);
    QVERIFY(page);
    QCOMPARE(page->address, address);
    QCOMPARE(page->title, title);
    QCOMPARE(page->text, text);
}

void SavedPagesTest::htmlText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // Runs of blanks, a non-breaking space among them, become one space, and the ends are trimmed.
    QTest::newRow("blanks") << u"  a \n\t b&nbsp;c  "_qs << u"a b c"_qs;
    // Block elements and br start new lines, while inline ones join their text without a space.
    QTest::newRow("blocks") << u"<div>one</div><div>two<br>three</div>"_qs << u"one\ntwo\nthree"_qs;
    QTest::newRow("inline") << u"a<b>b</b><i>c</i> d"_qs << u"abc d"_qs;
    // Title, script, style and noscript contents are dropped, the stray < inside the script
    // included.
    QTest::newRow("hidden") << u"<head><title>x</title></head><script>a<b</script>"
                               "<style>p{}</style><noscript>n</noscript>shown"_qs
                            << u"shown"_qs;
    // A comment is dropped with the tags inside it, and a > inside a quoted attribute value does
    // not end the tag.
    QTest::newRow("comment") << u"a<!-- <p>b</p> -->c"_qs << u"ac"_qs;
    QTest::newRow("attribute with >") << u"<a title=\"1 > 0\">x</a>"_qs << u"x"_qs;
    // A < that starts no tag stays as text, as does a lone &.
    QTest::newRow("lone <") << u"1 < 2 & 3"_qs << u"1 < 2 & 3"_qs;
    // Decimal, hexadecimal and named references are decoded; an unknown name and the reference to
    // character zero stay as written.
    QTest::newRow("references") << u"&#233;&#x5D0;&hellip;&unknown;&#0;"_qs
                                << u"\u00e9\u05d0\u2026&unknown;&#0;"_qs;
    // An unclosed script hides everything after its start tag.
    QTest::newRow("unclosed script") << u"a<script>b"_qs << u"a"_qs;
}

void SavedPagesTest::htmlText()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(htmlToPlainText(html), text);
}

// The first load is saved 40 days before kNow and committed, so find sees it and its time and
// title come back as given.
void SavedPagesTest::addReplaceAndFind()
{
    QTemporaryDir dir;
    auto index = SavedIndexWriter::open(dir.path());
    QVERIFY2(index, qPrintable(index.error()));
    QVERIFY(!index->find(addressOf(u"Tarot"_qs)));
    save(*index, kPages[1], kNow.addDays(-40));
    QVERIFY(index->commit());
    const auto first = index->find(addressOf(u"Tarot"_qs));
    QVERIFY(first);
    QCOMPARE(first->savedAt, kNow.addDays(-40));
    QCOMPARE(first->title, u"Tarot"_qs);

    // A newer load of the same address replaces it; another keyword of the
    // address joins the one already there.
    const QString address = addressOf(u"Tarot"_qs);
    const QByteArray file = simplePage(address, u"Tarot, new"_qs, u"Twenty-two trumps"_qs);
    QVERIFY(writeFileAtomically(index->filePathFor(address), file));
    // Without Commit::Later the add is committed at once: find and search see it with no commit
    // call.
    QVERIFY(index->add(
        {address, {u"Taroc"_qs}, u"Tarot, new"_qs, kNow, file.size(), u"Twenty-two trumps"_qs}));
    const auto second = index->find(address);
    QVERIFY(second);
    // The new keyword joins Tarot, and the address still counts as one copy whose bytes are the
    // new file's size, not the sum of both files.
    QCOMPARE(second->keywords, (QStringList{u"Taroc"_qs, u"Tarot"_qs}));
    QCOMPARE(second->title, u"Tarot, new"_qs);
    QCOMPARE(second->savedAt, kNow);
    QCOMPARE(second->filePath, index->filePathFor(address));
    QCOMPARE(index->space().count, 1);
    QCOMPARE(index->space().bytes, file.size());
    QCOMPARE(index->savedTimes(), (QHash<QString, QDateTime>{{address, kNow}}));
    QCOMPARE(keywordsOf(*index->search(u"trumps"_qs)), QStringList{u"Taroc,Tarot"_qs});
    // divination was in the old text only, so the replaced text has left the full-text index too.
    QVERIFY(keywordsOf(*index->search(u"divination"_qs)).isEmpty());

    // remove takes the row, the file and the searchable text together.
    QVERIFY(index->remove(address));
    QVERIFY(!index->find(address));
    QVERIFY(!QFile::exists(index->filePathFor(address)));
    QVERIFY(keywordsOf(*index->search(u"trumps"_qs)).isEmpty());
}

// The Tarot file is deleted behind the index's back. Its row stays in the table, yet find, search,
// space and savedTimes all leave it out; Tarot's text holds divination, so the search would list
// it if the row still counted.
void SavedPagesTest::fileRemovedByHandIsNotSaved()
{
    QTemporaryDir dir;
    auto index = SavedIndexWriter::open(dir.path());
    QVERIFY(index);
    saveEach(*index, kPages.first(2));
    QVERIFY(QFile::remove(index->filePathFor(addressOf(u"Tarot"_qs))));

    QCOMPARE(keywordsOf(*index->search(u"divination"_qs)), QStringList{u"Divination"_qs});
    QVERIFY(!index->find(addressOf(u"Tarot"_qs)));
    QCOMPARE(index->space().count, 1);
    QCOMPARE(index->savedTimes().keys(), QStringList{addressOf(u"Divination"_qs)});
}

void SavedPagesTest::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("keywords");
    // divinations stems to the same term as divination in both texts, and Divination comes first.
    QTest::newRow("stemmed") << u"divinations"_qs << QStringList{u"Divination"_qs, u"Tarot"_qs};
    // Every word must match, so only Tarot, holding both, is found, and a missing word leaves no
    // hit.
    QTest::newRow("all words") << u"tarot divination"_qs << QStringList{u"Tarot"_qs};
    QTest::newRow("one word missing") << u"tarot pentagram"_qs << QStringList{};
    QTest::newRow("phrase") << u"\"major arcana\""_qs << QStringList{u"Tarot"_qs};
    QTest::newRow("phrase out of order") << u"\"arcana major\""_qs << QStringList{};
    // A quote left open is closed at the end, so the phrase still holds.
    QTest::newRow("unclosed quote") << u"\"major arcana"_qs << QStringList{u"Tarot"_qs};
    QTest::newRow("letter case") << u"TAROT Cards"_qs << QStringList{u"Tarot"_qs};
    QTest::newRow("accent in the page") << u"enochian"_qs << QStringList{u"Enochian"_qs};
    // Accents are folded on both sides: ÉNOCHIAN ANGÈLS matches the text's Énochian and angels.
    QTest::newRow("accent in the query")
        << u"\u00c9NOCHIAN ANG\u00c8LS"_qs << QStringList{u"Enochian"_qs};
    // ouija stands only in the keyword and talking only in the title, both of the same page.
    QTest::newRow("keyword only") << u"ouija"_qs << QStringList{u"Ouija"_qs};
    QTest::newRow("title only") << u"talking"_qs << QStringList{u"Ouija"_qs};
    // Scrying, naming the word three times in a short text, ranks above Crystal.
    QTest::newRow("best first") << u"scrying"_qs << QStringList{u"Scrying"_qs, u"Crystal"_qs};
    // A query of only a tag keeps the tag's word, which the Markup text holds as written.
    QTest::newRow("nothing but a tag: its word") << u"<script>"_qs << QStringList{u"Markup"_qs};
    QTest::newRow("markup around the words")
        << u"<b>tarot</b> \"cards"_qs << QStringList{u"Tarot"_qs};
    QTest::newRow("stray punctuation") << u"tarot !! -- cards?"_qs << QStringList{u"Tarot"_qs};
    QTest::newRow("nothing but punctuation") << u"!! -- ?"_qs << QStringList{};
    // AND and the minus are no operators: the query needs cards, and and signs, which only the
    // Divination text holds; read as an exclusion, -signs would have dropped Divination instead.
    QTest::newRow("operators are words") << u"cards AND -signs"_qs << QStringList{u"Divination"_qs};
    QTest::newRow("no match") << u"necromancy"_qs << QStringList{};
    QTest::newRow("blank") << u"  "_qs << QStringList{};
}

void SavedPagesTest::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, keywords);
    QTemporaryDir dir;
    auto index = SavedIndexWriter::open(dir.path());
    QVERIFY(index);
    saveEach(*index, kPages);
    const auto result = index->search(query);
    QVERIFY2(result, qPrintable(result.error()));
    QCOMPARE(keywordsOf(*result), keywords);
    // Every result here fits within the first page, so no more follows.
    QVERIFY(!result->more);
}

void SavedPagesTest::queryCleaning_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("plain words") << u"tarot cards"_qs << u"tarot cards"_qs;
    QTest::newRow("tags") << u"<b>tarot</b> <i class=\"x\">deck</i>"_qs << u"tarot deck"_qs;
    // A decoded reference ends a word rather than joining it, so salt, pepper and s stand apart.
    QTest::newRow("character references")
        << u"salt&amp;pepper&#39;s&nbsp;x"_qs << u"salt pepper s x"_qs;
    // Tags with nothing else keep their names as words.
    QTest::newRow("nothing but tags: their words")
        << u"<script></script>"_qs << u"script script"_qs;
    QTest::newRow("unclosed quote closed at the end")
        << u"<b>tarot</b> \"deck"_qs << u"tarot \"deck\""_qs;
    QTest::newRow("two phrases stay two")
        << u"\"major arcana\" \"minor arcana\""_qs << u"\"major arcana\" \"minor arcana\""_qs;
    QTest::newRow("typographic quotes") << u"\u201Cmajor arcana\u201D"_qs << u"\"major arcana\""_qs;
    // An empty phrase and one holding only punctuation are dropped.
    QTest::newRow("empty phrase dropped") << u"tarot \"\" \" ! \""_qs << u"tarot"_qs;
    // Punctuation inside a word stays, as in don't, twenty-two, 3.5 and snake_case, while
    // punctuation standing alone or at a word's edges goes.
    QTest::newRow("punctuation inside words kept")
        << u"don't twenty-two 3.5 snake_case"_qs << u"don't twenty-two 3.5 snake_case"_qs;
    QTest::newRow("stray punctuation")
        << u"-tarot, (cards)! ...deck? 'x'"_qs << u"tarot cards deck x"_qs;
    // AND stays as a word, and the minus before signs goes like other edge punctuation.
    QTest::newRow("operators kept as words") << u"cards AND -signs"_qs << u"cards AND signs"_qs;
    QTest::newRow("accents and other scripts")
        << u"S\u00e9ance \u05e7\u05d1\u05dc\u05d4"_qs << u"S\u00e9ance \u05e7\u05d1\u05dc\u05d4"_qs;
    // When no word is left, the cleaned query is empty.
    QTest::newRow("no word left") << u"!! \"\" -- <>"_qs << QString();
    QTest::newRow("blank") << u"   "_qs << QString();
}

void SavedPagesTest::queryCleaning()
{
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QCOMPARE(cleanedSavedSearchQuery(typed), cleaned);
}

void SavedPagesTest::exactFormsRankFirst_data()
{
    QTest::addColumn<QList<Page>>("pages");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("keywords");
    // Both pages hold the same stem; the one with the form searched for leads, even
    // against a page that holds the other form more often.
    QTest::newRow("divination over divine")
        << QList<Page>{{u"Divine"_qs, u"Gods"_qs,
                        u"The divine is divine in divine ways, and divined."_qs},
                       {u"Augury"_qs, u"Augury"_qs, u"Augury is a divination from birds."_qs}}
        << u"divination"_qs << QStringList{u"Augury"_qs, u"Divine"_qs};
    // In the row before, Divine holds divine three times and divined once and Augury holds
    // divination once, yet Augury leads for divination; here Augury holds divination three times
    // and Divine holds divine once, and Divine leads.
    QTest::newRow("divine over divination")
        << QList<Page>{{u"Augury"_qs, u"Augury"_qs,
                        u"Augury: divination, divination and divination by birds."_qs},
                       {u"Divine"_qs, u"Gods"_qs, u"Of the gods, the divine."_qs}}
        << u"divine"_qs << QStringList{u"Divine"_qs, u"Augury"_qs};
    // Card holds reading card once and Cards holds reading cards twice, so the exact phrase puts
    // Card ahead.
    QTest::newRow("in a phrase too")
        << QList<Page>{{u"Cards"_qs, u"Cards"_qs, u"reading cards, reading cards, read cards"_qs},
                       {u"Card"_qs, u"Card"_qs, u"reading card of the day"_qs}}
        << u"\"reading card\""_qs << QStringList{u"Card"_qs, u"Cards"_qs};
    // After folding, the query seance matches séance exactly: Medium holds it once and leads,
    // while Seer holds only plural forms, séances twice and seances once.
    QTest::newRow("accents folded for both")
        << QList<Page>{{u"Seer"_qs, u"Seer"_qs, u"s\u00e9ances, s\u00e9ances and seances"_qs},
                       {u"Medium"_qs, u"Medium"_qs, u"a s\u00e9ance at dusk"_qs}}
        << u"seance"_qs << QStringList{u"Medium"_qs, u"Seer"_qs};
}

void SavedPagesTest::exactFormsRankFirst()
{
    QFETCH(QList<Page>, pages);
    QFETCH(QString, query);
    QFETCH(QStringList, keywords);
    QTemporaryDir dir;
    auto index = SavedIndexWriter::open(dir.path());
    QVERIFY(index);
    saveEach(*index, pages);
    const auto result = index->search(query);
    QVERIFY2(result, qPrintable(result.error()));
    QCOMPARE(keywordsOf(*result), keywords);
}

void SavedPagesTest::newestFirst()
{
    QTemporaryDir dir;
    auto index = SavedIndexWriter::open(dir.path());
    QVERIFY(index);
    // Sixty pages, k00 to k59 in two digits, each saved one second after the one before, so k59 is
    // the newest.
    for (int i = 0; i < 60; ++i)
        save(*index, {u"k%1"_qs.arg(i, 2, 10, QChar(u'0')), u"t"_qs, u"text"_qs}, kNow.addSecs(i));
    QVERIFY(index->commit());
    // A file removed by hand is no saved entry.
    QVERIFY(QFile::remove(index->filePathFor(addressOf(u"k58"_qs))));

    // The first page holds k59, then k57 down to k10: 49 hits with the gone k58 missing, and more
    // true. The next request starts at 0 + 49 and gets the last 10, k09 to k00, with more false,
    // so no copy is lost or repeated across the gap.
    const auto first = index->newestFirst(0);
    QVERIFY2(first, qPrintable(first.error()));
    QCOMPARE(first->first, 0);
    QVERIFY(first->more);
    QStringList expected{u"k59"_qs};
    for (int i = 57; i > 9; --i)
        expected.append(u"k%1"_qs.arg(i, 2, 10, QChar(u'0')));
    QCOMPARE(keywordsOf(*first), expected);
    QCOMPARE(first->hits.first().copy.savedAt, kNow.addSecs(59));
    // Listing newest first has no query, so its hits carry no snippet.
    QVERIFY(first->hits.first().snippetHtml.isEmpty());

    // The page after starts behind the one before, with the gone file forgotten.
    const auto second = index->newestFirst(first->first + int(first->hits.size()));
    QVERIFY(second);
    QVERIFY(!second->more);
    QCOMPARE(second->hits.size(), 10);
    QCOMPARE(keywordsOf(*second).first(), u"k09"_qs);
    QCOMPARE(keywordsOf(*second).last(), u"k00"_qs);
}

void SavedPagesTest::snippetsMarkAndEscape()
{
    QTemporaryDir dir;
    auto index = SavedIndexWriter::open(dir.path());
    QVERIFY(index);
    saveEach(*index, kPages);

    // The stemmed divinations marks the page's own form divination, and the phrase marks each of
    // its words apart, with the space between left unmarked.
    const auto tarot = index->search(u"divinations \"major arcana\""_qs);
    QVERIFY(tarot && tarot->hits.size() == 1);
    const QString snippet = tarot->hits[0].snippetHtml;
    QVERIFY2(snippet.contains(u"<mark>divination</mark>"_qs), qPrintable(snippet));
    QVERIFY2(snippet.contains(u"<mark>major</mark> <mark>arcana</mark>"_qs), qPrintable(snippet));

    const auto markup = index->search(u"pentagram"_qs);
    QVERIFY(markup && markup->hits.size() == 1);
    const QString escaped = markup->hits[0].snippetHtml;
    // The page's text is escaped in the snippet, so its script tag and ampersand arrive as
    // entities; only the mark tags are markup.
    QVERIFY2(escaped.contains(u"&lt;script&gt;"_qs), qPrintable(escaped));
    QVERIFY2(escaped.contains(u"<mark>pentagram</mark> &amp; a circle"_qs), qPrintable(escaped));
    QVERIFY(!escaped.contains(u"<script"_qs));
    // The copy's title comes back raw, tags and quotes as saved.
    QCOMPARE(markup->hits[0].copy.title, u"<b>Bold</b> & \"quoted\""_qs);

    // Found without its accent, shown with it.
    const auto accented = index->search(u"enochian"_qs);
    QVERIFY(accented && accented->hits.size() == 1);
    const QString withAccent = accented->hits[0].snippetHtml;
    QVERIFY2(withAccent.contains(u"<mark>\u00c9nochian</mark> magic"_qs), qPrintable(withAccent));
}

void SavedPagesTest::cachedStemsAreTheLanguagesOwn_data()
{
    QTest::addColumn<int>("limit");
    // Words that stem, words that do not, accented and empty ones, one repeated.
    const QStringList words{u"divinations"_qs,     u"arcana"_qs, u"running"_qs, u"runs"_qs,
                            u"\u00e9nochian"_qs,   u""_qs,       u"tarot"_qs,   u"divinations"_qs,
                            u"generalizations"_qs, u"a"_qs};
    QTest::addColumn<QStringList>("words");
    // Limits that make it forget at every word, every few words, and never.
    QTest::newRow("forgets each word") << 1 << words;
    QTest::newRow("forgets every third") << 3 << words;
    QTest::newRow("keeps them all") << 100000 << words;
}

void SavedPagesTest::cachedStemsAreTheLanguagesOwn()
{
    QFETCH(int, limit);
    QFETCH(QStringList, words);
    // Each cached answer is compared with a plain english stemmer. With a limit of one the cache
    // forgets at every word, with three every few words, and with 100000 never.
    const Xapian::Stem plain("english");
    const Xapian::Stem cached = cachingStemmer("english", std::size_t(limit));
    // Each word asked for when new, when remembered, and after others pushed it out.
    QStringList asked = words;
    // The ten words are asked in order, then in reverse, then in order again: 30 look-ups, so each
    // word is met new, remembered and after being pushed out, the empty word and the repeated one
    // included.
    for (auto it = words.crbegin(); it != words.crend(); ++it)
        asked.append(*it);
    asked += words;
    for (const QString& word : asked) {
        const std::string utf8 = word.toStdString();
        QCOMPARE(cached(utf8), plain(utf8));
    }
}

void SavedPagesTest::markingStemsFindTheSameTerms_data()
{
    QTest::addColumn<QStringList>("queryWords");
    // Terms as they stand, beside the query words' stems.
    QTest::addColumn<QStringList>("otherTerms");
    QTest::addColumn<QStringList>("words");
    // A word is marked when 'Z' and its plain stem make one of the terms; the check asks that the
    // marking stemmer agree on which words are marked, and give the plain stem for them.
    QTest::newRow("suffixes") << QStringList{u"divination"_qs, u"running"_qs} << QStringList()
                              << QStringList{u"divinations"_qs, u"divining"_qs,       u"runs"_qs,
                                             u"ran"_qs,         u"divine"_qs,         u"river"_qs,
                                             u"tarot"_qs,       u"generalizations"_qs};
    // The stemmer's own exceptions, and a leading y it marks and gives back.
    QTest::newRow("exceptions and y")
        << QStringList{u"yearly"_qs, u"sky"_qs, u"die"_qs} << QStringList()
        << QStringList{u"years"_qs, u"skies"_qs, u"dying"_qs, u"yes"_qs, u"dye"_qs, u"sky"_qs};
    // The one start the stemmer drops.
    QTest::newRow("leading apostrophe")
        << QStringList{u"tis"_qs} << QStringList()
        << QStringList{u"'tis"_qs, u"tis"_qs, u"this"_qs, u"'twas"_qs};
    QTest::newRow("apostrophe s") << QStringList{u"a"_qs} << QStringList()
                                  << QStringList{u"a's"_qs, u"as"_qs, u"a"_qs};
    QTest::newRow("accented first letter")
        << QStringList{u"\u00e9nochian"_qs} << QStringList()
        << QStringList{u"\u00e9nochian"_qs, u"\u00e9nochians"_qs, u"enochian"_qs, u"\u00e9mile"_qs,
                       u"\u00fcber"_qs};
    // A term of the prefix alone would take the empty stem for a match.
    QTest::newRow("bare prefix") << QStringList() << QStringList{u"Z"_qs}
                                 << QStringList{u"x"_qs, u"yz"_qs, u"running"_qs};
    QTest::newRow("no terms") << QStringList() << QStringList()
                              << QStringList{u"running"_qs, u"a"_qs};
}

// A snippet asks the stemmer whether a word is one of the marked terms: the
// marking stemmer must answer that as the plain one does, for every word.
void SavedPagesTest::markingStemsFindTheSameTerms()
{
    QFETCH(QStringList, queryWords);
    QFETCH(QStringList, otherTerms);
    QFETCH(QStringList, words);
    const Xapian::Stem plain("english");
    std::set<std::string> terms;
    // Query terms are 'Z' followed by the plain stem, the form marking is compared against.
    for (const QString& word : queryWords)
        terms.insert('Z' + plain(word.toStdString()));
    for (const QString& term : otherTerms)
        terms.insert(term.toStdString());
    const Xapian::Stem marking = markingStemmer(cachingStemmer("english"), terms);
    for (const QString& word : words) {
        const std::string utf8 = word.toStdString();
        const std::string stem = plain(utf8);
        const bool marked = terms.count('Z' + stem) > 0;
        // For a word that is not marked, the marking stemmer may answer with something other than
        // the plain stem, but that answer must not make a term either; under the bare Z term this
        // means it may not answer x, yz or running with an empty string.
        QVERIFY2(marked == (terms.count('Z' + marking(utf8)) > 0), qPrintable(word));
        if (marked)
            QCOMPARE(marking(utf8), stem);
    }
}

void SavedPagesTest::pagingByFifty()
{
    QTemporaryDir dir;
    auto index = SavedIndexWriter::open(dir.path());
    QVERIFY(index);
    // 120 pages all holding common, each with its own number.
    for (int i = 0; i < 120; ++i)
        save(*index, {u"k%1"_qs.arg(i), u"t"_qs, u"a common page number %1"_qs.arg(i)});
    QVERIFY(index->commit());

    QStringList seen;
    // Pages start at 0, 50 and 100 and hold 50, 50 and 20 hits, with more false only on the last;
    // all 120 keywords are seen, none twice.
    for (const auto& [first, size, more] :
         {std::tuple{0, 50, true}, std::tuple{50, 50, true}, std::tuple{100, 20, false}}) {
        const auto page = index->search(u"common"_qs, first);
        QVERIFY(page);
        QCOMPARE(page->first, first);
        QCOMPARE(page->hits.size(), size);
        QCOMPARE(page->more, more);
        seen += keywordsOf(*page);
    }
    seen.removeDuplicates();
    QCOMPARE(seen.size(), 120);
    // Starting at 120, past the last hit, gives an empty page.
    QVERIFY(index->search(u"common"_qs, 120)->hits.isEmpty());
}

void SavedPagesTest::damagedIndexIsRebuilt_data()
{
    QTest::addColumn<QString>("damaged");
    QTest::addColumn<QString>("logLine");
    // The table file overwritten, every file of the full-text index overwritten, and the full-text
    // folder removed, each with the warning that must be logged.
    QTest::newRow("table") << QString::fromUtf16(kIndexFileName)
                           << u"rebuilt from the saved files"_qs;
    QTest::newRow("full-text index")
        << QString::fromUtf16(kFullTextFolderName) << u"full-text index .* rebuilt"_qs;
    QTest::newRow("full-text index gone")
        << QString() << u"full-text index .* rebuilt: it did not match"_qs;
}

// Damage found as the program starts: one log line, and every page can be found as
// before, with no page saved meanwhile.
void SavedPagesTest::damagedIndexIsRebuilt()
{
    SerialWorker worker;
    QFETCH(QString, damaged);
    QFETCH(QString, logLine);
    QTemporaryDir dir;
    {
        auto index = SavedIndexWriter::open(dir.path());
        QVERIFY(index);
        saveEach(*index, kPages);
    }
    const QString fullText = dir.filePath(QString::fromUtf16(kFullTextFolderName));
    if (damaged.isEmpty()) {
        QVERIFY(QDir(fullText).removeRecursively());
    } else {
        // A named file is damaged itself; the full-text folder is damaged through each file in it.
        // ReadWrite opens without truncating, so 8192 x bytes overwrite the start and leave the
        // rest.
        QStringList files{dir.filePath(damaged)};
        if (QFileInfo(files[0]).isDir()) {
            files.clear();
            for (const QString& name : QDir(fullText).entryList(QDir::Files))
                files.append(fullText + u'/' + name);
        }
        for (const QString& path : files) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.write(QByteArray(8192, 'x')) == 8192);
        }
    }

    // The test fails unless a warning matching logLine is logged while SavedPages starts and mends
    // the index.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logLine));
    {
        // The callback gives the keyword for every address, which a rebuild from the saved files
        // needs; waitForWrites lets the worker's work at start finish before the checks.
        SavedPages saved(dir.path(), worker, [] { return entriesOf(kPages); });
        saved.waitForWrites();
        const auto result = saved.search(u"divination"_qs).result();
        QVERIFY2(result, qPrintable(result.error()));
        QCOMPARE(keywordsOf(*result), (QStringList{u"Divination"_qs, u"Tarot"_qs}));
        QCOMPARE(savedCopyOf(saved, addressOf(u"Markup"_qs)).value().title,
                 u"<b>Bold</b> & \"quoted\""_qs);
        QCOMPARE(saved.space().result().count, kPages.size());
    }
    // Whole again: the next opening finds nothing to mend (no further log line),
    // and leaves the dictionary unread.
    int entriesRead = 0;
    QVERIFY(SavedIndexWriter::open(dir.path(), [&] {
        ++entriesRead;
        return entriesOf(kPages);
    }));
    // No call of the callback means this opening found nothing to rebuild.
    QCOMPARE(entriesRead, 0);
}

// Bytes of the files directly in path; subfolders are not counted.
qint64 folderBytes(const QString& path)
{
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(path).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

// Pages saved one at a time, each committed as the program does when it is idle,
// leave room in the full-text index that the next start gives back.
void SavedPagesTest::compactedAtAStartAfterManyCommits()
{
    SerialWorker worker;
    QTemporaryDir dir;
    const QString fullText = dir.filePath(QString::fromUtf16(kFullTextFolderName));
    qint64 grown = 0;
    {
        auto index = SavedIndexWriter::open(dir.path());
        QVERIFY(index);
        for (int i = 0; i < 60; ++i) {
            // Each save is committed on its own, 60 commits in all, and the full-text folder's
            // size is taken once they are done.
            save(*index, {u"k%1"_qs.arg(i), u"t"_qs, u"a saved page, number %1 of them"_qs.arg(i)});
            QVERIFY(index->commit());
        }
        QVERIFY(index->commitsSinceCompaction() >= 60);
        grown = folderBytes(fullText);
    }
    {
        // waitForWrites lets the start's work on the worker finish; the search then shows no page
        // was lost, k42 being the one page that holds 42.
        SavedPages saved(dir.path(), worker);
        saved.waitForWrites();
        QCOMPARE(saved.search(u"number 42"_qs).result()->hits.size(), 1);
    }
    const auto index = SavedIndexWriter::open(dir.path());
    QVERIFY(index);
    // The counter starts again at zero, and the folder is smaller than it was before.
    QCOMPARE(index->commitsSinceCompaction(), 0);
    QVERIFY2(folderBytes(fullText) < grown,
             qPrintable(u"%1 of %2 bytes"_qs.arg(folderBytes(fullText)).arg(grown)));
}

void SavedPagesTest::readerSeesCommittedWrites()
{
    QTemporaryDir dir;
    auto writer = SavedIndexWriter::open(dir.path());
    QVERIFY(writer);
    // The reader is opened on the same folder before anything is written, and kept open
    // throughout.
    auto reader = SavedIndexReader::open(dir.path());
    QVERIFY2(reader, qPrintable(reader.error()));
    QVERIFY(reader->search(u"tarot"_qs)->hits.isEmpty());
    save(*writer, kPages[1]);
    QVERIFY(writer->commit());
    QCOMPARE(keywordsOf(*reader->search(u"tarot"_qs)), QStringList{u"Tarot"_qs});
    // A compacted index put in place under the reader, and written on after.
    QVERIFY(writer->compact());
    save(*writer, kPages[0]);
    QVERIFY(writer->commit());
    // The reader opened before the compaction still finds both pages, the one written after it
    // included.
    QCOMPARE(keywordsOf(*reader->search(u"divination"_qs)),
             (QStringList{u"Divination"_qs, u"Tarot"_qs}));
    // Only the full-text folder remains after the compaction.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QString::fromUtf16(kFullTextFolderName)});
    // The reader also sees removeAll.
    QVERIFY(writer->removeAll());
    QVERIFY(reader->search(u"tarot"_qs)->hits.isEmpty());
}

void SavedPagesTest::removeAllEmptiesTheFolder()
{
    QTemporaryDir dir;
    auto index = SavedIndexWriter::open(dir.path());
    QVERIFY(index);
    saveEach(*index, kPages);
    // A file of the user's own among the copies must outlive removeAll.
    QVERIFY(writeFileAtomically(dir.filePath(u"notes.txt"_qs), "the user's own"));
    QVERIFY(index->removeAll());
    QCOMPARE(index->space().count, 0);
    QVERIFY(index->search(u"divination"_qs)->hits.isEmpty());
    QVERIFY(index->savedTimes().isEmpty());
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    QVERIFY2(!left.join(u' ').contains(u".mhtml"_qs), qPrintable(left.join(u' ')));
    QVERIFY(left.contains(u"notes.txt"_qs));
}

void SavedPagesTest::unusableFolderIsReported()
{
    QTemporaryDir dir;
    // A regular file named file stands where the folder's parent would be, so opening fails with
    // cannot be made; savedFolderProblem gives the same reason for that file and for a missing
    // path.
    QVERIFY(writeFileAtomically(dir.filePath(u"file"_qs), "x"));
    const auto index = SavedIndexWriter::open(dir.filePath(u"file/saved"_qs));
    QVERIFY(!index);
    QVERIFY2(index.error().contains(u"cannot be made"_qs), qPrintable(index.error()));
    QCOMPARE(savedFolderProblem(dir.filePath(u"file"_qs)),
             u"the folder for saved pages cannot be made"_qs);
    QCOMPARE(savedFolderProblem(dir.filePath(u"missing"_qs)),
             u"the folder for saved pages cannot be made"_qs);
    // An existing folder has no problem, and the checks added no file beside file.
    QCOMPARE(savedFolderProblem(dir.path()), QString());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"file"_qs});
}

void SavedPagesTest::fetchFailureWords_data()
{
    QTest::addColumn<FetchFailureKind>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("words");
    // The site itself cannot be reached: a run of these stops Save All.
    QTest::addColumn<bool>("unreachable");
    // Each row is a kind, the engine's code and text, the words shown and whether the failure
    // means the site cannot be reached; a broken-off connection or an empty answer does not count,
    // a timeout or a refusal does.
    QTest::newRow("HTTP error") << FetchFailureKind::HttpStatus << 404 << QString()
                                << u"the server answered with error 404"_qs << false;
    QTest::newRow("no such name") << FetchFailureKind::Network << -105
                                  << u"net::ERR_NAME_NOT_RESOLVED"_qs
                                  << u"the site's name could not be found"_qs << true;
    QTest::newRow("name lookup failed")
        << FetchFailureKind::Network << -137 << u"net::ERR_NAME_RESOLUTION_FAILED"_qs
        << u"the site's name could not be found"_qs << true;
    QTest::newRow("timed out") << FetchFailureKind::Network << -118
                               << u"net::ERR_CONNECTION_TIMED_OUT"_qs
                               << u"the server did not answer in time"_qs << true;
    QTest::newRow("reset") << FetchFailureKind::Network << -101 << u"net::ERR_CONNECTION_RESET"_qs
                           << u"the connection to the server broke off"_qs << false;
    QTest::newRow("unreachable") << FetchFailureKind::Network << -109
                                 << u"net::ERR_ADDRESS_UNREACHABLE"_qs
                                 << u"the server cannot be reached"_qs << true;
    QTest::newRow("empty answer") << FetchFailureKind::Network << -324
                                  << u"net::ERR_EMPTY_RESPONSE"_qs
                                  << u"the server sent an empty answer"_qs << false;
    QTest::newRow("redirect loop")
        << FetchFailureKind::Network << -310 << u"net::ERR_TOO_MANY_REDIRECTS"_qs
        << u"the page sends the browser round in circles"_qs << false;
    QTest::newRow("refused") << FetchFailureKind::Network << -102
                             << u"net::ERR_CONNECTION_REFUSED"_qs
                             << u"the server refused the connection"_qs << true;
    QTest::newRow("offline") << FetchFailureKind::Network << -106
                             << u"net::ERR_INTERNET_DISCONNECTED"_qs
                             << u"the computer is not connected to a network"_qs << true;
    QTest::newRow("certificate") << FetchFailureKind::Certificate << -202
                                 << u"net::ERR_CERT_AUTHORITY_INVALID"_qs
                                 << u"the site's certificate is not trusted"_qs << false;
    // An unknown code falls back to the generic words, with the engine's text in brackets when
    // there is one.
    QTest::newRow("other, with the engine's text")
        << FetchFailureKind::Network << -999 << u"net::ERR_SOMETHING"_qs
        << u"the page could not be loaded (net::ERR_SOMETHING)"_qs << false;
    QTest::newRow("other, without") << FetchFailureKind::Network << -999 << QString()
                                    << u"the page could not be loaded"_qs << false;
}

void SavedPagesTest::fetchFailureWords()
{
    QFETCH(FetchFailureKind, kind);
    QFETCH(int, code);
    QFETCH(QString, engineText);
    QFETCH(QString, words);
    QFETCH(bool, unreachable);
    QCOMPARE(fetchFailureText(kind, code, engineText), words);
    QCOMPARE(fetchFailureMeansUnreachable(kind, code), unreachable);
}

void SavedPagesTest::unreachableHostsInARow_data()
{
    // Each page's host and whether its failure said the site cannot be reached
    // ("u") or anything else ("-"); the run stops at the page marked with "!".
    QTest::addColumn<QStringList>("pages");
    // Five unreachable failures of one host in a row stop the run at the fifth.
    QTest::newRow("five in a row") << QStringList{"a u", "a u", "a u", "a u", "a u!"};
    // Any other outcome for the host starts its count again.
    QTest::newRow("another outcome starts again")
        << QStringList{"a u", "a u", "a u", "a u", "a -", "a u", "a u", "a u", "a u", "a u!"};
    // Counted per host: a counts 1 to 5 over its pages and stops at the last, while b's other
    // failure starts only b's count again.
    QTest::newRow("host by host") << QStringList{"a u", "b u", "a u", "b -",
                                                 "a u", "a u", "b u", "a u!"};
    // a and a:8080 are counted apart, so a reaches four and a:8080 two, and nothing stops.
    QTest::newRow("another port is another server")
        << QStringList{"a u", "a:8080 u", "a u", "a:8080 u", "a u", "a u"};
}

void SavedPagesTest::unreachableHostsInARow()
{
    QFETCH(QStringList, pages);
    UnreachableHosts hosts;
    for (const QString& page : std::as_const(pages)) {
        const QStringList parts = page.split(u' ');
        const QStringList host = parts[0].split(u':');
        // A host with a port, as a:8080, makes an address with that port on the same name; record
        // is expected true only at the page marked with !.
        const QString address = u"http://"_qs + host[0] + u".example"_qs +
                                (host.size() > 1 ? u':' + host[1] : QString()) + u"/entry"_qs;
        QCOMPARE(hosts.record(address, parts[1].startsWith(u'u')), parts[1].endsWith(u'!'));
    }
}

void SavedPagesTest::plantedFiles_data()
{
    QTest::addColumn<QString>("plant");
    // The keywords whose copies are shown after the start.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("logType");
    QTest::addColumn<QString>("logLine");
    const QStringList all{u"Divination"_qs, u"Tarot"_qs, u"Enochian"_qs};
    const QStringList noTarot{u"Divination"_qs, u"Enochian"_qs};
    // The message types are kept as ints in the column and cast back to QtMsgType for
    // ignoreMessage.
    const int info = QtInfoMsg;
    const int warning = QtWarningMsg;
    // Every row's file column points outside the folder and an extra row names the secret; the
    // start logs a rebuild, and all three copies are shown from their own files.
    QTest::newRow("traversal row")
        << u"traversal"_qs << all << warning << u"full-text index .* rebuilt: it did not match"_qs;
    // Tarot's copy replaced by a link to the private file: Tarot is not shown.
    QTest::newRow("link over a copy")
        << u"link over copy"_qs << noTarot << info << u"not shown .* it is a link"_qs;
    // A link named like Secret's copy is not taken in, and the others are shown.
    QTest::newRow("link named like a copy")
        << u"link as copy"_qs << all << info << u"not taken in .* it is a link"_qs;
    // A file named like Secret's copy, one byte over kMaxSavedFileBytes, is not taken in.
    QTest::newRow("oversized file")
        << u"oversized"_qs << all << info << u"not taken in .* larger than 64 MB"_qs;
    // A folder where Tarot's copy was: Tarot is not shown.
    QTest::newRow("folder in place of a copy")
        << u"folder"_qs << noTarot << info << u"not shown .* not a regular file"_qs;
    // An empty or missing index is rebuilt from the three copies in the folder, with one warning
    // counting them.
    QTest::newRow("0-byte index") << u"empty index"_qs << all << warning
                                  << u"^3 saved copies were missing from the index"_qs;
    QTest::newRow("missing index")
        << u"no index"_qs << all << warning << u"^3 saved copies were missing from the index"_qs;
    // A table of the right name but other columns makes the index rebuilt.
    QTest::newRow("index of another kind")
        << u"other kind"_qs << all << warning
        << u"^the saved pages' index was of another kind and was rebuilt$"_qs;
    // A file where the full-text folder should be makes it rebuilt.
    QTest::newRow("full-text index as a file")
        << u"full text file"_qs << all << warning << u"full-text index .* rebuilt: a file took"_qs;
}

// The saved folder is data: whatever is planted in it or in its index, a start
// shows only the copies saved there, reads no file of the user's outside it, and
// keeps every copy.
void SavedPagesTest::plantedFiles()
{
    SerialWorker worker;
    QFETCH(QString, plant);
    QFETCH(QStringList, shown);
    QFETCH(int, logType);
    QFETCH(QString, logLine);
    QTemporaryDir root;
    const QString folder = root.filePath(u"saved"_qs);
    const QList<Page> pages = kPages.first(3);
    {
        auto index = SavedIndexWriter::open(folder);
        QVERIFY(index);
        saveEach(*index, pages);
    }
    // A private file beside the folder, as a saved page of a dictionary address.
    const QString secretAddress = addressOf(u"Secret"_qs);
    const QByteArray secret = simplePage(secretAddress, u"Secret"_qs, u"xylophagous diary"_qs);
    const QString privatePath = root.filePath(u"private.html"_qs);
    QVERIFY(writeFileAtomically(privatePath, secret));
    const QString tarotCopy = folder + u'/' + savedFileName(addressOf(u"Tarot"_qs));
    const QString secretCopy = folder + u'/' + savedFileName(secretAddress);
    const QString indexPath = folder + u"/index.sqlite"_qs;
    // Removes the SQLite index with its -wal and -shm files, so no leftover log brings back the
    // table.
    const auto removeIndex = [&] {
        for (const char16_t* suffix : {u"", u"-wal", u"-shm"})
            QFile::remove(indexPath + QStringView(suffix));
    };

    if (plant == u"traversal") {
        auto db = Database::openUserFile(indexPath);
        QVERIFY(db);
        // Every row's file now names a path outside the folder, and a new row for the secret
        // address does as well.
        QVERIFY(db->exec("UPDATE saved_pages SET file = '../private.html'"));
        QVERIFY(db->exec("INSERT INTO saved_pages (address, file, keywords, title, saved_at, "
                         "size, text) VALUES ('http://entries.example/Secret', "
                         "'../private.html', 'Secret', 'Secret', 0, 1, 'planted')"));
    } else if (plant == u"link over copy") {
        QVERIFY(QFile::remove(tarotCopy));
        QVERIFY(QFile::link(privatePath, tarotCopy));
    } else if (plant == u"link as copy") {
        QVERIFY(QFile::link(privatePath, secretCopy));
    } else if (plant == u"oversized") {
        QVERIFY(writeFileAtomically(secretCopy, secret));
        // The length is set past the limit without writing that many bytes.
        QVERIFY(QFile::resize(secretCopy, kMaxSavedFileBytes + 1));
    } else if (plant == u"folder") {
        QVERIFY(QFile::remove(tarotCopy));
        QVERIFY(QDir().mkdir(tarotCopy));
    } else if (plant == u"empty index") {
        removeIndex();
        QVERIFY(writeFileAtomically(indexPath, {}));
    } else if (plant == u"no index") {
        removeIndex();
    } else if (plant == u"other kind") {
        removeIndex();
        auto db = Database::openUserFile(indexPath);
        QVERIFY(db);
        QVERIFY(db->exec("CREATE TABLE saved_pages (address TEXT, file TEXT);"
                         "INSERT INTO saved_pages VALUES ('x', '../private.html')"));
    } else if (plant == u"full text file") {
        const QString fullText = folder + u"/fulltext"_qs;
        QVERIFY(QDir(fullText).removeRecursively());
        // A regular file takes the full-text folder's place, its text naming a path outside the
        // folder.
        QVERIFY(writeFileAtomically(fullText, "auto ../../private.html\n"));
    }

    QTest::ignoreMessage(QtMsgType(logType), QRegularExpression(logLine));
    QList<EntryAddress> entries = entriesOf(pages);
    // Secret's address is among the entries a rebuild is given, so only the folder's own checks
    // keep the private file out.
    entries.append({u"Secret"_qs, secretAddress});
    SavedPages saved(folder, worker, [entries] { return entries; });
    saved.waitForWrites();

    for (const Page& page : pages) {
        const auto copy = savedCopyOf(saved, addressOf(page.keyword));
        // A shown copy's file path is the copy's name in the folder, whatever path the table held.
        QCOMPARE(bool(copy), shown.contains(page.keyword));
        if (copy)
            QCOMPARE(copy->filePath, folder + u'/' + savedFileName(addressOf(page.keyword)));
    }
    QVERIFY(!savedCopyOf(saved, secretAddress));
    // xylophagous stands only in the private file, so any hit would mean it was read.
    const auto leaked = saved.search(u"xylophagous"_qs).result();
    QVERIFY2(leaked, qPrintable(leaked.error()));
    QVERIFY(leaked->hits.isEmpty());
    QStringList found = keywordsOf(*saved.search(u"divination"_qs).result());
    found.sort();
    QStringList expected = shown.filter(QRegularExpression(u"^(Divination|Tarot)$"_qs));
    expected.sort();
    QCOMPARE(found, expected);
    // The space counts only the shown copies, and the private file is unchanged.
    QCOMPARE(saved.space().result().count, shown.size());
    QCOMPARE(contentsOf(privatePath), secret);
    for (const Page& page : pages) {
        if (shown.contains(page.keyword))
            QVERIFY(QFileInfo(folder + u'/' + savedFileName(addressOf(page.keyword))).isFile());
    }
}

// Under the usual umask 022 nothing of the saved folder is open to others, and
// what an earlier run left open is closed at the next start.
void SavedPagesTest::privateWhateverTheUmask()
{
    SerialWorker worker;
    // The umask is set to 022 for the test and put back by the guard at its end, whatever the
    // test's outcome.
    const mode_t umaskBefore = ::umask(022);
    const auto restore = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
    QTemporaryDir root;
    const QString data = root.filePath(u"lexivane"_qs);
    const QString folder = data + u"/saved"_qs;
    const QString address = addressOf(u"Tarot"_qs);
    {
        SavedPages saved(folder, worker);
        QSignalSpy stored(&saved, &SavedPages::stored);
        const QString temporary = saved.temporaryPathFor(address);
        QVERIFY(writeFileAtomically(temporary, simplePage(address, u"Tarot"_qs, u"arcana"_qs)));
        saved.storeSavedFile(temporary, address, {u"Tarot"_qs});
        QTRY_COMPARE(stored.size(), 1);
        QCOMPARE(saved.search(u"arcana"_qs).result()->hits.size(), 1);
        // Nothing is open to others while SavedPages is open, nor after it is gone.
        QCOMPARE(openToOthers(data), QStringList());
    }
    QCOMPARE(openToOthers(data), QStringList());

    // As an earlier version or another program left them.
    QDirIterator it(data, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.nextFileInfo());
        QVERIFY(::chmod(QFile::encodeName(entry.filePath()).constData(),
                        entry.isDir() ? 0755 : 0644) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(data).constData(), 0755) == 0);
    // More than five entries are now open to others, among them the data folder, the saved folder,
    // the index and the copy.
    QVERIFY(openToOthers(data).size() > 5);
    // Links from the folder to the user's files elsewhere: those are left as they are,
    // and so is what lies in a linked folder.
    const QString outsideFile = root.filePath(u"notes.txt"_qs);
    const QString outsideFolder = root.filePath(u"papers"_qs);
    const QString inOutsideFolder = outsideFolder + u"/letter.txt"_qs;
    QVERIFY(QDir().mkdir(outsideFolder));
    for (const QString& file : {outsideFile, inOutsideFolder}) {
        QVERIFY(writeFileAtomically(file, "the user's own"));
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(outsideFolder).constData(), 0755) == 0);
    // Two links inside the saved folder, to the user's file and folder outside it.
    QVERIFY(QFile::link(outsideFile, folder + u"/notes-link"_qs));
    QVERIFY(QFile::link(outsideFolder, folder + u"/papers-link"_qs));
    const auto modeOf = [](const QString& path) {
        struct stat info;
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777)
                                                                        : -1;
    };
    {
        SavedPages saved(folder, worker);
        saved.waitForWrites();
        QVERIFY(savedCopyOf(saved, address));
    }
    // The modes outside are unchanged, the file inside the linked folder too, so the start did not
    // follow the links when closing modes.
    QCOMPARE(modeOf(outsideFile), 0644);
    QCOMPARE(modeOf(outsideFolder), 0755);
    QCOMPARE(modeOf(inOutsideFolder), 0644);
    // The saved folder and all in it; its parent is the data folder, which the
    // history file keeps private.
    QCOMPARE(openToOthers(folder), QStringList());
}

void SavedPagesTest::folderThatTakesNoPageSaysWhy_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    // Reasons by cause: a folder owned by another user, a read-only folder, and a read-only
    // full-text index inside a writable folder.
    QTest::newRow("another user's folder")
        << u"give away"_qs << u"the folder belongs to another user"_qs;
    QTest::newRow("read-only folder")
        << u"saved"_qs << u"the folder cannot be written: permission denied"_qs;
    QTest::newRow("read-only full-text index")
        << u"saved/fulltext"_qs << u"the folder cannot be written: permission denied"_qs;
}

// A saved folder that cannot take a page says why, by its cause, and keeps what
// it holds.
void SavedPagesTest::folderThatTakesNoPageSaysWhy()
{
    SerialWorker worker;
    QFETCH(QString, change);
    QFETCH(QString, reason);
    QTemporaryDir root;
    const QString folder = root.filePath(u"saved"_qs);
    {
        auto index = SavedIndexWriter::open(folder);
        QVERIFY(index);
        saveEach(*index, kPages.first(1));
    }
    const QString copy = folder + u'/' + savedFileName(addressOf(kPages[0].keyword));
    const QByteArray copyBytes = contentsOf(copy);
    // Only the superuser can give the folder away, and the superuser writes read-only folders
    // anyway, so each row runs under one kind of user and is skipped under the other.
    const bool superuser = ::geteuid() == 0;
    if (change == u"give away") {
        if (!superuser)
            QSKIP("only the superuser can give a folder to another user");
        // The folder is given to ids other than the superuser's.
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    } else {
        if (superuser)
            QSKIP("the superuser writes a read-only folder");
        // Read-only through and through, as a copy from a read-only medium is.
        for (const QString& name : QDir(root.filePath(change)).entryList(QDir::Files))
            QVERIFY(QFile::setPermissions(root.filePath(change) + u'/' + name, QFile::ReadOwner));
        QVERIFY(::chmod(QFile::encodeName(root.filePath(change)).constData(), 0500) == 0);
    }
    // Write access is given back at the end, so the temporary folder can be removed.
    const auto restore =
        qScopeGuard([&] { ::chmod(QFile::encodeName(root.filePath(change)).constData(), 0700); });

    if (change == u"give away") {
        QCOMPARE(savedFolderProblem(folder), reason);
        SavedPages saved(folder, worker);
        QSignalSpy failed(&saved, &SavedPages::storeFailed);
        const QString address = addressOf(u"Tarot"_qs);
        const QString temporary = saved.temporaryPathFor(address);
        QVERIFY(writeFileAtomically(temporary, simplePage(address, u"Tarot"_qs, u"arcana"_qs)));
        saved.storeSavedFile(temporary, address, {u"Tarot"_qs});
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed[0][1].toString(), reason);
        // The reason is the folder's, so the third argument is true where a refused page in
        // storing gives false: the next page would fail too. No copy is placed.
        QVERIFY(failed[0][2].toBool());
        QVERIFY(!QFile::exists(folder + u'/' + savedFileName(address)));
    } else if (change == u"saved") {
        QCOMPARE(savedFolderProblem(folder), reason);
    } else {
        // Xapian calls a lock file it cannot make a lock held by another program.
        const auto index = SavedIndexWriter::open(folder);
        QVERIFY(!index);
        QCOMPARE(index.error(), reason);
    }
    // In every row the copy already there keeps its bytes.
    QCOMPARE(contentsOf(copy), copyBytes);
}

void SavedPagesTest::storing_data()
{
    QTest::addColumn<QByteArray>("file");
    // When non-zero, the temporary file is stretched to this length after writing, so a file over
    // the limit needs no large write.
    QTest::addColumn<qint64>("sparseSize");
    QTest::addColumn<QString>("failure");
    QTest::newRow("page") << simplePage(addressOf(u"Tarot"_qs), u"Tarot"_qs, u"major arcana"_qs)
                          << qint64(0) << QString();
    // A part of another type and no HTML document.
    QTest::newRow("no document") << QByteArray("Content-Type: image/png\r\n\r\n...") << qint64(0)
                                 << u"the saved page holds no document"_qs;
    QTest::newRow("too large") << QByteArray() << kMaxSavedFileBytes + 1
                               << u"the page is larger than 64 MB"_qs;
}

// A finished file handed over: checked, read, put in place and indexed on the
// writing thread; a refused one leaves nothing behind.
void SavedPagesTest::storing()
{
    SerialWorker worker;
    QFETCH(QByteArray, file);
    QFETCH(qint64, sparseSize);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    SavedPages saved(dir.filePath(u"saved"_qs), worker);
    QSignalSpy stored(&saved, &SavedPages::stored);
    QSignalSpy failed(&saved, &SavedPages::storeFailed);
    const QString address = addressOf(u"Tarot"_qs);
    const QString temporary = saved.temporaryPathFor(address);
    QVERIFY(writeFileAtomically(temporary, file));
    if (sparseSize)
        QVERIFY(QFile::resize(temporary, sparseSize));
    saved.storeSavedFile(temporary, address, {u"Tarot"_qs});
    // Exactly one of stored and storeFailed comes, and the temporary file is gone either way,
    // moved into place or removed.
    QTRY_COMPARE(stored.size() + failed.size(), 1);
    QCOMPARE(failed.isEmpty(), failure.isEmpty());
    QVERIFY(!QFile::exists(temporary));
    if (failure.isEmpty()) {
        // stored carries the address and the file's byte count; the copy is then found, searchable
        // and counted in the space.
        QCOMPARE(stored[0][0].toString(), address);
        QCOMPARE(stored[0][1].toLongLong(), file.size());
        QCOMPARE(savedCopyOf(saved, address).value().keywords, QStringList{u"Tarot"_qs});
        QCOMPARE(keywordsOf(*saved.search(u"arcana"_qs).result()), QStringList{u"Tarot"_qs});
        QCOMPARE(saved.space().result().bytes, file.size());
    } else {
        QCOMPARE(failed[0][0].toString(), address);
        QCOMPARE(failed[0][1].toString(), failure);
        // The page is not kept; the folder would take the next one.
        QVERIFY(!failed[0][2].toBool());
        QVERIFY(!savedCopyOf(saved, address));
        // Nothing of the refused page is left, neither in the folder nor in its partial folder.
        QCOMPARE(QDir(saved.folder()).entryList({u"*.mhtml*"_qs}, QDir::Files), QStringList{});
        QCOMPARE(QDir(saved.folder() + u"/partial"_qs).entryList(QDir::Files), QStringList{});
    }
}

void SavedPagesTest::removingAllCopies()
{
    SerialWorker worker;
    QTemporaryDir dir;
    {
        auto index = SavedIndexWriter::open(dir.path());
        QVERIFY(index);
        saveEach(*index, kPages);
    }
    SavedPages saved(dir.path(), worker);
    // The seven copies saved by the writer are counted.
    QCOMPARE(saved.space().result().count, kPages.size());
    QSignalSpy removed(&saved, &SavedPages::removedAll);
    saved.removeAll();
    QTRY_COMPARE(removed.size(), 1);
    // removedAll comes once, with an empty string as its first argument.
    QCOMPARE(removed[0][0].toString(), QString());
    QCOMPARE(saved.space().result().count, 0);
    QVERIFY(saved.search(u"divination"_qs).result()->hits.isEmpty());

    // A folder that cannot be made gives no place to write.
    QVERIFY(writeFileAtomically(dir.filePath(u"file"_qs), "x"));
    // Its folder cannot be made, so there is no temporary path to write to, and find and search
    // give nothing rather than failing.
    SavedPages nowhere(dir.filePath(u"file/saved"_qs), worker);
    QCOMPARE(nowhere.temporaryPathFor(addressOf(u"Tarot"_qs)), QString());
    QVERIFY(!savedCopyOf(nowhere, addressOf(u"Tarot"_qs)));
    QVERIFY(nowhere.search(u"tarot"_qs).result()->hits.isEmpty());
}

// A search and the space asked for right after a page is handed over, before any
// news of it, see the page: they run after the writes asked for before them.
void SavedPagesTest::readsComeAfterTheWritesAskedBefore()
{
    SerialWorker worker;
    QTemporaryDir dir;
    SavedPages saved(dir.filePath(u"saved"_qs), worker);
    QStringList events;
    connect(&saved, &SavedPages::stored, this, [&] { events.append(u"stored"_qs); });
    const QByteArray file = simplePage(addressOf(u"Tarot"_qs), u"Tarot"_qs, u"major arcana"_qs);
    // Two addresses with the same bytes, so two copies of equal size; nothing waits for the stores
    // before the reads are asked.
    for (const QString& keyword : {u"Tarot"_qs, u"Taroc"_qs}) {
        const QString address = addressOf(keyword);
        const QString temporary = saved.temporaryPathFor(address);
        QVERIFY(writeFileAtomically(temporary, file));
        saved.storeSavedFile(temporary, address, {keyword});
    }
    std::optional<Outcome<SavedSearchResult>> found;
    std::optional<SavedSpace> space;
    saved.search(u"arcana"_qs).then(this, [&](const Outcome<SavedSearchResult>& result) {
        found = result;
        events.append(u"searched"_qs);
    });
    saved.space().then(this, [&](const SavedSpace& result) {
        space = result;
        events.append(u"counted"_qs);
    });
    QTRY_VERIFY(space.has_value());
    // The events come in the order asked: both stores, then the search, then the count, and the
    // reads see both pages.
    QCOMPARE(events, (QStringList{u"stored"_qs, u"stored"_qs, u"searched"_qs, u"counted"_qs}));
    QVERIFY2(*found, qPrintable(found->error()));
    QStringList hits = keywordsOf(**found);
    hits.sort();
    QCOMPARE(hits, (QStringList{u"Taroc"_qs, u"Tarot"_qs}));
    QCOMPARE(space->count, 2);
    QCOMPARE(space->bytes, 2 * file.size());
}

void SavedPagesTest::findIsAnsweredOnTheWorker_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("nothing saved yet") << false;
    QTest::newRow("a copy saved") << true;
}

// Finding a copy opens and reads the index on the worker, after the work asked
// before it: while the worker is held, nothing is answered and no index is made.
void SavedPagesTest::findIsAnsweredOnTheWorker()
{
    QFETCH(bool, stored);
    SerialWorker worker;
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"saved"_qs);
    SavedPages saved(folder, worker);
    const QString address = addressOf(u"Tarot"_qs);
    if (stored) {
        QSignalSpy done(&saved, &SavedPages::stored);
        const QString temporary = saved.temporaryPathFor(address);
        QVERIFY(
            writeFileAtomically(temporary, simplePage(address, u"Tarot"_qs, u"major arcana"_qs)));
        saved.storeSavedFile(temporary, address, {u"Tarot"_qs});
        QTRY_COMPARE(done.size(), 1);
    }
    const QStringList before = QDir(folder).entryList(QDir::Files);

    // HeldWorker keeps the worker from running anything until release.
    HeldWorker held(worker);
    QFuture<std::optional<SavedCopy>> found = saved.find(address);
    QVERIFY(!found.isFinished());
    // The folder exists only if a copy was stored before, so find made neither the folder nor an
    // index while it waited.
    QCOMPARE(QFileInfo::exists(folder), stored);
    QCOMPARE(QDir(folder).entryList(QDir::Files), before);
    held.release();

    QTRY_VERIFY(found.isFinished());
    QCOMPARE(found.result().has_value(), stored);
    if (stored)
        QCOMPARE(found.result()->keywords, QStringList{u"Tarot"_qs});
}

// The count is kept on this thread from the worker's news: read there at start,
// with each page stored (a page saved again counts once) and after a removal. With
// nothing saved, it makes no index.
void SavedPagesTest::countFollowsTheWorkersNews()
{
    SerialWorker worker;
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"saved"_qs);
    {
        SavedPages saved(folder, worker);
        QCOMPARE(saved.count(), 0);
        // After the worker is done there is still no index file: with nothing saved, none was
        // made.
        saved.waitForWrites();
        QVERIFY(!QFileInfo::exists(folder + u'/' + QStringView(kIndexFileName)));

        QSignalSpy stored(&saved, &SavedPages::stored);
        QList<Page> pages = kPages;
        // Divination is stored twice, eight stores in all, and counted once, seven copies.
        pages.append(kPages.first());
        for (const Page& page : pages) {
            const QString address = addressOf(page.keyword);
            const QString temporary = saved.temporaryPathFor(address);
            QVERIFY(writeFileAtomically(temporary, simplePage(address, page.title, page.text)));
            saved.storeSavedFile(temporary, address, {page.keyword});
        }
        QTRY_COMPARE(stored.size(), pages.size());
        QCOMPARE(saved.count(), kPages.size());
    }
    SavedPages saved(folder, worker);
    // The count is read on the worker at start, so it is waited for.
    QTRY_COMPARE(saved.count(), kPages.size());
    QSignalSpy removed(&saved, &SavedPages::removedAll);
    saved.removeAll();
    QTRY_COMPARE(removed.size(), 1);
    QCOMPARE(saved.count(), 0);
}

// The program's end: pages handed over just before it are in place and indexed,
// searchable at the next start, although no news of them came.
void SavedPagesTest::pagesHandedOverAtTheEndAreKept()
{
    SerialWorker worker;
    QTemporaryDir dir;
    {
        // The block ends right after the last hand-over with no wait, so the end of SavedPages has
        // to see the queued stores through before the reader opens.
        SavedPages saved(dir.path(), worker);
        for (const Page& page : kPages) {
            const QString address = addressOf(page.keyword);
            const QString temporary = saved.temporaryPathFor(address);
            QVERIFY(writeFileAtomically(temporary, simplePage(address, page.title, page.text)));
            saved.storeSavedFile(temporary, address, {page.keyword});
        }
    }
    auto index = SavedIndexReader::open(dir.path());
    QVERIFY2(index, qPrintable(index.error()));
    QCOMPARE(index->space().count, kPages.size());
    QCOMPARE(index->find(addressOf(u"Markup"_qs))->keywords, QStringList{u"Markup"_qs});
    QCOMPARE(keywordsOf(*index->search(u"divination"_qs)),
             (QStringList{u"Divination"_qs, u"Tarot"_qs}));
}

void SavedPagesTest::saveAllPlan_data()
{
    QTest::addColumn<QList<EntryAddress>>("entries");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QStringList>("plan");
    const QString a = u"http://a.example/1"_qs;
    const QString b = u"https://b.example/2"_qs;
    // b's two keywords are listed once under it, in the order of their records, and b comes first
    // because One is the first record.
    QTest::newRow("shared address once, in record order")
        << QList<EntryAddress>{{u"One"_qs, b}, {u"Two"_qs, a}, {u"Three"_qs, b}} << QStringList{}
        << QStringList{b + u" One,Three"_qs, a + u" Two"_qs};
    // Only http and https addresses with a host are planned: file, javascript, empty, host-less
    // and relative ones are dropped, and an upper-case scheme is kept as written.
    QTest::newRow("only web pages") << QList<EntryAddress>{{u"f"_qs, u"file:///etc/passwd"_qs},
                                                           {u"j"_qs, u"javascript:alert(1)"_qs},
                                                           {u"e"_qs, QString()},
                                                           {u"n"_qs, u"http:/no-host"_qs},
                                                           {u"r"_qs, u"tarot.html"_qs},
                                                           {u"h"_qs, u"HTTP://upper.example/"_qs}}
                                    << QStringList{} << QStringList{u"HTTP://upper.example/ h"_qs};
    // A copy 29 days old is not fetched again; one 31 days old is.
    QTest::newRow("fresh copies are not fetched again")
        << QList<EntryAddress>{{u"New"_qs, a}, {u"Old"_qs, b}}
        << QStringList{a + u" 29"_qs, b + u" 31"_qs} << QStringList{b + u" Old"_qs};
    // Copies saved today stay; the address with ?3 is another address, so its keyword is still
    // planned.
    QTest::newRow("resume after a stopped run")
        << QList<EntryAddress>{{u"One"_qs, a}, {u"Two"_qs, b}, {u"Three"_qs, a + u"?3"_qs}}
        << QStringList{a + u" 0"_qs, b + u" 0"_qs} << QStringList{a + u"?3 Three"_qs};
}

void SavedPagesTest::saveAllPlan()
{
    QFETCH(QList<EntryAddress>, entries);
    QFETCH(QStringList, saved);
    QFETCH(QStringList, plan);
    QHash<QString, QDateTime> times;
    // Each saved string is an address and an age in days; times maps the address to kNow less that
    // many days.
    for (const QString& each : saved)
        times.insert(each.section(u' ', 0, 0), kNow.addDays(-each.section(u' ', 1).toInt()));
    QStringList made;
    // Each planned page is written as its address and its keywords joined by commas.
    for (const PageToSave& page : lexivane::saveAllPlan(entries, times, kNow))
        made.append(page.address + u' ' + page.keywords.join(u','));
    QCOMPARE(made, plan);
}

QTEST_GUILESS_MAIN(SavedPagesTest)
#include "tst_saved_pages.moc"
