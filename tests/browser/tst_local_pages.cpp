#include "browser/LocalPages.h"

#include <QRegularExpression>
#include <QTest>

using namespace lexivane;

namespace {

const StartPageFacts kFacts{QStringLiteral("Lexivane"), QStringLiteral("1.75"), 1234,
                            QStringLiteral("/usr/share/lexivane/occult.dll"),
                            QStringLiteral("http://www.orvendal.example")};

enum class Page
{
    Start,
    Suggestions,
    NotLoaded,
    NoPageYet
};

QString pageWith(Page kind, const QString& text, const PageColours& colours = {})
{
    switch (kind) {
    case Page::Start: {
        StartPageFacts facts = kFacts;
        facts.dictionaryPath = text;
        return startPageHtml(facts, colours);
    }
    case Page::Suggestions:
        return suggestionsPageHtml(text, {text, QStringLiteral("Tarot")}, colours);
    case Page::NotLoaded:
        return pageNotLoadedHtml(text, text, colours);
    case Page::NoPageYet:
        return noPageYetHtml(text, colours);
    }
    return {};
}

// The hrefs of a page's links, decoded back to the commands they run.
QList<LocalCommandLink> commandsOn(const QString& html)
{
    QList<LocalCommandLink> commands;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (const auto& match : href.globalMatch(html)) {
        const QString address = match.captured(1).replace(u"&amp;"_qs, u"&"_qs);
        if (const auto command = parseLocalCommand(QUrl(address, QUrl::StrictMode)))
            commands.append(*command);
        else
            commands.append({LocalCommand::OpenInBrowser, u"not a command: "_qs + address});
    }
    return commands;
}

} // namespace

Q_DECLARE_METATYPE(Page)

class LocalPagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandRoundTrip_data();
    void commandRoundTrip();
    void otherAddressesAreNoCommands();
    void escaping_data();
    void escaping();
    void suggestionsLinks();
    void noSimilarKeyword();
    void failurePageLinks();
    void startPage();
    void savedEntriesLine_data();
    void savedEntriesLine();
};

void LocalPagesTest::commandRoundTrip_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("from");
    QTest::newRow("keyword") << int(LocalCommand::ShowEntry) << "Tarot" << 0;
    QTest::newRow("query characters") << int(LocalCommand::SearchWeb) << "a&b=c#d+e%20f?g" << 0;
    QTest::newRow("blanks kept") << int(LocalCommand::ShowEntry) << "  Leading  " << 0;
    QTest::newRow("right to left")
        << int(LocalCommand::SearchWeb) << "\u05e9\u05dc\u05d5\u05dd" << 0;
    QTest::newRow("address") << int(LocalCommand::TryAgain) << "http://h.example/a b?x=1&y=%41#f"
                             << 0;
    QTest::newRow("line break, quotes") << int(LocalCommand::OpenInBrowser) << "a\n\"b'" << 0;
    QTest::newRow("empty") << int(LocalCommand::ShowEntry) << "" << 0;
    QTest::newRow("saved search, later matches")
        << int(LocalCommand::SearchSaved) << "\"major arcana\" & more" << 50;
    QTest::newRow("saved copy") << int(LocalCommand::ShowSavedCopy) << "https://h.example/x?y=1#z"
                                << 0;
    QTest::newRow("save all") << int(LocalCommand::SaveAllEntries) << "" << 0;
    QTest::newRow("remove saved copies") << int(LocalCommand::RemoveSavedCopies) << "" << 0;
}

void LocalPagesTest::commandRoundTrip()
{
    QFETCH(int, command);
    QFETCH(QString, argument);
    QFETCH(int, from);
    const QUrl url = localCommandAddress(LocalCommand(command), argument, from);
    QCOMPARE(url.scheme(), u"lexivane"_qs);
    // Through the text form, as a link on a page carries it.
    const auto parsed = parseLocalCommand(QUrl(url.toString(QUrl::FullyEncoded)));
    QVERIFY(parsed);
    QCOMPARE(int(parsed->command), command);
    QCOMPARE(parsed->argument, argument);
    QCOMPARE(parsed->from, from);
}

void LocalPagesTest::otherAddressesAreNoCommands()
{
    for (const char* address :
         {"http://show-entry?text=a", "lexivane:page/1", "lexivane:/show-entry",
          "lexivane:show-entry?text=a", "lexivane:unknown?text=a", "javascript:alert(1)",
          "lexivane:/search-saved?text=a&from=x", "lexivane:/search-saved?text=a&from=-50"})
        QVERIFY2(!parseLocalCommand(QUrl(QString::fromUtf8(address))), address);
}

void LocalPagesTest::escaping_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("text");
    const QList<std::pair<const char*, QString>> texts{
        {"script", QStringLiteral("<script>document.title='x'</script>")},
        {"ampersand", QStringLiteral("Salt & Sulphur &amp;")},
        {"quotes", QStringLiteral("\"double\" and 'single' \" onmouseover=\"x")},
        {"right to left", QStringLiteral("\u05e7\u05d1\u05dc\u05d4 <b>")},
        {"closing tags", QStringLiteral("</title></style></bdi></a>")}};
    const QList<std::pair<const char*, Page>> pages{{"start", Page::Start},
                                                    {"suggestions", Page::Suggestions},
                                                    {"not loaded", Page::NotLoaded},
                                                    {"no page yet", Page::NoPageYet}};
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
    QVERIFY2(html.contains(htmlEscaped(text)), qPrintable(html));
    const QString withoutText = pageWith(page, QStringLiteral("plain"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    const auto tagsOf = [](const QString& h) {
        QStringList tags;
        for (const auto& m : tag.globalMatch(h)) {
            // Link targets differ with the text; the tags themselves must not.
            QString t = m.captured(0);
            t.replace(QRegularExpression(QStringLiteral("href=\"[^\"]*\"")), u"href"_qs);
            tags.append(t);
        }
        return tags;
    };
    QCOMPARE(tagsOf(html), tagsOf(withoutText));
    for (const char* fetching : {"src=", "url(", "<link", "@import", "<script"})
        QVERIFY2(!html.contains(QLatin1StringView(fetching), Qt::CaseInsensitive), fetching);
}

void LocalPagesTest::suggestionsLinks()
{
    const QString html =
        suggestionsPageHtml(QStringLiteral("Pentagarm"),
                            {QStringLiteral("Pentagram"), QStringLiteral("Pentagrams")}, {});
    const QList<LocalCommandLink> commands = commandsOn(html);
    QCOMPARE(commands.size(), 3);
    QCOMPARE(commands[0].command, LocalCommand::ShowEntry);
    QCOMPARE(commands[0].argument, u"Pentagram"_qs);
    QCOMPARE(commands[1].argument, u"Pentagrams"_qs);
    QCOMPARE(commands[2].command, LocalCommand::SearchWeb);
    QCOMPARE(commands[2].argument, u"Pentagarm"_qs);
    QVERIFY(html.contains(u"Search the web for \u201C<bdi>Pentagarm</bdi>\u201D"_qs));
}

void LocalPagesTest::noSimilarKeyword()
{
    const QString html = suggestionsPageHtml(QStringLiteral("zzz"), {}, {});
    QVERIFY(html.contains(u"No keyword in the dictionary is similar to it."_qs));
    const QList<LocalCommandLink> commands = commandsOn(html);
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].command, LocalCommand::SearchWeb);
}

void LocalPagesTest::failurePageLinks()
{
    const QString address = QStringLiteral("http://127.0.0.1:9/entry?a=1&b=2");
    const QString html = pageNotLoadedHtml(QStringLiteral("Tarot"), address, {});
    QVERIFY(html.contains(u"http://127.0.0.1:9/entry?a=1&amp;b=2"_qs));
    const QList<LocalCommandLink> commands = commandsOn(html);
    QCOMPARE(commands.size(), 3);
    QCOMPARE(commands[0].command, LocalCommand::TryAgain);
    QCOMPARE(commands[0].argument, address);
    QCOMPARE(commands[1].command, LocalCommand::OpenInBrowser);
    QCOMPARE(commands[1].argument, address);
    QCOMPARE(commands[2].command, LocalCommand::SearchWeb);
    QCOMPARE(commands[2].argument, u"Tarot"_qs);
    for (const char* caption : {">Try Again<", ">Open in Default Browser<",
                                "Search the Web for \u201C<bdi>Tarot</bdi>\u201D"})
        QVERIFY2(html.contains(QString::fromUtf8(caption)), caption);

    // An entry without a saved copy says so and offers to save them all.
    const QString entry =
        pageNotLoadedHtml(QStringLiteral("Tarot"), address, {}, FailedPage::EntryWithoutSavedCopy);
    QVERIFY(entry.contains(u"No copy of this entry is saved for offline reading."_qs));
    QCOMPARE(commandsOn(entry).size(), 4);
    QCOMPARE(commandsOn(entry)[0].command, LocalCommand::SaveAllEntries);
    QVERIFY(entry.contains(u">Save All Entries for Offline Reading<"_qs));

    const QString none = noPageYetHtml(QStringLiteral("Tarot"), {});
    QVERIFY(none.contains(u"this dictionary has no page for it yet"_qs));
    QCOMPARE(commandsOn(none).size(), 1);
    QCOMPARE(commandsOn(none)[0].command, LocalCommand::SearchWeb);
}

void LocalPagesTest::startPage()
{
    PageColours dark{u"#1e1e1e"_qs, u"#eeeeee"_qs, u"#8ab4f8"_qs, u"#aaaaaa"_qs};
    const QString html = startPageHtml(kFacts, dark);
    for (const char* expected :
         {"Lexivane 1.75", "1234 keywords", "/usr/share/lexivane/occult.dll", "Exact", "WildCard",
          "Google", "Display", "Ctrl+L", "Ctrl+F", "Escape", "Filter as You Type",
          "Show Entry on Selection", "Pages Fill the Window", "Zoom In", "background:#1e1e1e",
          "color:#eeeeee", "color:#8ab4f8"})
        QVERIFY2(html.contains(QString::fromUtf8(expected)), expected);
    const QList<LocalCommandLink> commands = commandsOn(html);
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].command, LocalCommand::TryAgain);
    QCOMPARE(commands[0].argument, kFacts.makerSite);
    // Sizes are relative, so the page follows the zoom.
    QVERIFY(!html.contains(u"px"_qs));
}

void LocalPagesTest::savedEntriesLine_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("command");
    QTest::newRow("no saved folder") << qsizetype(-1) << qint64(0) << QString() << -1;
    QTest::newRow("none saved") << qsizetype(0) << qint64(0)
                                << "No entry is saved for offline reading yet."
                                << int(LocalCommand::SaveAllEntries);
    QTest::newRow("one") << qsizetype(1) << qint64(52429)
                         << "1 entry saved for offline reading (0.1 MB)."
                         << int(LocalCommand::RemoveSavedCopies);
    QTest::newRow("many") << qsizetype(503) << qint64(1300LL * 1024 * 1024)
                          << "503 entries saved for offline reading (1300.0 MB)."
                          << int(LocalCommand::RemoveSavedCopies);
}

void LocalPagesTest::savedEntriesLine()
{
    QFETCH(qsizetype, count);
    QFETCH(qint64, bytes);
    QFETCH(QString, line);
    QFETCH(int, command);
    StartPageFacts facts = kFacts;
    facts.savedCount = count;
    facts.savedBytes = bytes;
    const QString html = startPageHtml(facts, {});
    const QList<LocalCommandLink> commands = commandsOn(html);
    if (command < 0) {
        QVERIFY(!html.contains(u"saved for offline reading ("_qs));
        QVERIFY(!html.contains(u"No entry is saved"_qs));
        QCOMPARE(commands.size(), 1);
        return;
    }
    QVERIFY2(html.contains(line), qPrintable(html));
    QCOMPARE(commands.size(), 2);
    QCOMPARE(int(commands[1].command), command);
    if (command == int(LocalCommand::RemoveSavedCopies))
        QVERIFY(html.contains(u">Remove Saved Copies...<"_qs));
}

QTEST_GUILESS_MAIN(LocalPagesTest)
#include "tst_local_pages.moc"
