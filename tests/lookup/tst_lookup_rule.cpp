/*
 * Checks the lookup rule and the matching of followed links to dictionary records. Each test
 * writes a small dictionary file through the fixtures and reads it into a DictionaryView with
 * viewOf. The lookUp rows build a LookupRequest from trigger, mode, box text, list state and
 * preference, and compare the outcome, flattened to one line by describe, with an expected string.
 * The link tests ask entryAt which record a URL leads to, and addressFormsAgree checks that the
 * string and QUrl forms of comparableAddress give the same text.
 */
#include "core/lookup/EntryAddresses.h"
#include "core/lookup/LookupRule.h"
#include "core/store/DictionaryReader.h"
#include "core/store/SharedConnection.h"
#include "support/Fixtures.h"

#include <QTest>

using namespace lexivane;

// Registering both enums as metatypes is what lets addColumn and QFETCH carry them in data rows.
Q_DECLARE_METATYPE(LookupTrigger)
Q_DECLARE_METATYPE(SearchMode)

namespace {

// Records as (Key, Link); "-" stands for a null link. Two keys equal but for
// letter case, one with blanks before it, one without a page and one whose link
// is null.
const QList<std::pair<QString, QString>> kRecords{{"Tarot", "http://x/tarot-upper"},
                                                  {"tarot", "http://x/tarot"},
                                                  {"Tarot Cards", "http://x/cards"},
                                                  {"  Leading", "http://x/leading"},
                                                  {"Blank", ""},
                                                  {"Nolink", "-"},
                                                  {"Rune", "http://x/rune"}};

// Writes the pairs to a fresh dictionary file, opens it read-only and reads all its records
// through a shared connection. A failure at either step stops the whole run with qFatal, so no
// test goes on with a half-built view. "-" becomes std::nullopt while an empty string stays an
// empty link, which keeps the null-link and no-page cases apart.
DictionaryView viewOf(const QList<std::pair<QString, QString>>& records)
{
    // Each view reads a file of its own, kept for the whole run.
    static const QTemporaryDir dir;
    // Gives each file its own name in the one temporary directory, so views made in the same run
    // never share a file: the first call writes occult-1.dll, the second occult-2.dll.
    static int made = 0;
    std::vector<DictionaryEntry> entries;
    for (const auto& [key, link] : records)
        entries.push_back({key, link == "-" ? std::nullopt : std::optional<QString>(link), {}});
    const QString path =
        testing::makeDictionary(dir, entries, QStringLiteral("occult-%1.dll").arg(++made));
    auto db = Database::open(path, Database::Access::ReadOnly);
    if (!db)
        qFatal("cannot open %s: %s", qPrintable(path), qPrintable(db.error()));
    auto snapshot = DictionaryReader::readAll(std::make_shared<SharedConnection>(std::move(*db)));
    if (!snapshot)
        qFatal("cannot read %s: %s", qPrintable(path), qPrintable(snapshot.error()));
    return viewOf(std::move(*snapshot));
}

// What an outcome does, as one line: only the parts it sets, in the order they
// are written back.
QString describe(const LookupOutcome& o)
{
    QStringList parts;
    if (o.webSearch)
        parts << "web " + *o.webSearch;
    if (o.boxText)
        parts << "box " + *o.boxText;
    // Keep writes nothing, so an outcome that leaves everything as it was describes as an empty
    // string, as the selection rows with the preference off or without a page expect.
    switch (o.list) {
    case LookupOutcome::List::Keep:
        break;
    case LookupOutcome::List::Clear:
        parts << "clear";
        break;
    case LookupOutcome::List::Everything:
        parts << "list all";
        break;
    case LookupOutcome::List::Rows: {
        QStringList rows;
        for (const qsizetype row : o.rows)
            rows << QString::number(row);
        // An empty Rows list prints "list none", which stays distinct from Clear: a search without
        // a match lists none, while Enter on an empty dictionary and Search on an unreadable one
        // clear.
        parts << "list " + (rows.isEmpty() ? QString("none") : rows.join(','));
        break;
    }
    }
    if (o.askForTerm)
        parts << "ask";
    if (o.notFound)
        parts << "not found " + *o.notFound;
    if (o.entry)
        parts << "entry " + QString::number(*o.entry);
    if (o.homeNavigation)
        parts << "go " + *o.homeNavigation;
    if (o.homeToFront)
        parts << "front";
    // homeAddress is a plain string, so an empty one counts as not set; a keyword whose page is
    // blank therefore shows no home part.
    if (!o.homeAddress.isEmpty())
        parts << "home " + o.homeAddress;
    return parts.join("; ");
}

} // namespace

class LookupRuleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lookUp_data();
    void lookUp();
    void linksAreEntriesInTheEnginesForm_data();
    void linksAreEntriesInTheEnginesForm();
    void handedOverTermGoesIntoTheBox_data();
    void handedOverTermGoesIntoTheBox();
    void linkLeadsToEntry_data();
    void linkLeadsToEntry();
    void addressFormsAgree_data();
    void addressFormsAgree();
};

// Each row names one user action and the state around it, and its outcome lists the effects in
// describe's order. Records 0 and 1 are the case pair Tarot and tarot, 2 is Tarot Cards, 3 the key
// with blanks before it, 4 the one with an empty link, 5 the null link and 6 Rune.
void LookupRuleTest::lookUp_data()
{
    QTest::addColumn<LookupTrigger>("trigger");
    QTest::addColumn<SearchMode>("mode");
    QTest::addColumn<QString>("box");
    // The list before: how many rows, and the record of the selected one (-1: none).
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("selected");
    // "records", "empty" or "unreadable" (an empty view from a file that failed).
    QTest::addColumn<QString>("dictionary");
    // The trigger's View choice: Show Entry on Selection for a change of the
    // selection, Enter Shows the Entry for Enter and Search.
    QTest::addColumn<bool>("preferenceOn");
    QTest::addColumn<QString>("outcome");

    // Short aliases keep each row on a line: S, E, D, C, L and P are the triggers, X, W and G the
    // modes, and r the readable dictionary.
    const auto S = LookupTrigger::SearchButton;
    const auto E = LookupTrigger::Enter;
    const auto D = LookupTrigger::DisplayButton;
    const auto C = LookupTrigger::DoubleClick;
    const auto L = LookupTrigger::Selection;
    const auto P = LookupTrigger::ChosenOnPage;
    const auto X = SearchMode::Exact;
    const auto W = SearchMode::WildCard;
    const auto G = SearchMode::WebSearch;
    const QString r = "records";

    // The Search button.
    QTest::newRow("search: blank box asks, in every mode")
        << S << G << "   " << 7 << -1 << r << false << "ask";
    // Web mode takes the box text untrimmed, hence two blanks after "web" and one at the end.
    QTest::newRow("search: web mode")
        << S << G << " tarot " << 7 << -1 << r << false << "web  tarot ";
    // Prefix matching ignores letter case, so "TAR" lists records 0, 1 and 2, while the pane gets
    // the trimmed text with its capitals.
    QTest::newRow("search: prefix matches, the trimmed text to the pane")
        << S << X << "  TAR " << 7 << -1 << r << false << "list 0,1,2; go TAR";
    QTest::newRow("search: nothing matches")
        << S << X << "zz" << 7 << -1 << r << false << "list none; not found zz";
    // The key's own blanks count for prefix matching, so "leading" does not reach record 3 here,
    // though Display and a chosen keyword do find it.
    QTest::newRow("search: blanks before a key keep it from prefix matches")
        << S << X << "leading" << 7 << -1 << r << false << "list none; not found leading";
    // With wildcards the pane gets the pattern as typed and the home address gets it without
    // asterisks and lowered: "*ARO*" becomes "aro". In the next row " z*z " is reported as "zz"
    // not found but goes home as " zz ", blanks kept.
    QTest::newRow("search: wildcard hands its pattern over")
        << S << W << "*ARO*" << 7 << -1 << r << false << "list 0,1,2; go *ARO*; home aro";
    QTest::newRow("search: wildcard miss names the term without asterisks")
        << S << W << " z*z " << 7 << -1 << r << false << "list none; not found zz; home  zz ";
    // An empty dictionary leaves the list alone, so the outcome depends on listed: three rows go
    // to the pane, none gives not found.
    QTest::newRow("search: empty dictionary leaves the list, which decides")
        << S << X << "tarot" << 3 << -1 << "empty" << false << "go tarot";
    QTest::newRow("search: empty dictionary, empty list")
        << S << X << "tarot" << 0 << -1 << "empty" << false << "not found tarot";
    // Unreadable differs from empty only by dictionaryUnreadable, yet it clears the three listed
    // rows instead of keeping them.
    QTest::newRow("search: unreadable dictionary finds nothing")
        << S << X << "tarot" << 3 << -1 << "unreadable" << false << "clear; not found tarot";

    // Enter in the box.
    QTest::newRow("enter: empty box lists everything and asks")
        << E << X << "" << 2 << -1 << r << false << "list all; ask";
    // Blanks count as text: the trimmed, empty term prefix-matches every record, record 3
    // included, and the home pane comes to the front instead of asking.
    QTest::newRow("enter: blanks are not empty")
        << E << X << "   " << 2 << -1 << r << false << "list 0,1,2,3,4,5,6; front";
    QTest::newRow("enter: web mode, even empty") << E << G << "" << 2 << -1 << r << false << "web ";
    QTest::newRow("enter: found") << E << X << "rune" << 7 << -1 << r << false << "list 6; front";
    // With the preference on, a listed key equal to the trimmed term, ignoring case, is opened: "
    // TAROT " opens record 0, the first of the case pair, and hands its link home.
    QTest::newRow("enter shows the entry: a listed keyword is the term")
        << E << X << " TAROT " << 7 << -1 << r << true
        << "list 0,1,2; entry 0; front; home http://x/tarot-upper";
    QTest::newRow("enter shows the entry: none is the term, the list alone")
        << E << X << "tar" << 7 << -1 << r << true << "list 0,1,2; front";
    QTest::newRow("enter shows the entry: wildcard, the term without asterisks")
        << E << W << "*rune*" << 7 << -1 << r << true
        << "list 6; entry 6; front; home http://x/rune";
    // Record 3 would equal "leading" without its blanks, but the prefix search leaves it unlisted,
    // so nothing opens.
    QTest::newRow("enter shows the entry: the equal key is not listed")
        << E << X << "leading" << 7 << -1 << r << true << "list none; not found leading";
    // With the preference on, Search acts as Enter does and opens the entry rather than sending
    // the text to the pane.
    QTest::newRow("search shows the entry instead of handing the text over")
        << S << X << "rune" << 7 << -1 << r << true << "list 6; entry 6; front; home http://x/rune";
    QTest::newRow("enter: empty dictionary clears the list")
        << E << X << "tarot" << 3 << -1 << "empty" << false << "clear; not found tarot";

    // The Display button.
    QTest::newRow("display: web mode searches")
        << D << G << "rune" << 7 << 6 << r << false << "web rune";
    QTest::newRow("display: empty box lists everything and asks")
        << D << X << "" << 2 << 1 << r << false << "list all; ask";
    // Without a selection the typed text decides; "TAROT " matches both records of the case pair
    // and the first one wins.
    QTest::newRow("display: case pair, the first record wins")
        << D << X << "TAROT " << 7 << -1 << r << false
        << "entry 0; front; home http://x/tarot-upper";
    // A selection outranks the box: typed "tar" is ignored, the box takes the selected key and
    // record 2 opens, even in wildcard mode.
    QTest::newRow("display: the selection decides, not the typed text")
        << D << W << "tar" << 7 << 2 << r << false
        << "box Tarot Cards; entry 2; front; home http://x/cards";
    QTest::newRow("display: each of a case pair shows its own record")
        << D << X << "x" << 7 << 1 << r << false
        << "box tarot; entry 1; front; home http://x/tarot";
    QTest::newRow("display: the first of the pair, its own")
        << D << X << "x" << 7 << 0 << r << false
        << "box Tarot; entry 0; front; home http://x/tarot-upper";
    // Display finds record 3 by its text although its key starts with blanks, unlike the prefix
    // search above.
    QTest::newRow("display: a key with blanks before it is found by its text")
        << D << X << "leading" << 7 << -1 << r << false << "entry 3; front; home http://x/leading";
    QTest::newRow("display: selected key with blanks before it")
        << D << X << "x" << 7 << 3 << r << false
        << "box   Leading; entry 3; front; home http://x/leading";
    // With nothing listed no entry opens, yet the address of the matching record is still handed
    // home.
    QTest::newRow("display: an empty list is not found, the address handed over")
        << D << X << "tarot" << 0 << -1 << r << false
        << "not found tarot; home http://x/tarot-upper";
    // With no matching record the home address is the term trimmed and lowered: " Tar " reports
    // "Tar" not found and hands "tar" home.
    QTest::newRow("display: no record of the term")
        << D << X << " Tar " << 3 << -1 << r << false << "not found Tar; home tar";
    QTest::newRow("display: keyword without a page")
        << D << X << "blank" << 7 << -1 << r << false << "entry 4; front";
    // A null link falls back to the term, as a missing record does, while the empty link of the
    // row above gives no home part at all.
    QTest::newRow("display: keyword with a null link")
        << D << X << "nolink" << 7 << -1 << r << false << "entry 5; front; home nolink";
    QTest::newRow("display: empty dictionary")
        << D << X << "tarot" << 0 << -1 << "empty" << false << "not found tarot; home tarot";

    // A double click on the list.
    QTest::newRow("double click: in web mode too")
        << C << G << "x" << 7 << 6 << r << false << "box Rune; entry 6; front; home http://x/rune";
    // Unlike Display, the double click hands the term home trimmed but keeping its capitals: " Zz
    // " becomes "Zz", where Display gave "tar" for " Tar ".
    QTest::newRow("double click: the trimmed text, not lowered, is handed over")
        << C << X << " Zz " << 2 << -1 << r << false << "not found Zz; home Zz";
    QTest::newRow("double click: the second of a case pair, its own record")
        << C << X << "x" << 7 << 1 << r << false
        << "box tarot; entry 1; front; home http://x/tarot";
    QTest::newRow("double click: empty list") << C << X << "tarot" << 0 << -1 << r << false
                                              << "not found tarot; home http://x/tarot-upper";

    // A change of the selection.
    QTest::newRow("selection: preference off") << L << X << "" << 7 << 2 << r << false << "";
    // With the preference on, the selected record opens but the box is left as it is, so no box
    // part appears.
    QTest::newRow("selection: its entry, the box as it is")
        << L << X << "" << 7 << 2 << r << true << "entry 2; front; home http://x/cards";
    QTest::newRow("selection: the second of a case pair, its own record")
        << L << X << "" << 7 << 1 << r << true << "entry 1; front; home http://x/tarot";
    // A selected record with an empty or null link produces nothing, unlike Display, which still
    // opens such records.
    QTest::newRow("selection: no page, no word") << L << X << "" << 7 << 4 << r << true << "";
    QTest::newRow("selection: null link, no word") << L << X << "" << 7 << 5 << r << true << "";

    // A keyword chosen on one of the program's pages.
    QTest::newRow("chosen: its prefix matches, the first of the case pair shown")
        << P << W << "tarot" << 1 << 6 << r << false
        << "box tarot; list 0,1,2; entry 0; front; home http://x/tarot-upper";
    // A chosen keyword lists record 3 in spite of its leading blanks, where Search with "leading"
    // listed none.
    QTest::newRow("chosen: a key with blanks before it is listed in its place")
        << P << X << "Leading" << 7 << -1 << r << false
        << "box Leading; list 3; entry 3; front; home http://x/leading";
    QTest::newRow("chosen: unknown keyword")
        << P << X << "zz" << 7 << -1 << r << false << "box zz; list none; not found zz; home zz";
    QTest::newRow("chosen: empty dictionary")
        << P << X << "tarot" << 7 << -1 << "empty" << false
        << "box tarot; list none; not found tarot; home tarot";
}

void LookupRuleTest::lookUp()
{
    QFETCH(LookupTrigger, trigger);
    QFETCH(SearchMode, mode);
    QFETCH(QString, box);
    QFETCH(int, listed);
    QFETCH(int, selected);
    QFETCH(QString, dictionary);
    QFETCH(bool, preferenceOn);
    QFETCH(QString, outcome);

    // Each file is written and read once for every row.
    static const DictionaryView records = viewOf(kRecords), empty = viewOf(decltype(kRecords){});
    // Both "empty" and "unreadable" rows read the empty view; only the dictionaryUnreadable flag
    // set below tells them apart.
    const DictionaryView& view = dictionary == "records" ? records : empty;
    LookupRequest request;
    request.trigger = trigger;
    request.mode = mode;
    request.boxText = box;
    request.listedCount = listed;
    // A selection carries the key read from the view's own snapshot, so row and key always agree;
    // -1 leaves the request's selection as it was.
    if (selected >= 0)
        request.selected = SelectedKeyword{selected, view.snapshot->key(selected)};
    request.dictionaryUnreadable = dictionary == "unreadable";
    // The one preference column feeds exactly one flag: showEntryOnSelection for Selection rows,
    // enterShowsEntry for every other trigger.
    request.showEntryOnSelection = preferenceOn && trigger == LookupTrigger::Selection;
    request.enterShowsEntry = preferenceOn && trigger != LookupTrigger::Selection;

    QCOMPARE(describe(lexivane::lookUp(request, view)), outcome);
}

// Each row pairs a link as stored in the dictionary with one as followed, and says whether entryAt
// should lead back to Tarot. Scheme and host compare without case, and a fragment or a missing
// root slash is ignored; path case, query and scheme count, and a javascript: link never matches.
void LookupRuleTest::linksAreEntriesInTheEnginesForm_data()
{
    QTest::addColumn<QString>("dictionaryLink");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("entry");

    QTest::newRow("the same address") << "https://en.example.org/wiki/Tarot"
                                      << "https://en.example.org/wiki/Tarot" << true;
    QTest::newRow("scheme and host in capitals") << "HTTPS://EN.Example.org/wiki/Tarot"
                                                 << "https://en.example.org/wiki/Tarot" << true;
    QTest::newRow("a jump inside the page") << "https://en.example.org/wiki/Tarot"
                                            << "https://en.example.org/wiki/Tarot#History" << true;
    QTest::newRow("the root without its slash") << "http://tarot.example"
                                                << "http://tarot.example/" << true;
    QTest::newRow("the path's letters count") << "https://en.example.org/wiki/Tarot"
                                              << "https://en.example.org/wiki/tarot" << false;
    QTest::newRow("another query") << "https://en.example.org/w?title=Tarot"
                                   << "https://en.example.org/w?title=Aura" << false;
    QTest::newRow("another scheme") << "http://en.example.org/wiki/Tarot"
                                    << "https://en.example.org/wiki/Tarot" << false;
    QTest::newRow("no web address in the dictionary") << "javascript:alert(1)"
                                                      << "javascript:alert(1)" << false;
}

void LookupRuleTest::linksAreEntriesInTheEnginesForm()
{
    QFETCH(QString, dictionaryLink);
    QFETCH(QString, link);
    QFETCH(bool, entry);
    // Tarot is stored second behind another record, so a match has to find it by its link rather
    // than take the first record; each row writes a new file.
    const DictionaryView view = viewOf(QList<std::pair<QString, QString>>{
        {"Other", "https://other.example/"}, {"Tarot", dictionaryLink}});
    const auto found = entryAt(view, QUrl(link));
    QCOMPARE(found.has_value(), entry);
    if (found)
        QCOMPARE(found->keyword, "Tarot");
}

// A term from a later start or the popup is looked up as Enter looks up the box,
// and the box takes it whatever the lookup then does.
void LookupRuleTest::handedOverTermGoesIntoTheBox_data()
{
    QTest::addColumn<SearchMode>("mode");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("found") << SearchMode::Exact << "rune"
                           << "box rune; list 6; front";
    QTest::newRow("not found") << SearchMode::Exact << "zodiac"
                               << "box zodiac; list none; not found zodiac";
    QTest::newRow("web mode") << SearchMode::WebSearch << "rune"
                              << "web rune; box rune";
}

// Only termHandedOver and listedCount set the request apart from a plain Enter; the rows expect
// Enter's own outcome with a box part added, on a miss and in web mode too.
void LookupRuleTest::handedOverTermGoesIntoTheBox()
{
    QFETCH(SearchMode, mode);
    QFETCH(QString, term);
    QFETCH(QString, outcome);
    static const DictionaryView records = viewOf(kRecords);
    LookupRequest request;
    request.trigger = LookupTrigger::Enter;
    request.mode = mode;
    request.boxText = term;
    request.termHandedOver = true;
    request.listedCount = 2;
    QCOMPARE(describe(lexivane::lookUp(request, records)), outcome);
}

// Records whose links the engine would write otherwise: case in the scheme and
// host, no root path, a fragment, a default port, letters beyond ASCII, a space;
// two keywords on one address, the later one listed first by the alphabet.
const QList<std::pair<QString, QString>> kLinked{{"Tarot", "HTTP://Example.ORG/tarot"},
                                                 {"Aleph", "http://example.org/tarot#letters"},
                                                 {"  Maker", "http://maker.example"},
                                                 {"Runes", "http://example.org/r\u00fcnen"},
                                                 {"Sigil", "https://example.org:443/sigil?x=1&y=2"},
                                                 {"Spaced", "http://example.org/two words"},
                                                 {"Nolink", "-"},
                                                 {"Blank", ""},
                                                 {"Case", "http://example.org/Case"}};

void LookupRuleTest::linkLeadsToEntry_data()
{
    QTest::addColumn<QString>("url");
    // The keyword as listed and the address as the dictionary has it; empty: no entry.
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("address");

    QTest::newRow("as the engine writes it") << "http://example.org/tarot"
                                             << "Tarot"
                                             << "HTTP://Example.ORG/tarot";
    QTest::newRow("fragment dropped") << "http://example.org/tarot#history"
                                      << "Tarot"
                                      << "HTTP://Example.ORG/tarot";
    // Tarot and Aleph share this address once Aleph's fragment is dropped; the earlier record wins
    // although Aleph comes first by the alphabet.
    QTest::newRow("shared address: the first record") << "http://EXAMPLE.org/tarot"
                                                      << "Tarot"
                                                      << "HTTP://Example.ORG/tarot";
    // The keyword comes back without its blanks, while the address stays exactly as stored,
    // without the root slash.
    QTest::newRow("root path, keyword trimmed") << "http://maker.example/"
                                                << "Maker"
                                                << "http://maker.example";
    QTest::newRow("escaped letters") << "http://example.org/r%C3%BCnen"
                                     << "Runes"
                                     << "http://example.org/r\u00fcnen";
    // The stored 443 is the default port of https and drops out of the comparison.
    QTest::newRow("default port and query") << "https://example.org/sigil?x=1&y=2"
                                            << "Sigil"
                                            << "https://example.org:443/sigil?x=1&y=2";
    QTest::newRow("escaped space") << "http://example.org/two%20words"
                                   << "Spaced"
                                   << "http://example.org/two words";
    QTest::newRow("path case counts") << "http://example.org/case"
                                      << ""
                                      << "";
    QTest::newRow("another query") << "https://example.org/sigil?x=1"
                                   << ""
                                   << "";
    QTest::newRow("another scheme") << "http://example.org/sigil?x=1&y=2"
                                    << ""
                                    << "";
    QTest::newRow("a web page") << "http://example.org/"
                                << ""
                                << "";
    QTest::newRow("the program's page") << "lexivane:page/1"
                                        << ""
                                        << "";
    QTest::newRow("an empty link is no page") << ""
                                              << ""
                                              << "";
}

// Parses strictly, then checks that the entry reports the dictionary's own text of the address,
// not the followed URL, and that its record number leads to that same link in the snapshot.
void LookupRuleTest::linkLeadsToEntry()
{
    QFETCH(QString, url);
    QFETCH(QString, keyword);
    QFETCH(QString, address);

    static const DictionaryView view = viewOf(kLinked);
    const std::optional<LinkedEntry> entry = entryAt(view, QUrl(url, QUrl::StrictMode));
    QCOMPARE(entry.has_value(), !keyword.isEmpty());
    if (!entry)
        return;
    QCOMPARE(entry->keyword, keyword);
    QCOMPARE(entry->address, address);
    QCOMPARE(view.snapshot->link(entry->record), address);
}

// A dictionary's link is compared through a quick path when it is plain text; it
// must give what the parser gives, or links would miss their entries.
void LookupRuleTest::addressFormsAgree_data()
{
    QTest::addColumn<QString>("link");
    for (const char* link :
         {"http://example.org/tarot", "HTTPS://Example.Org", "http://example.org/a?b=c&d=e#f",
          "http://example.org/~user/it's(1)!*,;$+=", "http://example.org/path/",
          "http://example.org?query", "http://example.org#top", "http://EXAMPLE.org/A/B"})
        QTest::newRow(link) << QString::fromLatin1(link);
}

// The string overload must give what the QUrl overload gives. The links cover capitals in scheme
// and host, query, fragment, a trailing slash, a missing path, and characters such as ~ ' ( ) ! *
// , ; $ + = in the path.
void LookupRuleTest::addressFormsAgree()
{
    QFETCH(QString, link);
    QCOMPARE(comparableAddress(link), comparableAddress(QUrl(link)));
}

QTEST_GUILESS_MAIN(LookupRuleTest)
#include "tst_lookup_rule.moc"
