/*
 * Tests the pages the program writes itself and the bookkeeping behind browsing. It covers command
 * links encoded as "lexivane" addresses and parsed back, and the HTML of the start, help,
 * suggestion and failure pages. It also covers middle-shortened addresses, the trail behind Back
 * and Forward, and matching the engine's load reports to the page the program asked for. Two
 * helpers build any page kind around one chosen text and decode the commands its links carry, so
 * most checks compare decoded commands rather than raw href text. Each data-driven slot pairs with
 * a _data method whose rows QFETCH reads back by column name.
 */
#include "core/pages/EntryOnScreen.h"
#include "core/pages/LoadReports.h"
#include "core/pages/LocalPages.h"

#include <QRegularExpression>
#include <QTest>

using namespace lexivane;

namespace {

// Shared start-page facts in field order: program name, version, keyword count, dictionary path
// and maker site. startPage expects "Lexivane 1.75" and "1234 keywords" from them, and the maker
// site is the argument of the page's only link.
const StartPageFacts kFacts{QStringLiteral("Lexivane"), QStringLiteral("1.75"), 1234,
                            QStringLiteral("/usr/share/lexivane/occult.dll"),
                            QStringLiteral("http://www.orvendal.example")};

// Selects which page builder pageWith calls, so the escaping rows can cross every page kind with
// every hostile text.
enum class Page
{
    Start,
    Suggestions,
    EntryNotLoaded,
    PageNotLoaded,
    NoPageYet
};

// Puts one text into each page wherever that page shows text from outside. The start page gets it
// as its dictionary path. The suggestions page uses it as the searched word, the one beginning
// keyword and, with 3 more, beside the similar keyword "Tarot". The entry-not-loaded page uses it
// as both the keyword and the address.
QString pageWith(Page kind, const QString& text, const PageColours& colours = {})
{
    switch (kind) {
    case Page::Start: {
        StartPageFacts facts = kFacts;
        facts.dictionaryPath = text;
        return startPageHtml(facts, colours);
    }
    case Page::Suggestions:
        return suggestionsPageHtml(text, {{text}, 3, {QStringLiteral("Tarot")}}, colours);
    case Page::EntryNotLoaded:
        return entryNotLoadedHtml(text, text, colours);
    case Page::PageNotLoaded:
        return pageNotLoadedHtml(text, colours);
    case Page::NoPageYet:
        return noPageYetHtml(text, colours);
    }
    // Only reached for a value outside the enum; it keeps every path returning.
    return {};
}

// The hrefs of a page's links, decoded back to the commands they run.
QList<LocalCommandLink> commandsOn(const QString& html)
{
    // Every href is decoded, so a link the parser rejects still produces an entry. It is an
    // open-in-browser entry marked "not a command: ", which makes a stray link show up in a failed
    // comparison instead of vanishing.
    QList<LocalCommandLink> commands;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (const auto& match : href.globalMatch(html)) {
        // An href written into HTML carries its ampersands as &amp;, so they are turned back into
        // & before the address is parsed.
        const QString address = match.captured(1).replace(u"&amp;"_qs, u"&"_qs);
        // StrictMode makes a malformed address fail to parse instead of being silently repaired
        // into something that might pass as a command.
        if (const auto command = parseLocalCommand(QUrl(address, QUrl::StrictMode)))
            commands.append(*command);
        else
            commands.append({kOpenInBrowserCommand.toString(), u"not a command: "_qs + address});
    }
    return commands;
}

} // namespace

// QTest::addColumn and QFETCH need these types registered with the meta-type system before they
// can be carried in test rows.
Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(SuggestedKeywords)

class LocalPagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs each slot ending in _data first and then runs its partner slot once per row that
    // the _data slot added.
    void commandRoundTrip_data();
    void commandRoundTrip();
    void otherAddressesAreNoCommands();
    void escaping_data();
    void escaping();
    void suggestionsLinks_data();
    void suggestionsLinks();
    void failurePageLinks();
    void addressShortenedInTheMiddle_data();
    void addressShortenedInTheMiddle();
    void startPage();
    void savedEntriesLine_data();
    void savedEntriesLine();
    void historyKeptAsideLine_data();
    void historyKeptAsideLine();
    void entryOnScreen_data();
    void entryOnScreen();
    void trailKeepsTheNewestPages();
    void loadEndsOfEarlierPagesAreTold_data();
    void loadEndsOfEarlierPagesAreTold();
};

void LocalPagesTest::commandRoundTrip_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("argument");
    // "from" is the offset a command carries, such as where a saved search resumes. Most rows use
    // 0, and the saved-search row uses 50 to show that a non-zero value survives the round trip.
    QTest::addColumn<int>("from");
    QTest::newRow("keyword") << kShowEntryCommand.toString() << "Tarot" << 0;
    // These characters mean something inside a URL query or fragment, so the argument only comes
    // back whole if the encoder escapes each of them.
    QTest::newRow("query characters") << kSearchWebCommand.toString() << "a&b=c#d+e%20f?g" << 0;
    QTest::newRow("blanks kept") << kShowEntryCommand.toString() << "  Leading  " << 0;
    QTest::newRow("right to left")
        << kSearchWebCommand.toString() << "\u05e9\u05dc\u05d5\u05dd" << 0;
    QTest::newRow("address") << kTryAgainCommand.toString() << "http://h.example/a b?x=1&y=%41#f"
                             << 0;
    QTest::newRow("line break, quotes") << kOpenInBrowserCommand.toString() << "a\n\"b'" << 0;
    // An empty argument must come back empty, not missing, and the save-all and remove rows below
    // rely on that.
    QTest::newRow("empty") << kShowEntryCommand.toString() << "" << 0;
    QTest::newRow("saved search, later matches")
        << kSearchSavedCommand.toString() << "\"major arcana\" & more" << 50;
    // Written as a literal rather than a named constant, like the made-up row below, so encoding
    // does not depend on a known command list.
    QTest::newRow("saved copy") << QString("show-saved-copy") << "https://h.example/x?y=1#z" << 0;
    QTest::newRow("save all") << kSaveAllEntriesCommand.toString() << "" << 0;
    QTest::newRow("remove saved copies") << kRemoveSavedCopiesCommand.toString() << "" << 0;
    // A name is the declaring part's own: no list of them is kept here.
    QTest::newRow("a name no page uses yet") << "made-up-command"
                                             << "x" << 0;
}

void LocalPagesTest::commandRoundTrip()
{
    QFETCH(QString, command);
    QFETCH(QString, argument);
    QFETCH(int, from);
    // The address is built, flattened to text and parsed again, and then all three parts must
    // match the inputs exactly, blanks and line breaks included.
    const QUrl url = localCommandAddress(command, argument, from);
    QCOMPARE(url.scheme(), u"lexivane"_qs);
    // Through the text form, as a link on a page carries it.
    const auto parsed = parseLocalCommand(QUrl(url.toString(QUrl::FullyEncoded)));
    QVERIFY(parsed);
    QCOMPARE(parsed->command, command);
    QCOMPARE(parsed->argument, argument);
    QCOMPARE(parsed->from, from);
}

void LocalPagesTest::otherAddressesAreNoCommands()
{
    // Each address here must be rejected. They cover the wrong scheme, a path without a leading
    // slash, a non-numeric or negative "from", upper case, an underscore, a leading dash, a nested
    // path and an empty command name.
    for (const char* address :
         {"http://show-entry?text=a", "lexivane:page/1", "lexivane:/show-entry",
          "lexivane:show-entry?text=a", "lexivane:unknown?text=a", "javascript:alert(1)",
          "lexivane:/search-saved?text=a&from=x", "lexivane:/search-saved?text=a&from=-50",
          "lexivane:/Show-Entry?text=a", "lexivane:/show_entry?text=a", "lexivane:/-x?text=a",
          "lexivane:/show/entry?text=a", "lexivane:/?text=a"})
        QVERIFY2(!parseLocalCommand(QUrl(QString::fromUtf8(address))), address);
}

void LocalPagesTest::escaping_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("text");
    // Each text tries to break out of the page differently: live markup, an already-escaped entity
    // that must be escaped again, quotes that could end an attribute, right-to-left text with a
    // tag, and tags that would close the page's own elements.
    const QList<std::pair<const char*, QString>> texts{
        {"script", QStringLiteral("<script>document.title='x'</script>")},
        {"ampersand", QStringLiteral("Salt & Sulphur &amp;")},
        {"quotes", QStringLiteral("\"double\" and 'single' \" onmouseover=\"x")},
        {"right to left", QStringLiteral("\u05e7\u05d1\u05dc\u05d4 <b>")},
        {"closing tags", QStringLiteral("</title></style></bdi></a>")}};
    const QList<std::pair<const char*, Page>> pages{{"start", Page::Start},
                                                    {"suggestions", Page::Suggestions},
                                                    {"entry not loaded", Page::EntryNotLoaded},
                                                    {"page not loaded", Page::PageNotLoaded},
                                                    {"no page yet", Page::NoPageYet}};
    // Every page kind is paired with every text, so 5 × 5 gives 25 rows named like "start,
    // script".
    for (const auto& [pageName, page] : pages) {
        for (const auto& [textName, text] : texts)
            QTest::addRow("%s, %s", pageName, textName) << page << text;
    }
}

// Whatever the text, it comes out as text: every markup character escaped, the
// page's own markup the only markup, and no address the page would fetch.
void LocalPagesTest::escaping()
{
    QFETCH(Page, page);
    QFETCH(QString, text);
    const QString html = pageWith(page, text);
    // The escaped form must appear somewhere, which shows the text reached the page and was not
    // dropped.
    QVERIFY2(html.contains(htmlEscaped(text)), qPrintable(html));
    // The same page built around a harmless word serves as the reference markup.
    const QString withoutText = pageWith(page, QStringLiteral("plain"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    const auto tagsOf = [](const QString& h) {
        QStringList tags;
        for (const auto& m : tag.globalMatch(h)) {
            // Link targets differ with the text; the tags themselves must not.
            QString t = m.captured(0);
            // Link targets are collapsed to a bare "href" because they legitimately carry the
            // text, encoded. Every other part of each tag must match the reference exactly.
            t.replace(QRegularExpression(QStringLiteral("href=\"[^\"]*\"")), u"href"_qs);
            tags.append(t);
        }
        return tags;
    };
    QCOMPARE(tagsOf(html), tagsOf(withoutText));
    // None of these constructs may appear anywhere in the page, since each one would make the page
    // load something from outside.
    for (const char* fetching : {"src=", "url(", "<link", "@import", "<script"})
        QVERIFY2(!html.contains(QLatin1StringView(fetching), Qt::CaseInsensitive), fetching);
}

void LocalPagesTest::suggestionsLinks_data()
{
    QTest::addColumn<SuggestedKeywords>("keywords");
    QTest::addColumn<QStringList>("headings");
    // The page lists links in this order: other forms, then keywords that begin with the word,
    // then similar ones. The "other forms first" row expects Astrals and Astrality ahead of Astral
    // body and Astrael.
    QTest::addColumn<QStringList>("entries"); // the ShowEntry links, in page order
    QTest::addColumn<bool>("noneSimilar");

    const QString begin = u"Keywords that begin with \u201C<bdi>Astral</bdi>\u201D"_qs;
    const QString similar = u"Similar keywords"_qs;
    // Each SuggestedKeywords is written in field order: beginning keywords, how many more begin
    // with the word, similar keywords, and, in the last two rows, other forms.
    QTest::newRow("both") << SuggestedKeywords{{"Astral body", "Astral plane"}, 0, {"Astrael"}}
                          << QStringList{begin, similar}
                          << QStringList{"Astral body", "Astral plane", "Astrael"} << false;
    QTest::newRow("beginning, with more")
        << SuggestedKeywords{{"Astral body"}, 12, {}} << QStringList{begin}
        << QStringList{"Astral body"} << false;
    QTest::newRow("similar only") << SuggestedKeywords{{}, 0, {"Astrael"}} << QStringList{similar}
                                  << QStringList{"Astrael"} << false;
    // With nothing to suggest, no heading appears, and the page says that no keyword is similar.
    QTest::newRow("none") << SuggestedKeywords{} << QStringList{} << QStringList{} << true;
    const QString forms = u"Other forms of \u201C<bdi>Astral</bdi>\u201D"_qs;
    QTest::newRow("other forms first")
        << SuggestedKeywords{{"Astral body"}, 0, {"Astrael"}, {"Astrals", "Astrality"}}
        << QStringList{forms, begin, similar}
        << QStringList{"Astrals", "Astrality", "Astral body", "Astrael"} << false;
    QTest::newRow("other forms only")
        << SuggestedKeywords{{}, 0, {}, {"Astrals", "Astrality"}} << QStringList{forms}
        << QStringList{"Astrals", "Astrality"} << false;
}

void LocalPagesTest::suggestionsLinks()
{
    QFETCH(SuggestedKeywords, keywords);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, entries);
    QFETCH(bool, noneSimilar);

    const QString html = suggestionsPageHtml(QStringLiteral("Astral"), keywords, {});
    QStringList shownHeadings;
    // The lazy match keeps each heading separate when several headings share one line.
    static const QRegularExpression h2(QStringLiteral("<h2>(.*?)</h2>"));
    for (const auto& match : h2.globalMatch(html))
        shownHeadings.append(match.captured(1));
    QCOMPARE(shownHeadings, headings);
    QCOMPARE(html.contains(u"No keyword in the dictionary is similar to it."_qs), noneSimilar);
    // The "and N more" note is checked only against 12, the single row that sets a count. Every
    // other row must show no such note.
    QCOMPARE(html.contains(u"and 12 more"_qs), keywords.moreBeginning == 12);

    QList<LocalCommandLink> commands = commandsOn(html);
    QVERIFY(!commands.isEmpty());
    // The web-search link is expected last, and every link before it must be a show-entry link for
    // one suggested keyword.
    const LocalCommandLink webSearch = commands.takeLast();
    QCOMPARE(webSearch.command, kSearchWebCommand.toString());
    QCOMPARE(webSearch.argument, u"Astral"_qs);
    QStringList shownEntries;
    for (const LocalCommandLink& command : commands) {
        QCOMPARE(command.command, kShowEntryCommand.toString());
        shownEntries.append(command.argument);
    }
    QCOMPARE(shownEntries, entries);
    QVERIFY(html.contains(u"Search the web for \u201C<bdi>Astral</bdi>\u201D"_qs));
}

void LocalPagesTest::failurePageLinks()
{
    const QString address = QStringLiteral("http://127.0.0.1:9/entry?a=1&b=2");
    const QString html = entryNotLoadedHtml(QStringLiteral("Tarot"), address, {});
    QVERIFY(html.contains(u"The page of \u201C<bdi>Tarot</bdi>\u201D could not be loaded"_qs));
    // The address is shown with its ampersand escaped, and its link arguments below still carry it
    // unescaped.
    QVERIFY(html.contains(u"http://127.0.0.1:9/entry?a=1&amp;b=2"_qs));
    const QList<LocalCommandLink> commands = commandsOn(html);
    // The entry failure page has exactly three links, in this order: try again and open in browser
    // with the full address, then a web search for the keyword.
    QCOMPARE(commands.size(), 3);
    QCOMPARE(commands[0].command, kTryAgainCommand.toString());
    QCOMPARE(commands[0].argument, address);
    QCOMPARE(commands[1].command, kOpenInBrowserCommand.toString());
    QCOMPARE(commands[1].argument, address);
    QCOMPARE(commands[2].command, kSearchWebCommand.toString());
    QCOMPARE(commands[2].argument, u"Tarot"_qs);
    for (const char* caption : {">Try Again<", ">Open in Default Browser<",
                                "Search the Web for \u201C<bdi>Tarot</bdi>\u201D"})
        QVERIFY2(html.contains(QString::fromUtf8(caption)), caption);

    // A page that is no entry has no keyword to search the web for.
    const QString page = pageNotLoadedHtml(address, {});
    QVERIFY(page.contains(u"<h1>This page could not be loaded</h1>"_qs));
    const QList<LocalCommandLink> pageCommands = commandsOn(page);
    QCOMPARE(pageCommands.size(), 2);
    QCOMPARE(pageCommands[0].command, kTryAgainCommand.toString());
    QCOMPARE(pageCommands[0].argument, address);
    QCOMPARE(pageCommands[1].command, kOpenInBrowserCommand.toString());
    QCOMPARE(pageCommands[1].argument, address);

    // An entry without a saved copy says so and offers to save them all.
    const QString entry =
        entryNotLoadedHtml(QStringLiteral("Tarot"), address, {}, SavedCopyNote::NoneSaved);
    QVERIFY(entry.contains(u"No copy of this entry is saved for offline reading."_qs));
    // With SavedCopyNote::NoneSaved, the save-all link is put first, ahead of the three usual
    // links, which makes four in all.
    QCOMPARE(commandsOn(entry).size(), 4);
    QCOMPARE(commandsOn(entry)[0].command, kSaveAllEntriesCommand.toString());
    QVERIFY(entry.contains(u">Save All Entries for Offline Reading<"_qs));

    const QString none = noPageYetHtml(QStringLiteral("Tarot"), {});
    QVERIFY(none.contains(u"this dictionary has no page for it yet"_qs));
    // The no-page-yet page offers a web search and nothing else.
    QCOMPARE(commandsOn(none).size(), 1);
    QCOMPARE(commandsOn(none)[0].command, kSearchWebCommand.toString());
}

void LocalPagesTest::addressShortenedInTheMiddle_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");

    const QString start = u"http://h.example/"_qs;
    QTest::newRow("short") << start + u"a"_qs << start + u"a"_qs;
    // 17 + 103 = 120 characters is exactly the limit, so the address is shown whole.
    QTest::newRow("120 characters, whole")
        << start + QString(103, u'a') << start + QString(103, u'a');
    // 17 + 44 + 60 = 121 characters gets cut. The first 60 characters are kept (17 + 43), then an
    // ellipsis, then the last 59, for 120 in all.
    QTest::newRow("121 characters, cut")
        << start + QString(44, u'a') + QString(60, u'z')
        << start + QString(43, u'a') + u"\u2026"_qs + QString(59, u'z');
    // A character outside the basic plane, where a cut would fall, goes whole.
    const QString clef = u"\U0001D11E"_qs;
    // The clef is two UTF-16 units at positions 59 and 60, so a 60-unit head would split it. The
    // head stops at 59 and drops the clef whole, giving 59 + 1 + 59 = 119.
    QTest::newRow("no half character")
        << start + QString(42, u'a') + clef + QString(200, u'z')
        << start + QString(42, u'a') + u"\u2026"_qs + QString(59, u'z');
}

void LocalPagesTest::addressShortenedInTheMiddle()
{
    QFETCH(QString, address);
    QFETCH(QString, shown);
    // 120 is the limit the rows above are worked against.
    QCOMPARE(shortenedInTheMiddle(address, 120), shown);
    const QString html = pageNotLoadedHtml(address, {});
    // The shortened form is what the failure page shows, escaped and inside <bdi> so right-to-left
    // text cannot reorder what is around it.
    QVERIFY2(html.contains(u"<bdi>"_qs + htmlEscaped(shown) + u"</bdi>"_qs), qPrintable(html));
    // The links keep the whole address.
    QCOMPARE(commandsOn(html).at(0).argument, address);
}

void LocalPagesTest::startPage()
{
    // The colour fields are passed in order, and three of them must show up in the page as inline
    // styles. The fourth is not checked here.
    PageColours dark{u"#1e1e1e"_qs, u"#eeeeee"_qs, u"#8ab4f8"_qs, u"#aaaaaa"_qs};
    const QString html = startPageHtml(kFacts, dark);
    // Every listed string must appear. Together they cover the title line, the keyword count, the
    // dictionary path, the search modes, the shortcuts, the options and the colours.
    for (const char* expected :
         {"Lexivane 1.75", "1234 keywords", "/usr/share/lexivane/occult.dll", "Exact", "WildCard",
          "Google", "Display", "Ctrl+L", "Ctrl+F", "Escape", "Filter as You Type",
          "Show Entry on Selection", "Pages Fill the Window", "Zoom In", "background:#1e1e1e",
          "color:#eeeeee", "color:#8ab4f8"})
        QVERIFY2(html.contains(QString::fromUtf8(expected)), expected);
    // The maker-site link goes through the try-again command, and it is the page's only link while
    // no saved-copy count is set.
    const QList<LocalCommandLink> commands = commandsOn(html);
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].command, kTryAgainCommand.toString());
    QCOMPARE(commands[0].argument, kFacts.makerSite);
    // Sizes are relative, so the page follows the zoom.
    QVERIFY(!html.contains(u"px"_qs));

    // The help page is the same help without the maker's site.
    const QString help = helpPageHtml(u"Lexivane"_qs, u"1.75"_qs, dark);
    // The help sections are taken to be the start page's text from its first <h2> up to the
    // closing body. The help page must contain them unchanged, right after its own heading.
    QString sections = html.mid(html.indexOf(u"<h2>"_qs));
    sections.truncate(sections.indexOf(u"\n</body>"_qs));
    QVERIFY(help.contains(u"<h1>Lexivane 1.75 Help</h1>"_qs + sections));
    QVERIFY(!help.contains(u"maker"_qs));
    // The help page has no links at all, since the maker-site link was its only one on the start
    // page.
    QVERIFY(commandsOn(help).isEmpty());
}

void LocalPagesTest::savedEntriesLine_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("command");
    // A count of -1 means no saved folder, so no saved line and no extra link appear, and only the
    // maker-site link remains.
    QTest::newRow("no saved folder") << qsizetype(-1) << qint64(0) << QString() << QString();
    QTest::newRow("none saved") << qsizetype(0) << qint64(0)
                                << "No entry is saved for offline reading yet."
                                << kSaveAllEntriesCommand.toString();
    // 245 × 1024 + 100 bytes is shown as 245 KB, while 3 bytes shows as 1 KB rather than 0, so a
    // tiny saved copy never reads as empty.
    QTest::newRow("one") << qsizetype(1) << qint64(245 * 1024 + 100)
                         << "1 entry saved for offline reading (245 KB)."
                         << kRemoveSavedCopiesCommand.toString();
    QTest::newRow("a few bytes") << qsizetype(1) << qint64(3)
                                 << "1 entry saved for offline reading (1 KB)."
                                 << kRemoveSavedCopiesCommand.toString();
    // 1024 × 1024 − 10 bytes is shown as 1.0 MB, not as a KB figure just under 1024.
    QTest::newRow("just under a megabyte, rounded up to it")
        << qsizetype(2) << qint64(1024 * 1024 - 10)
        << "2 entries saved for offline reading (1.0 MB)." << kRemoveSavedCopiesCommand.toString();
    // Large totals stay in MB with one decimal, so 1300 × 1024 × 1024 bytes reads 1300.0 MB.
    QTest::newRow("many") << qsizetype(503) << qint64(1300LL * 1024 * 1024)
                          << "503 entries saved for offline reading (1300.0 MB)."
                          << kRemoveSavedCopiesCommand.toString();
}

void LocalPagesTest::savedEntriesLine()
{
    QFETCH(qsizetype, count);
    QFETCH(qint64, bytes);
    QFETCH(QString, line);
    QFETCH(QString, command);
    StartPageFacts facts = kFacts;
    facts.savedCount = count;
    facts.savedBytes = bytes;
    const QString html = startPageHtml(facts, {});
    const QList<LocalCommandLink> commands = commandsOn(html);
    if (command.isEmpty()) {
        QVERIFY(!html.contains(u"saved for offline reading ("_qs));
        QVERIFY(!html.contains(u"No entry is saved"_qs));
        QCOMPARE(commands.size(), 1);
        return;
    }
    QVERIFY2(html.contains(line), qPrintable(html));
    // The saved line adds a second link after the maker site, which is save-all when nothing is
    // saved and remove otherwise.
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands[1].command, command);
    if (command == kRemoveSavedCopiesCommand.toString())
        QVERIFY(html.contains(u">Remove Saved Copies...<"_qs));
}

void LocalPagesTest::historyKeptAsideLine_data()
{
    QTest::addColumn<QString>("keptAs");
    QTest::addColumn<QString>("line");
    // With no kept file name, the start page must not mention the history file at all.
    QTest::newRow("none kept") << QString() << QString();
    QTest::newRow("damaged") << "history.sqlite.damaged-20261213-164000"
                             << "<p class=\"note\">Your history file could not be read; it was "
                                "kept as <bdi>history.sqlite.damaged-20261213-164000</bdi> and a "
                                "new one started. The favorites kept in it were set aside with "
                                "it.</p>";
    // The kept file name appears inside the note escaped, like any outside text.
    QTest::newRow("escaped") << "h<b>&.newer-1"
                             << "kept as <bdi>h&lt;b&gt;&amp;.newer-1</bdi> and a new one started.";
}

void LocalPagesTest::historyKeptAsideLine()
{
    QFETCH(QString, keptAs);
    QFETCH(QString, line);
    StartPageFacts facts = kFacts;
    facts.historyKeptAs = keptAs;
    const QString html = startPageHtml(facts, {});
    if (line.isEmpty())
        QVERIFY(!html.contains(u"history file"_qs));
    else
        QVERIFY2(html.contains(line), qPrintable(html));
}

void LocalPagesTest::entryOnScreen_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("canGoBack");
    QTest::addColumn<bool>("canGoForward");
    QTest::addColumn<QStringList>("read");

    // read:K shows K's live entry at the user's request, passed:K while moving
    // through the list, web:K a web page at K's address, own a page of the
    // program's, failed:K the saved copy standing in for the page on screen.
    QTest::newRow("nothing yet") << ""
                                 << "" << false << false << QStringList{};
    // Each "read" emits entryRead once and adds a step to the trail, so after A and B, Back is
    // open and Forward is not.
    QTest::newRow("each entry read once") << "read:A read:B"
                                          << "B" << true << false << QStringList{"A", "B"};
    // Back and forward move through the trail without emitting entryRead again, so the record
    // stays A, B.
    QTest::newRow("back and forward record nothing")
        << "read:A read:B back forward back"
        << "A" << false << true << QStringList{"A", "B"};
    // Reading C after going back to A drops B from ahead of it, so Forward closes while B stays in
    // the record.
    QTest::newRow("a new page drops those ahead")
        << "read:A read:B back read:C"
        << "C" << true << false << QStringList{"A", "B", "C"};
    QTest::newRow("passing is no reading") << "passed:A"
                                           << "A" << false << false << QStringList{};
    // A default ShownPage is the program's own page. It counts as a step, so Back is open, but it
    // is no entry, so the entry comes out empty.
    QTest::newRow("the program's page is no entry") << "read:A own"
                                                    << "" << true << false << QStringList{"A"};
    // The saved copy replaces B in place. So Back from it reaches A, which is the first step, and
    // Forward is open again, while entryRead still fired only for A and B.
    QTest::newRow("a stand-in is no step") << "read:A read:B failed:B back"
                                           << "A" << false << true << QStringList{"A", "B"};
    // The web page sits at A's address plus "/". A then shown there takes the web page's place
    // instead of adding a step, so Back stays closed.
    QTest::newRow("an entry over its address as a web page")
        << "web:A read:A"
        << "A" << false << false << QStringList{"A"};
    // At a different address, the web page stays as a step of its own behind A.
    QTest::newRow("web page at another address") << "web:X read:A"
                                                 << "A" << true << false << QStringList{"A"};
}

// What the user reads, as the home pane tells it: the entry on screen, where Back
// and Forward lead, and which showings History records.
void LocalPagesTest::entryOnScreen()
{
    QFETCH(QString, steps);
    QFETCH(QString, entry);
    QFETCH(bool, canGoBack);
    QFETCH(bool, canGoForward);
    QFETCH(QStringList, read);

    EntryOnScreen shown;
    QStringList recorded;
    QObject::connect(&shown, &EntryOnScreen::entryRead,
                     [&](const ShownPage& page) { recorded.append(page.keyword); });
    const auto address = [](const QString& key) {
        return "http://e.example/" + key;
    };
    // SkipEmptyParts makes the empty "nothing yet" row run no steps at all.
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        const QString what = step.section(u':', 0, 0);
        // section from 1 onward keeps everything after the first colon, so a step without one,
        // such as "back", gets an empty key.
        const QString key = step.section(u':', 1);
        if (what == "read" || what == "passed") {
            shown.show(liveEntry(key, address(key)), what == "read"
                                                         ? EntryOnScreen::Showing::Read
                                                         : EntryOnScreen::Showing::Passed);
        } else if (what == "web") {
            ShownPage page;
            page.kind = ShownPage::Kind::WebPage;
            // The trailing slash makes the web page's address differ from the entry's only by that
            // slash, which the "web:A read:A" row depends on.
            page.address = address(key) + "/";
            shown.show(page, EntryOnScreen::Showing::Read);
        } else if (what == "own") {
            shown.show(ShownPage{}, EntryOnScreen::Showing::Read);
        } else if (what == "failed") {
            // Dereferences the current page, so a "failed" step may only follow a step that put a
            // page on screen.
            ShownPage copy = *shown.page();
            copy.kind = ShownPage::Kind::SavedCopy;
            copy.afterFailedLoad = true;
            shown.replaceCurrent(copy);
        } else if (what == "back") {
            QVERIFY(shown.back());
        } else if (what == "forward") {
            QVERIFY(shown.forward());
        }
    }
    // value_or gives an empty keyword when nothing on screen is an entry, which lets the "own" and
    // "nothing yet" rows expect "".
    QCOMPARE(shown.entry().value_or(ShownPage{}).keyword, entry);
    QCOMPARE(shown.canGoBack(), canGoBack);
    QCOMPARE(shown.canGoForward(), canGoForward);
    QCOMPARE(recorded, read);
}

// A trail keeps the newest 100 pages: the figure is written out here, so that a
// cap changed by mistake shows.
void LocalPagesTest::trailKeepsTheNewestPages()
{
    PageTrail trail;
    // Pushing 120 pages against a cap of 100 leaves pages 20 to 119, with 119 current.
    for (int i = 0; i < 120; ++i)
        trail.push(liveEntry(QString::number(i), "http://e.example/"));
    QCOMPARE(trail.size(), qsizetype(100));
    QCOMPARE(trail.current()->keyword, "119");
    while (trail.canGoBack())
        trail.back();
    // Walking back to the start reaches page 20, the oldest one kept, and one more back then
    // fails.
    QCOMPARE(trail.current()->keyword, "20");
    QVERIFY(!trail.back());
}

// Expands to a main function that runs every test slot without creating a GUI application object.
QTEST_GUILESS_MAIN(LocalPagesTest)
void LocalPagesTest::loadEndsOfEarlierPagesAreTold_data()
{
    // What the program and the engine did, in order: "ask URL" (the program asks
    // for a page), "start" (the engine tells of a load's start), "end URL" (of a
    // load's end), "end URL loading" (an end told while the pane loads again).
    QTest::addColumn<QStringList>("events");
    // For each end, in order: whether it is of the page coming on screen.
    QTest::addColumn<QList<bool>>("current");
    // Whether a page is still on its way after the last event.
    QTest::addColumn<bool>("pending");

    // Each "current" flag below answers isOfCurrentPage for one end event, in the order the ends
    // arrive.
    QTest::newRow("asked, started, ended")
        << QStringList{"ask http://h/a", "start", "end http://h/a"} << QList<bool>{true} << false;
    QTest::newRow("the page's own navigation")
        << QStringList{"start", "end http://h/b"} << QList<bool>{true} << false;
    QTest::newRow("the end of the page before, told late")
        << QStringList{"ask http://h/b", "end http://h/a", "start", "end http://h/b"}
        << QList<bool>{false, true} << false;
    // The end of "a" is stale and b's end counts even with no start told. Once b has ended, a
    // further end such as "c" counts as current again, like the page's own navigation.
    QTest::newRow("start never told")
        << QStringList{"ask http://h/b", "end http://h/a", "end http://h/b", "end http://h/c"}
        << QList<bool>{false, true, true} << false;
    QTest::newRow("redirected after its start")
        << QStringList{"ask http://h/a", "start", "end http://h/elsewhere"} << QList<bool>{true}
        << false;
    QTest::newRow("asked again before the first one started")
        << QStringList{"ask http://h/a", "ask http://h/b", "end http://h/a", "start",
                       "end http://h/b"}
        << QList<bool>{false, true} << false;
    QTest::newRow("asked again after the first one started")
        << QStringList{"ask http://h/a", "start", "ask http://h/b",
                       "end http://h/a", "start", "end http://h/b"}
        << QList<bool>{false, true} << false;
    // An end told while the pane is already loading again is not of the page coming on screen,
    // even though its address matches the one asked for.
    QTest::newRow("told while loading again")
        << QStringList{"ask http://h/a", "start", "end http://h/a loading", "end http://h/b"}
        << QList<bool>{false, true} << false;
    // The engine's form of each asked address must still match its end. A slash is added to the
    // bare host, the fragment is dropped and "./" is resolved.
    QTest::newRow("the engine's form of the address")
        << QStringList{"ask http://h",   "end http://h/",    "ask http://h/p#part",
                       "end http://h/p", "ask http://h/./q", "end http://h/q"}
        << QList<bool>{true, true, true} << false;
    // pending stays true from an ask until an end matching the asked page is told.
    QTest::newRow("asked, nothing told yet")
        << QStringList{"ask http://h/a"} << QList<bool>{} << true;
    QTest::newRow("asked, started")
        << QStringList{"ask http://h/a", "start"} << QList<bool>{} << true;
    QTest::newRow("only the end of the page before told")
        << QStringList{"ask http://h/b", "end http://h/a"} << QList<bool>{false} << true;
    QTest::newRow("another file") << QStringList{"ask file:///saved/a.mhtml",
                                                 "end file:///saved/b.mhtml",
                                                 "end file:///saved/a.mhtml"}
                                  << QList<bool>{false, true} << false;
}

// A late report of an earlier load's end is told from the end of the page the
// program asked for, whether or not the engine told of that page's start.
void LocalPagesTest::loadEndsOfEarlierPagesAreTold()
{
    QFETCH(QStringList, events);
    QFETCH(QList<bool>, current);
    QFETCH(bool, pending);

    LoadReports loads;
    QList<bool> told;
    for (const QString& event : events) {
        // parts[0] is the event kind and parts[1] the URL. parts.value(2) gives an empty string
        // when there is no third word, so only events ending in "loading" pass true.
        const QStringList parts = event.split(' ');
        if (parts[0] == "ask")
            loads.asked(QUrl(parts[1]));
        else if (parts[0] == "start")
            loads.started();
        else
            told.append(loads.isOfCurrentPage(QUrl(parts[1]), parts.value(2) == "loading"));
    }
    QCOMPARE(told, current);
    // This checks that the last matching end cleared the pending load, and that an ask left
    // unanswered still holds it.
    QCOMPARE(loads.pending(), pending);
}

#include "tst_local_pages.moc"
