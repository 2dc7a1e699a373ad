/*
 * Checks the rules behind history and favorites without any menus: recording order and limits,
 * grouping by day, favorite ordering and toggling, the favorites file format, import and its
 * report, menu captions, and one recorder shared by two on-screen entry views. HistoryAndFavorites
 * is given minuteClock(), so successive records get times a minute apart from kHistoryStart. Most
 * tests are data-driven, with each row naming the case it covers.
 */
#include "HistoryTestClock.h"
#include "core/history/EntriesRead.h"
#include "core/history/FavoritesFile.h"
#include "core/history/FavoritesRules.h"
#include "core/history/HistoryAndFavorites.h"
#include "core/history/HistoryRules.h"
#include "core/history/MenuCaption.h"
#include "core/pages/EntryOnScreen.h"
#include "core/platform/Settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace lexivane;
using lexivane::testing::keywordsOf;
using lexivane::testing::kHistoryStart;
using lexivane::testing::minuteClock;

namespace {

// Builds k<from> through k<to>, both ends included: numbered(1, 3) gives k1, k2, k3.
QStringList numbered(int from, int to)
{
    QStringList keywords;
    for (int i = from; i <= to; ++i)
        keywords.append(u"k"_qs + QString::number(i));
    return keywords;
}

QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

// Each favorite's address is the host followed by its keyword.
FavoritesList favoritesOf(const QStringList& keywords)
{
    FavoritesList favorites;
    for (const QString& k : keywords)
        favorites.append({k, u"http://h.example/"_qs + k, {}});
    return favorites;
}

} // namespace

class HistoryRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneRecorderForEveryWindow_data();
    void oneRecorderForEveryWindow();
    void history_data();
    void history();
    void revisitKeepsNewestAddressAndTime();
    void historyByDay();
    void favoritesToggleAndOrder_data();
    void favoritesToggleAndOrder();
    void favoritesFileRoundTrip();
    void favoritesFileLines_data();
    void favoritesFileLines();
    void importAddsOnlyNewKeywords();
    void importReport_data();
    void importReport();
    void menuCaption_data();
    void menuCaption();
};

// Each row gives the keywords recorded in order, the keep-history flag, and the list expected,
// newest first.
void HistoryRulesTest::history_data()
{
    QTest::addColumn<QStringList>("visits");
    QTest::addColumn<bool>("keepHistory");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("newest first") << QStringList{"Tarot", "Rune", "Aura"} << true
                                  << QStringList{"Aura", "Rune", "Tarot"};
    QTest::newRow("shown again moves to the top") << QStringList{"Tarot", "Rune", "Aura", "Tarot"}
                                                  << true << QStringList{"Tarot", "Aura", "Rune"};
    QTest::newRow("the top again stays one record")
        << QStringList{"Tarot", "Tarot", "Tarot"} << true << QStringList{"Tarot"};
    QTest::newRow("keys differing in case are two keywords")
        << QStringList{"Tarot", "tarot"} << true << QStringList{"tarot", "Tarot"};
    QTest::newRow("keep history off records nothing")
        << QStringList{"Tarot", "Rune"} << false << QStringList{};
    QTest::newRow("an empty keyword is not recorded")
        << QStringList{"Tarot", ""} << true << QStringList{"Tarot"};
    // The 1001 keywords k0 to k1000 are one over the 1,000 limit, so the oldest, k0, is dropped.
    QTest::newRow("the oldest goes past 1,000")
        << numbered(0, 1000) << true << reversed(numbered(1, 1000));
    // Recording k1 again at the limit moves it to the top instead of adding a record, so the list
    // stays at 1,000 and loses nothing.
    QTest::newRow("at the limit, one shown again drops nothing")
        << numbered(1, 1000) + QStringList{"k1"} << true
        << QStringList{"k1"} + reversed(numbered(2, 1000));
}

void HistoryRulesTest::history()
{
    QFETCH(QStringList, visits);
    QFETCH(bool, keepHistory);
    QFETCH(QStringList, expected);
    HistoryAndFavorites lists(minuteClock());
    int changes = 0;
    // The expected count is one per recorded visit with a non-empty keyword, repeats of the top
    // keyword included: three Tarots give three changes. With keeping off, the count is zero.
    connect(&lists, &HistoryAndFavorites::historyChanged, this, [&] { ++changes; });
    for (const QString& keyword : visits)
        lists.record(keyword, u"http://h.example/"_qs + keyword, keepHistory);
    QCOMPARE(keywordsOf(lists.history()), expected);
    // The menu's list is the first kRecentInMenu entries of the full history.
    QCOMPARE(keywordsOf(mostRecent(lists.history())), expected.mid(0, kRecentInMenu));
    // The menu follows every recorded visit, and nothing else.
    QCOMPARE(changes, keepHistory ? int(visits.size() - visits.count(QString())) : 0);
}

void HistoryRulesTest::revisitKeepsNewestAddressAndTime()
{
    HistoryAndFavorites lists(minuteClock());
    lists.record(u"Tarot"_qs, u"http://old.example/"_qs, true);
    lists.record(u"Rune"_qs, u"http://rune.example/"_qs, true);
    lists.record(u"Tarot"_qs, u"http://new.example/"_qs, true);
    const HistoryRecord top = lists.history().first();
    QCOMPARE(top.address, u"http://new.example/"_qs);
    // Tarot's third record was stamped two clock steps, 120 seconds, after kHistoryStart, and it
    // carries the latest address given.
    QCOMPARE(top.time, kHistoryStart.addSecs(120));
    lists.clearHistory();
    QVERIFY(lists.history().isEmpty());
}

// Records keep their recorded order within a day, and records of one day are joined even when they
// were not adjacent, as Noon joins Late and Morning. Days are ordered from the newest. A day after
// today is headed by its full date and comes first; today and yesterday get words, and older days
// get full dates.
void HistoryRulesTest::historyByDay()
{
    const QDate today(2026, 12, 13);
    const auto at = [](QDate day, int hour) {
        // Times are built in local time and stored as UTC, and 22:00 must still fall on Today, so
        // days are judged in local time.
        return QDateTime(day, QTime(hour, 0)).toUTC();
    };
    // Newest first, as recorded; the clock was set forward once and back again.
    const HistoryList history{
        {u"Late"_qs, {}, at(today, 22)},
        {u"Morning"_qs, {}, at(today, 8)},
        {u"Future"_qs, {}, at(today.addDays(2), 9)},
        {u"Evening"_qs, {}, at(today.addDays(-1), 20)},
        {u"Older"_qs, {}, at(today.addDays(-5), 12)},
        {u"Noon"_qs, {}, at(today, 12)},
    };
    const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    const QList<HistoryDay> days = lexivane::historyByDay(history, today, locale);
    QStringList headings;
    QList<QStringList> groups;
    for (const HistoryDay& day : days) {
        headings.append(day.heading);
        groups.append(keywordsOf(day.records));
    }
    QCOMPARE(headings,
             (QStringList{locale.toString(today.addDays(2), QLocale::LongFormat), "Today",
                          "Yesterday", locale.toString(today.addDays(-5), QLocale::LongFormat)}));
    QCOMPARE(groups,
             (QList<QStringList>{{"Future"}, {"Late", "Morning", "Noon"}, {"Evening"}, {"Older"}}));
    // The UK English long format spells the month out, so the future heading contains December.
    QVERIFY(headings.first().contains(u"December"_qs));
    QVERIFY(lexivane::historyByDay({}, today, locale).isEmpty());
}

void HistoryRulesTest::favoritesToggleAndOrder_data()
{
    QTest::addColumn<QStringList>("toggled");
    QTest::addColumn<QStringList>("expected");
    // Order ignores case: alpha, ALPHA2, Beta, gamma.
    QTest::newRow("alphabetical, case ignored") << QStringList{"gamma", "Beta", "alpha", "ALPHA2"}
                                                << QStringList{"alpha", "ALPHA2", "Beta", "gamma"};
    QTest::newRow("toggled again is removed")
        << QStringList{"Tarot", "Rune", "Tarot"} << QStringList{"Rune"};
    // Keys that differ only in case are all kept, ordered TAROT, Tarot, tarot.
    QTest::newRow("keys differing in case both kept, in a fixed order")
        << QStringList{"tarot", "Tarot", "TAROT"} << QStringList{"TAROT", "Tarot", "tarot"};
    // É sorts with plain e: ether, Éther, ethers, zodiac.
    QTest::newRow("accented letters") << QStringList{"zodiac", "\u00c9ther", "ethers", "ether"}
                                      << QStringList{"ether", "\u00c9ther", "ethers", "zodiac"};
    QTest::newRow("an empty keyword is no favorite") << QStringList{""} << QStringList{};
}

void HistoryRulesTest::favoritesToggleAndOrder()
{
    QFETCH(QStringList, toggled);
    QFETCH(QStringList, expected);
    HistoryAndFavorites lists(minuteClock());
    // toggleFavorite returns the new state, which must match isFavorite and be the opposite of the
    // old one. The empty keyword is left out of that check, since it never becomes a favorite.
    for (const QString& keyword : toggled) {
        const bool was = lists.isFavorite(keyword);
        const bool now = lists.toggleFavorite(keyword, u"http://h.example/"_qs);
        QCOMPARE(lists.isFavorite(keyword), now);
        if (!keyword.isEmpty())
            QCOMPARE(now, !was);
    }
    QCOMPARE(keywordsOf(lists.favorites()), expected);
    for (const QString& keyword : expected) {
        QVERIFY(lists.isFavorite(keyword));
        // Letter case tells keywords apart: a lower-cased one of a kept key is not kept.
        if (!expected.contains(keyword.toLower()))
            QVERIFY(!lists.isFavorite(keyword.toLower()));
    }
}

void HistoryRulesTest::favoritesFileRoundTrip()
{
    // Keywords holding tabs, line breaks, backslashes, blanks, right-to-left text or a leading
    // U+FEFF must come back equal after a write and a read. The format must therefore escape
    // whatever would break its one-line, tab-separated records.
    const FavoritesList favorites{
        {u"Tarot"_qs, u"http://h.example/tarot?a=1&b=2"_qs, {}},
        {u"tab\there"_qs, u"http://h.example/t"_qs, {}},
        {u"two\nlines\r"_qs, u"http://h.example/l"_qs, {}},
        {u"back\\slash \\t"_qs, u"http://h.example/b"_qs, {}},
        {u"  blanks  "_qs, u""_qs, {}},
        {u"\u05e7\u05d1\u05dc\u05d4 & <b>"_qs, u"http://h.example/\u05e7"_qs, {}},
        {u"\ufeffmark"_qs, u"http://h.example/m"_qs, {}},
    };
    const QByteArray text = favoritesFileText(favorites);
    // One newline per favorite means no embedded line break reached the file unescaped.
    QCOMPARE(text.count('\n'), favorites.size());
    // A plain favorite is written as keyword, tab, address and newline, with & and ? left as they
    // are.
    QVERIFY(text.startsWith("Tarot\thttp://h.example/tarot?a=1&b=2\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"favorites.txt"_qs);
    QVERIFY(writeFavoritesFile(path, favorites));
    const auto read = readFavoritesFile(path);
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(read->favorites, favorites);
    QVERIFY(read->unreadLines.isEmpty());

    const auto missing = readFavoritesFile(dir.filePath(u"none.txt"_qs));
    // Reading a missing file fails, and so does writing into a folder that does not exist.
    QVERIFY(!missing);
    QVERIFY(!writeFavoritesFile(dir.filePath(u"no/such/folder/f.txt"_qs), favorites));
}

void HistoryRulesTest::favoritesFileLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QList<qsizetype>>("unreadLines");
    QTest::addColumn<bool>("isText");
    using Lines = QList<qsizetype>;

    // The row names say what each byte string holds; lines are numbered from 1.
    QTest::newRow("CR LF and a byte-order mark")
        << QByteArray("\xEF\xBB\xBFTarot\thttp://a\r\nRune\thttp://b\r\n")
        << QStringList{"Tarot", "Rune"} << Lines{} << true;
    QTest::newRow("blank lines skipped, last break optional")
        << QByteArray("Tarot\thttp://a\n\n  \nRune\thttp://b") << QStringList{"Tarot", "Rune"}
        << Lines{} << true;
    QTest::newRow("odd lines reported by number, the rest read")
        << QByteArray("Tarot\thttp://a\nno tab here\nRune\thttp://b\n"
                      "three\tfields\there\n\thttp://no-keyword\nbad \\q escape\thttp://c\n"
                      "Aura\thttp://d\n")
        << QStringList{"Tarot", "Rune", "Aura"} << Lines{2, 4, 5, 6} << true;
    // An empty address and \N both read as no address, and the favorite is kept.
    QTest::newRow("no address") << QByteArray("Tarot\t\nRune\t\\N\n")
                                << QStringList{"Tarot", "Rune"} << Lines{} << true;
    // \N as the keyword is rejected like an empty one, and its line is reported.
    QTest::newRow("a null keyword")
        << QByteArray("\\N\thttp://a\n") << QStringList{} << Lines{1} << true;
    QTest::newRow("empty file") << QByteArray() << QStringList{} << Lines{} << true;
    // Invalid UTF-8, a NUL byte or binary data rejects the whole file rather than one line, with
    // the single error checked below.
    QTest::newRow("not UTF-8") << QByteArray("Tarot\thttp://a\n\xC3\x28\thttp://b\n")
                               << QStringList{} << Lines{} << false;
    QTest::newRow("a NUL byte") << QByteArray("Tarot\thttp://a\n\0\0\0\x01", 20) << QStringList{}
                                << Lines{} << false;
    QTest::newRow("an image") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QStringList{}
                              << Lines{} << false;
}

void HistoryRulesTest::favoritesFileLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, keywords);
    QFETCH(QList<qsizetype>, unreadLines);
    QFETCH(bool, isText);
    const auto read = readFavoritesText(bytes);
    QCOMPARE(bool(read), isText);
    if (!read) {
        QCOMPARE(read.error(), u"it is not a text file (UTF-8)"_qs);
        return;
    }
    QCOMPARE(keywordsOf(read->favorites), keywords);
    QCOMPARE(read->unreadLines, unreadLines);
}

// Only keywords that are not yet favorites are added. Repeats within the file and keywords kept
// before both count as duplicates, unknown keywords are kept but listed, and favoritesChanged is
// emitted once for an import that adds anything. Of five entries, rune, Gone and Aura are added;
// Tarot and the second rune are duplicates.
void HistoryRulesTest::importAddsOnlyNewKeywords()
{
    HistoryAndFavorites lists(minuteClock());
    lists.toggleFavorite(u"Tarot"_qs, u"http://mine.example/"_qs);
    int changes = 0;
    connect(&lists, &HistoryAndFavorites::favoritesChanged, this, [&] { ++changes; });
    const auto inDictionary = [](const QString& k) {
        return k != u"Gone";
    };

    const FavoritesImport result =
        lists.importFavorites(favoritesOf({"rune", "Tarot", "Gone", "rune", "Aura"}), inDictionary);
    QCOMPARE(result.added, 3);
    QCOMPARE(result.duplicates, 2);
    QCOMPARE(result.unknownKeywords, QStringList{"Gone"});
    // Gone is kept despite not being in the dictionary, and ordering ignores case, so Tarot ends
    // last.
    QCOMPARE(keywordsOf(lists.favorites()), (QStringList{"Aura", "Gone", "rune", "Tarot"}));
    // A favorite kept before keeps its own address.
    QCOMPARE(lists.favorites().last().address, u"http://mine.example/"_qs);
    QCOMPARE(changes, 1);

    // An import that adds nothing emits no change.
    const FavoritesImport again = lists.importFavorites(favoritesOf({"Aura"}), inDictionary);
    QCOMPARE(again.added, 0);
    QCOMPARE(changes, 1);
}

// Sentences are joined by \r, and a count of 1 takes the singular form. At most ten unread line
// numbers are listed, then "and N more": twelve lines give 1 to 10 and 2 more.
void HistoryRulesTest::importReport_data()
{
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("duplicates");
    QTest::addColumn<QStringList>("unknown");
    QTest::addColumn<QList<qsizetype>>("unreadLines");
    QTest::addColumn<QString>("expected");
    using Lines = QList<qsizetype>;
    QTest::newRow("all added") << 1 << 0 << QStringList{} << Lines{}
                               << "1 favorite imported from f.txt.";
    QTest::newRow("everything to say")
        << 3 << 2 << QStringList{"Gone"} << Lines{4, 9}
        << "3 favorites imported from f.txt.\r2 were favorites already and were left out.\r"
           "1 is not in this dictionary; it is kept and marked.\rLines 4, 9 could not be read.";
    QTest::newRow("many bad lines")
        << 0 << 1 << QStringList{"a", "b"} << Lines{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}
        << "0 favorites imported from f.txt.\r1 was a favorite already and was left out.\r"
           "2 are not in this dictionary; they are kept and marked.\r"
           "Lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more could not be read.";
}

void HistoryRulesTest::importReport()
{
    QFETCH(int, added);
    QFETCH(int, duplicates);
    QFETCH(QStringList, unknown);
    QFETCH(QList<qsizetype>, unreadLines);
    QFETCH(QString, expected);
    // Only unreadLines matter to the report, so the favorites read are left empty.
    const FavoritesFileContents read{{}, unreadLines};
    QCOMPARE(favoritesImportReport(u"f.txt"_qs, read, {added, duplicates, unknown}), expected);
}

void HistoryRulesTest::menuCaption_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("expected");
    // Wraps text in the Unicode first-strong-isolate and pop-directional-isolate characters.
    const auto isolated = [](const QString& text) {
        return QString(QChar(0x2068)).append(text).append(QChar(0x2069));
    };
    const auto plain = [](const QString& text) {
        return text;
    };
    const QString fraktur = QString::fromUcs4(U"\U0001D504");
    // Ampersands are doubled so Qt shows them instead of reading a mnemonic. Line and paragraph
    // breaks and tabs become spaces. Right-to-left text or any direction control is isolated. Past
    // 60 characters, a caption keeps the first 39, an ellipsis and the last 20.
    QTest::newRow("plain") << "Tarot" << plain(u"Tarot"_qs);
    QTest::newRow("ampersands are no mnemonic")
        << "Salt & Sulphur &S" << plain(u"Salt && Sulphur &&S"_qs);
    QTest::newRow("one line") << "two\nlines\tand\u2028more" << plain(u"two lines and more"_qs);
    QTest::newRow("right to left, an override inside")
        << "\u05e7\u05d1\u05dc\u05d4 \u202e" << isolated(u"\u05e7\u05d1\u05dc\u05d4 \u202e"_qs);
    QTest::newRow("a direction override alone") << "\u202dTarot" << isolated(u"\u202dTarot"_qs);
    QTest::newRow("long, shortened in the middle")
        << QString(40, u'a') + QString(40, u'b')
        << plain(QString(39, u'a').append(QChar(0x2026)).append(QString(20, u'b')));
    QTest::newRow("exactly the limit stays whole") << QString(60, u'x') << plain(QString(60, u'x'));
    // The cut moves to the edge of a surrogate pair instead of splitting it.
    QTest::newRow("no pair of surrogates cut")
        << fraktur.repeated(40)
        << plain(fraktur.repeated(19).append(QChar(0x2026)).append(fraktur.repeated(11)));
    // Shortening counts the keyword before escaping: the 20 ampersands of the tail become 40 once
    // doubled.
    QTest::newRow("10,000 characters")
        << QString(5000, u'<') + QString(5000, u'&')
        << plain(QString(39, u'<').append(QChar(0x2026)).append(QString(40, u'&')));
}

void HistoryRulesTest::menuCaption()
{
    QFETCH(QString, keyword);
    QFETCH(QString, expected);
    QCOMPARE(lexivane::menuCaption(keyword), expected);
}

void HistoryRulesTest::oneRecorderForEveryWindow_data()
{
    QTest::addColumn<bool>("keepHistory");
    QTest::addColumn<QStringList>("recorded");
    // With keeping on, Tarot from the main window and Aura from the popup are recorded, newest
    // first; with it off, nothing is.
    QTest::newRow("kept") << true << QStringList{"Aura", "Tarot"};
    QTest::newRow("not kept") << false << QStringList{};
}

// The main window's entries and the popup's go into one history through one
// recorder, as Keep History says; each window's star acts on its own entry.
void HistoryRulesTest::oneRecorderForEveryWindow()
{
    QFETCH(bool, keepHistory);
    QFETCH(QStringList, recorded);

    QTemporaryDir config;
    // Points user-scope INI settings at a temporary folder before Settings is made.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    Settings settings(QStringLiteral("lexivane-test"));
    settings.setChoice(Settings::Value::KeepHistory, keepHistory);
    HistoryAndFavorites lists(minuteClock());
    EntriesRead recorder(lists, settings);
    EntryOnScreen mainWindow, popup;
    recorder.listenTo(mainWindow);
    recorder.listenTo(popup);

    mainWindow.show(liveEntry("Tarot", "http://e.example/tarot"), EntryOnScreen::Showing::Read);
    popup.show(liveEntry("Aura", "http://e.example/aura"), EntryOnScreen::Showing::Read);
    // Passing through the list is no reading, and Back shows again what was read.
    popup.show(liveEntry("Runes", "http://e.example/runes"), EntryOnScreen::Showing::Passed);
    // Back must succeed without recording Aura a second time.
    QVERIFY(popup.back());
    QStringList keywords;
    for (const HistoryRecord& record : lists.history())
        keywords.append(record.keyword);
    QCOMPARE(keywords, recorded);

    // The star acts on the popup's entry, Aura, and adds it. The main window's star stays enabled
    // but unchecked, because Tarot is no favorite.
    const auto toggled = toggleFavoriteOnScreen(popup, lists);
    QVERIFY(toggled && toggled->added);
    QCOMPARE(toggled->keyword, "Aura");
    QVERIFY(favoriteToggleFor(popup, lists).checked);
    QVERIFY(favoriteToggleFor(mainWindow, lists).enabled);
    QVERIFY(!favoriteToggleFor(mainWindow, lists).checked);
    // A page that is no entry has no star.
    mainWindow.show(ShownPage{}, EntryOnScreen::Showing::Read);
    QVERIFY(!favoriteToggleFor(mainWindow, lists).enabled);
    QVERIFY(!toggleFavoriteOnScreen(mainWindow, lists));
}

// The tests run under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(HistoryRulesTest)
#include "tst_history_rules.moc"
