/*
 * Checks the HTML of the History and Favorites pages: which local command links they carry and in
 * what order, the text they show, and that any keyword stays escaped text so the page's tags never
 * change. The pages are built from fixed data, a UK English locale and a fixed day, so headings,
 * times and link lists are predictable. The helpers turn a page back into its list of commands, or
 * into its list of tags with the link targets blanked.
 */
#include "core/history/HistoryPages.h"

#include <QRegularExpression>
#include <QTest>

using namespace lexivane;

namespace {

const QLocale kLocale(QLocale::English, QLocale::UnitedKingdom);
const QDate kToday(2026, 12, 13);

// The commands a page's links run, in the page's order.
QList<LocalCommandLink> commandsOn(const QString& html)
{
    QList<LocalCommandLink> commands;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (const auto& match : href.globalMatch(html)) {
        const QString address = match.captured(1).replace(u"&amp;"_qs, u"&"_qs);
        const auto command = parseLocalCommand(QUrl(address, QUrl::StrictMode));
        commands.append(command ? *command
                                : LocalCommandLink{kOpenInBrowserCommand.toString(), address});
    }
    return commands;
}

QString historyPage(const QStringList& keywords, bool keepHistory = true)
{
    HistoryList history;
    for (const QString& k : keywords)
        history.append({k, u"http://h.example/"_qs, QDateTime(kToday, QTime(10, 30)).toUTC()});
    return historyPageHtml(historyByDay(history, kToday, kLocale), keepHistory, kLocale, {});
}

QString favoritesPage(const QStringList& keywords, const QString& address = u"http://h.example/"_qs)
{
    FavoritesList favorites;
    for (const QString& k : keywords)
        favorites.append({k, address, {}});
    // The dictionary check rejects only "Gone", so that favorite alone should be marked as
    // missing.
    return favoritesPageHtml(favorites, [](const QString& k) { return k != u"Gone"; }, {});
}

QStringList tagsOf(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression target(QStringLiteral("href=\"[^\"]*\""));
    QStringList tags;
    for (const auto& m : tag.globalMatch(html))
        tags.append(m.captured(0).replace(target, u"href"_qs));
    return tags;
}

} // namespace

class HistoryPagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void historyLinks();
    void emptyAndOff();
    void favoritesLinks();
    void hostileKeywords_data();
    void hostileKeywords();
};

void HistoryPagesTest::historyLinks()
{
    const QString html = historyPage({"Tarot", "Rune"});
    const QList<LocalCommandLink> commands = commandsOn(html);
    // One Clear History link comes first, then one show link per keyword in the order given.
    QCOMPARE(commands.size(), 3);
    QCOMPARE(commands[0].command, kClearHistoryCommand.toString());
    QCOMPARE(commands[1].command, kShowEntryCommand.toString());
    QCOMPARE(commands[1].argument, u"Tarot"_qs);
    QCOMPARE(commands[2].argument, u"Rune"_qs);
    for (const char* expected :
         {"<h1>History</h1>", ">Clear History<", "<h2>Today</h2>", "<title>History</title>"})
        QVERIFY2(html.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(html.contains(kLocale.toString(QTime(10, 30), QLocale::ShortFormat)));
    QVERIFY(!html.contains(u"Keep History is off"_qs));
}

void HistoryPagesTest::emptyAndOff()
{
    const QString empty = historyPage({});
    QVERIFY(empty.contains(u"No keyword has been recorded."_qs));
    QVERIFY(commandsOn(empty).isEmpty());
    const QString off = historyPage({"Tarot"}, false);
    QVERIFY(off.contains(u"Keep History is off"_qs));
    // With keeping off, the notice appears and the page still carries two links for its one
    // recorded keyword.
    QCOMPARE(commandsOn(off).size(), 2);
    QVERIFY(favoritesPage({}).contains(u"No favorites yet."_qs));
}

void HistoryPagesTest::favoritesLinks()
{
    const QString address = u"http://h.example/entry?a=1&b=2"_qs;
    const QString html = favoritesPage({"Aura", "Gone"}, address);
    const QList<LocalCommandLink> commands = commandsOn(html);
    // Each favorite gives a show link followed by a remove link, so two favorites make four.
    QCOMPARE(commands.size(), 4);
    QCOMPARE(commands[0].command, kShowEntryCommand.toString());
    QCOMPARE(commands[0].argument, u"Aura"_qs);
    QCOMPARE(commands[1].command, kRemoveFavoriteCommand.toString());
    QCOMPARE(commands[1].argument, u"Aura"_qs);
    QCOMPARE(commands[3].command, kRemoveFavoriteCommand.toString());
    QCOMPARE(commands[3].argument, u"Gone"_qs);
    // The address appears escaped, & as &amp;, inside bdi.
    QVERIFY(html.contains(u"<bdi>http://h.example/entry?a=1&amp;b=2</bdi>"_qs));
    // Only the keyword this dictionary lacks is marked.
    QCOMPARE(html.count(u"(not in this dictionary)"_qs), 1);
    QVERIFY(html.indexOf(u"(not in this dictionary)"_qs) > html.indexOf(u">Gone<"_qs));
}

void HistoryPagesTest::hostileKeywords_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::newRow("markup") << "<script>document.title='x'</script><img src=x>";
    QTest::newRow("quotes") << "\" onmouseover=\"x' &amp;";
    QTest::newRow("right to left") << "\u05e7\u05d1\u05dc\u05d4 \u202e</bdi>";
    QTest::newRow("10,000 characters") << QString(10000, u'<');
}

// Whatever the keyword, it stands as text: escaped, the page's own tags the only
// tags, its links still naming it exactly.
void HistoryPagesTest::hostileKeywords()
{
    // Each keyword is put on both pages. Comparing its tag list with that of a page for "plain"
    // shows the keyword added no tag, and the last link must carry the keyword back unchanged.
    QFETCH(QString, keyword);
    for (const bool history : {true, false}) {
        const QString html = history ? historyPage({keyword}) : favoritesPage({keyword});
        const QString plain = history ? historyPage({u"plain"_qs}) : favoritesPage({u"plain"_qs});
        QVERIFY(html.contains(htmlEscaped(keyword)));
        QCOMPARE(tagsOf(html), tagsOf(plain));
        const QList<LocalCommandLink> commands = commandsOn(html);
        QVERIFY(!commands.isEmpty());
        QCOMPARE(commands.last().argument, keyword);
    }
}

// The tests run under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(HistoryPagesTest)
#include "tst_history_pages.moc"
