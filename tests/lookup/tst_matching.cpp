/*
 * Tests the dictionary's key lookup rules: prefix (Exact) and substring (WildCard) matching over
 * LoweredKeys, the split and narrowed scans, accent-free matching, lookup of the first equal key,
 * ranking of similar keys, and suggestions after a term is not found. Many tests check the packed
 * routines against plain reference rules written here over QString (plainScan, plainSimilarKeys),
 * run on seeded random keys, so any disagreement shows up as a mismatched row list. The streaming
 * KeyMatcher and SimilarKeysRanking work key by key on unlowered UTF-8 and are held to the same
 * expected rows. Each data-driven slot gets its rows from the _data function of the same name
 * through QTest columns.
 */
#include "KeyMatcher.h"
#include "core/lookup/KeyQuery.h"
#include "core/lookup/LookupDictionary.h"
#include "core/lookup/MatchingRules.h"
#include "core/lookup/NotFoundSuggestions.h"
#include "core/lookup/SimilarKeys.h"
#include "core/store/DictionarySnapshot.h"
#include "support/Fixtures.h"

#include <QRandomGenerator>
#include <QTest>
#include <numeric>

using namespace lexivane;
using Rows = std::vector<qsizetype>;

// Both types are registered so that QTest columns and QFETCH can carry them.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(KeyRows)

namespace {

// Row numbers in the exact and wildcard tables index this list: row 6 is the empty key, row 9
// starts with a space, row 10 holds a literal asterisk, and row 11 starts with a capital that
// grows when lower-cased.
const QStringList kKeys{"Tarot", "talisman", "Astral projection", "Rota", "Tarot Cards", "tarot",
                        "",      "Taro",     "rotor rot",         " rot", "TA*",         "İris"};

// count keys of letters drawn from the alphabet, the i-th shorter than longest(i).
template <typename Longest>
QStringList randomKeys(quint32 seed, const QString& alphabet, int count, Longest longest)
{
    // The fixed seed makes every run produce the same keys, so any failure can be repeated.
    QRandomGenerator random(seed);
    QStringList keys;
    for (int i = 0; i < count; ++i) {
        QString key;
        // bounded() excludes its limit, so lengths run from 0 to longest(i) - 1 and empty keys
        // occur; a longest that returns 6 gives keys of 0 to 5 letters.
        const int length = int(random.bounded(longest(i)));
        for (int c = 0; c < length; ++c)
            key.append(alphabet[random.bounded(alphabet.size())]);
        keys.append(key);
    }
    return keys;
}

} // namespace

// QtTest runs each private slot as one test, and it first fills that slot's rows from the matching
// _data slot.
class MatchingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exactMode_data();
    void exactMode();
    void wildCardMode_data();
    void wildCardMode();
    void asterisksRemoved_data();
    void asterisksRemoved();
    void blankIsSpacesOnly_data();
    void blankIsSpacesOnly();
    void everyUpperCaseLetterMatches_data();
    void everyUpperCaseLetterMatches();
    void fastScanAgreesWithPlainRule();
    void keysThatGrowWhenLowered();
    void splitAndNarrowedScansAgreeWithPlainRule_data();
    void splitAndNarrowedScansAgreeWithPlainRule();
    void partScanEdges_data();
    void partScanEdges();
    void partScanAgreesWithPlainRuleOnLongKeys();
    void stoppedScanGivesUp();
    void withoutAccents_data();
    void withoutAccents();
    void firstEqualKeyIsTheFirstInRecordOrder();
    void keywordsHeldAsFirstEqualKeyFindsThem();
    void similar_data();
    void similar();
    void similarKeepsTheTenBest();
    void similarAgreesWithPlainRule();
    void suggestionsAfterNotFound_data();
    void suggestionsAfterNotFound();
};

void MatchingTest::exactMode_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<Rows>("matches");
    // Exact mode matches lowered prefixes: "ta" begins rows 0, 1, 4, 5, 7 and 10, but not row 11,
    // whose first letter is not a plain T.
    QTest::newRow("prefix in any case") << "TA" << Rows{0, 1, 4, 5, 7, 10};
    // The term is trimmed to "tarot", which begins rows 0, 4 and 5; the shorter "Taro" at row 7
    // cannot hold it.
    QTest::newRow("trimmed") << "  Tarot  " << Rows{0, 4, 5};
    QTest::newRow("term longer than the key") << "tarots" << Rows{};
    QTest::newRow("asterisk is literal") << "ta*" << Rows{10};
    QTest::newRow("inner space kept") << "tarot c" << Rows{4};
    // A blank term trims to the empty prefix, and the empty prefix matches all twelve rows,
    // including the empty key at row 6.
    QTest::newRow("empty term matches every key")
        << "   " << Rows{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Prefix only: "rot" begins "Rota" (3) and "rotor rot" (8), but not " rot" (9), whose leading
    // space comes first, and not "Tarot".
    QTest::newRow("not a substring rule") << "rot" << Rows{3, 8};
}

void MatchingTest::exactMode()
{
    QFETCH(QString, box);
    QFETCH(Rows, matches);
    QCOMPARE(exactMatches(LoweredKeys::from(kKeys), exactTerm(box)), matches);
}

void MatchingTest::wildCardMode_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<Rows>("matches");
    // A substring of the lowered key: row 7 "Taro" lacks the final t, so it drops out.
    QTest::newRow("substring") << "rot" << Rows{0, 3, 4, 5, 8, 9};
    QTest::newRow("asterisks stand for nothing") << "*rot*" << Rows{0, 3, 4, 5, 8, 9};
    // Asterisks are taken out rather than treated as wildcards, so the pattern becomes "taot", and
    // no key contains it.
    QTest::newRow("ta*ot looks for taot") << "ta*ot" << Rows{};
    // An asterisk alone leaves an empty pattern, which in WildCard mode matches every key except
    // the empty one at row 6, as plainScan does too.
    QTest::newRow("star alone: every non-empty key")
        << "*" << Rows{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11};
    // The WildCard pattern is not trimmed: " rot" is found inside "rotor rot" (8) and in " rot"
    // (9).
    QTest::newRow("leading space kept") << " rot" << Rows{8, 9};
    QTest::newRow("case ignored") << "ASTRAL" << Rows{2};
    // Row 8 contains "rot" twice yet appears once in the list.
    QTest::newRow("key holding the pattern twice, once") << "rot" << Rows{0, 3, 4, 5, 8, 9};
    QTest::newRow("no match across keys") << "rotta" << Rows{};
    // A pattern equal to a whole key still counts as a substring of that key.
    QTest::newRow("whole key") << "rotor rot" << Rows{8};
}

void MatchingTest::wildCardMode()
{
    QFETCH(QString, box);
    QFETCH(Rows, matches);
    QCOMPARE(wildCardMatches(LoweredKeys::from(kKeys), wildCardPattern(box)), matches);
}

void MatchingTest::asterisksRemoved_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("leading") << "*abc"
                             << "abc";
    QTest::newRow("inside") << "a*b*c"
                            << "abc";
    QTest::newRow("trailing") << "abc*"
                              << "abc";
    QTest::newRow("blanks and case kept") << "Ab C"
                                          << "Ab C";
    QTest::newRow("only asterisks") << "***"
                                    << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("question mark kept") << "*ta?ot*"
                                        << "ta?ot";
}

void MatchingTest::asterisksRemoved()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    // removeAsterisks strips only '*' and leaves case, blanks and '?' as they are.
    QCOMPARE(removeAsterisks(text), result);
}

void MatchingTest::blankIsSpacesOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("spaces") << "   " << true;
    // Only spaces count as blank, so a lone tab is not blank.
    QTest::newRow("tab") << "\t" << false;
    QTest::newRow("word") << " a " << false;
}

void MatchingTest::blankIsSpacesOnly()
{
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(isBlank(text), blank);
}

// The packed scan against the plain per-key rule on random keys, mixing ASCII
// with characters of two and more UTF-8 bytes.
void MatchingTest::everyUpperCaseLetterMatches_data()
{
    QTest::addColumn<QString>("key");
    // Each letter at the start, inside and at the end of a key, A and Z included.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        QTest::newRow(QByteArray(1, letter)) << QString("%1q%1Q%1").arg(QChar(letter));
}

void MatchingTest::everyUpperCaseLetterMatches()
{
    QFETCH(QString, key);
    const QString lower = key.toLower();
    // "other" takes row 0, so every match has to be reported as row 1, which catches rows that are
    // off by one.
    const LoweredKeys keys = LoweredKeys::from(QStringList{"other", key});
    const Rows second{1};
    QCOMPARE(exactMatches(keys, exactTerm(key)), second);
    // The first two lowered characters, for example "aq", must match as a prefix.
    QCOMPARE(exactMatches(keys, lower.left(2)), second);
    // mid(1) drops the first letter, so the pattern starts inside the key, for example "qAQA".
    QCOMPARE(wildCardMatches(keys, wildCardPattern(key.mid(1))), second);
    // firstEqualKey must return row 1 for the fully lowered key.
    QCOMPARE(firstEqualKey(keys, lower), 1);

    // The streaming matcher of the dictionary tool, over the key as the file holds it.
    const QByteArray utf8 = key.toUtf8();
    // KeyMatcher gets the key in its original case as UTF-8, so it has to fold case on its own to
    // agree with LoweredKeys.
    QVERIFY(KeyMatcher(KeyMatcher::Mode::Exact, exactTerm(key)).matches(utf8));
    QVERIFY(KeyMatcher(KeyMatcher::Mode::Exact, lower.left(2)).matches(utf8));
    QVERIFY(KeyMatcher(KeyMatcher::Mode::WildCard, wildCardPattern(key.mid(1))).matches(utf8));
    // One character past the key's end must make the prefix fail.
    QVERIFY(!KeyMatcher(KeyMatcher::Mode::Exact, QString(lower + u'x')).matches(utf8));
}

void MatchingTest::fastScanAgreesWithPlainRule()
{
    // Seed 7 gives 2000 keys of 0 to 5 letters, drawn from ASCII mixed with letters that take
    // several UTF-8 bytes or change when lower-cased.
    QStringList keys = randomKeys(7, QStringLiteral("abkAB ā\u0100\u0161\u0430\u0130\u212A"), 2000,
                                  [](int) { return 6; });
    // A text found in a few keys at distances around the scan's steps, the last key too.
    for (const int row : {0, 16, 17, 34, 35, 100, 612, 1999})
        keys[row].append(QStringLiteral("Zz"));
    // The keys are lowered and packed once, then reused for every pattern below.
    const LoweredKeys lowered = LoweredKeys::from(keys);
    // Only the appended "Zz" can yield "zz", so that pattern checks the chosen rows, including the
    // very last key.
    for (const QString pattern :
         {"a", "ab", "b ", "\u0101", "\u0161a", "\u0430b", "aa", "bk", "ki", "i\u0307", "zz"}) {
        // The expected rows come from QString contains and startsWith on each key after toLower.
        Rows expectedSub, expectedPrefix;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QString k = keys[i].toLower();
            if (k.contains(pattern))
                expectedSub.push_back(i);
            if (k.startsWith(pattern))
                expectedPrefix.push_back(i);
        }
        // The raw pattern goes straight to wildCardMatches and exactMatches, without
        // wildCardPattern or exactTerm.
        QCOMPARE(wildCardMatches(lowered, pattern), expectedSub);
        QCOMPARE(exactMatches(lowered, pattern), expectedPrefix);

        // The streaming matcher of the dictionary tool agrees key by key.
        KeyMatcher substring(KeyMatcher::Mode::WildCard, pattern),
            prefix(KeyMatcher::Mode::Exact, pattern);
        Rows streamedSub, streamedPrefix;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // The streaming matchers get unlowered UTF-8, the way the file holds the keys.
            const QByteArray utf8 = keys[i].toUtf8();
            if (substring.matches(utf8))
                streamedSub.push_back(i);
            if (prefix.matches(utf8))
                streamedPrefix.push_back(i);
        }
        QCOMPARE(streamedSub, expectedSub);
        QCOMPARE(streamedPrefix, expectedPrefix);
    }
}

// U+0130 lower-cases to two characters; the keys after it must still line up.
void MatchingTest::keysThatGrowWhenLowered()
{
    // Row 1 grows when lowered, so key(2) checks that the keys packed after it still start where
    // they should.
    const LoweredKeys keys = LoweredKeys::from(QStringList{"Tarot", "\u0130ris", "tarot", "Iris"});
    QCOMPARE(keys.key(2), QByteArrayView("tarot"));
    QCOMPARE(wildCardMatches(keys, u"tarot"), (Rows{0, 2}));
    QCOMPARE(exactMatches(keys, u"tarot"), (Rows{0, 2}));
    // "ris" must be found in both the growing key (row 1) and the plain "Iris" (row 3).
    QCOMPARE(wildCardMatches(keys, u"ris"), (Rows{1, 3}));
}

namespace {

// Keys as a dictionary may hold them: mixed case, accents precomposed and
// combining, letters that change length when lower-cased, blanks, empty keys.
QStringList generatedKeys(int count)
{
    // Seed 31 gives keys of 0 to 6 letters, using both precomposed and combining accents.
    return randomKeys(31, QStringLiteral("abeAE s\u00e9\u00c9e\u0301\u0130\u00efi\u00f1n\u212A"),
                      count, [](int) { return 7; });
}

// The rule itself, one key at a time over QString.
KeyRows plainScan(const QStringList& keys, const QString& box, bool wildCard, bool ignoreAccents)
{
    // The fold is applied to both the term and each key when accents are ignored, so both sides
    // compare in the same form.
    const auto fold = [&](const QString& lowered) {
        return ignoreAccents ? withoutAccents(lowered) : lowered;
    };
    const QString text = fold(wildCard ? wildCardPattern(box) : exactTerm(box));
    KeyRows rows;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString key = fold(keys[i].toLower());
        // In WildCard mode an empty text matches any non-empty key and otherwise needs a
        // substring; in Exact mode startsWith lets an empty text match every key.
        if (wildCard ? (text.isEmpty() ? !key.isEmpty() : key.contains(text))
                     : key.startsWith(text))
            rows.push_back(quint32(i));
    }
    return rows;
}

// Each key goes into the snapshot as UTF-8 with no value; a failed append stops the whole run
// through qFatal.
DictionarySnapshot snapshotOf(const QStringList& keys)
{
    DictionarySnapshot snapshot;
    for (const QString& key : keys) {
        if (!snapshot.append(key.toUtf8(), std::nullopt))
            qFatal("the keys do not fit one snapshot");
    }
    return snapshot;
}

} // namespace

void MatchingTest::splitAndNarrowedScansAgreeWithPlainRule_data()
{
    QTest::addColumn<bool>("wildCard");
    QTest::addColumn<bool>("ignoreAccents");
    // The text typed a letter at a time; each press narrows the one before.
    QTest::addColumn<QString>("typed");
    // Two modes by two accent settings by seven typed texts give 28 rows.
    for (const bool wildCard : {false, true}) {
        for (const bool ignoreAccents : {false, true}) {
            for (const QString& typed :
                 {QStringLiteral("abe"), QStringLiteral("Se\u0301e"), QStringLiteral("\u00e9a"),
                  QStringLiteral("E s"), QStringLiteral("\u0130i"), QStringLiteral("*n*a"),
                  QStringLiteral("\u212Ab")}) {
                QTest::addRow("%s, accents %s, %s", wildCard ? "WildCard" : "Exact",
                              ignoreAccents ? "ignored" : "kept", qPrintable(typed))
                    << wildCard << ignoreAccents << typed;
            }
        }
    }
}

void MatchingTest::splitAndNarrowedScansAgreeWithPlainRule()
{
    QFETCH(bool, wildCard);
    QFETCH(bool, ignoreAccents);
    QFETCH(QString, typed);

    // These are static, so the 5000 keys and both packed forms are built once and shared by all 28
    // rows.
    static const QStringList keys = generatedKeys(5000);
    static const LoweredKeys lowered = LoweredKeys::from(keys);
    // The accent-free keys are derived from the lowered ones and are used when accents are
    // ignored, to match the fold in plainScan.
    static const LoweredKeys accentFree = lowered.withoutAccents();
    const LoweredKeys& packed = ignoreAccents ? accentFree : lowered;
    const auto queryOf = [&](const QString& box) {
        return wildCard ? wildCardQuery(box, ignoreAccents) : exactQuery(box, ignoreAccents);
    };

    // The empty query's rows seed the narrowing chain, so the first press is compared against the
    // full starting set.
    KeyRows before = matchKeys(packed, queryOf({}));
    KeyQuery previous = queryOf({});
    // Each prefix of the typed text is tried in turn: "abe" gives "a", "ab", "abe".
    for (qsizetype length = 1; length <= typed.size(); ++length) {
        const QString box = typed.left(length);
        const KeyQuery query = queryOf(box);
        const KeyRows expected = plainScan(keys, box, wildCard, ignoreAccents);
        // One part, and parts of a few hundred keys on as many threads as there are cores.
        QCOMPARE(matchKeys(packed, query), expected);
        QCOMPARE(matchKeys(packed, query, nullptr, 700), expected);
        // Rows from the previous press are reused only when narrows holds; in that case, scanning
        // just those rows must give the same result as a full scan.
        if (query.narrows(previous))
            QCOMPARE(matchAmong(packed, query, before, nullptr), expected);
        // before moves on to the rows of this press whether or not narrowing held, so the next
        // check always uses the latest result.
        before = expected;
        previous = query;
    }
}

namespace {

// Every way the WildCard scan can reach the keys: one part, split into pieces
// of a key or two among the threads, and picked out of given rows (all of them,
// and every other one, so that runs of a single key are scanned).
void checkEveryScan(const LoweredKeys& lowered, const KeyQuery& query, const KeyRows& expected)
{
    QCOMPARE(matchKeys(lowered, query), expected);
    QCOMPARE(matchKeys(lowered, query, nullptr, 1), expected);
    KeyRows all(size_t(lowered.size()));
    // all lists every row, 0 up to size - 1, in order.
    std::iota(all.begin(), all.end(), 0u);
    QCOMPARE(matchAmong(lowered, query, all), expected);
    KeyRows odd, expectedOdd;
    for (const quint32 row : all) {
        if (row % 2)
            odd.push_back(row);
    }
    // expectedOdd is expected filtered to the odd rows, because matchAmong has to report only
    // matches among the rows it is given, in their order.
    std::copy_if(expected.begin(), expected.end(), std::back_inserter(expectedOdd),
                 [](quint32 row) { return row % 2; });
    QCOMPARE(matchAmong(lowered, query, odd), expectedOdd);
}

} // namespace

void MatchingTest::partScanEdges_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("box");
    QTest::addColumn<KeyRows>("matches");
    // x40 and y31 place matches near and beyond the look boundaries that the row names refer to.
    const QString x40(40, u'x');
    const QString y31(31, u'y');
    QTest::newRow("at the key's start") << QStringList{"abc", "xab", "b"} << "ab" << KeyRows{0, 1};
    QTest::newRow("at the key's end") << QStringList{"xxab", "a", "ab"} << "ab" << KeyRows{0, 2};
    QTest::newRow("one byte before the separator") << QStringList{"xa", "by"} << "a" << KeyRows{0};
    // Joined, "xa" and "by" hold "ab" across the separator; the empty result shows that no match
    // may span two keys.
    QTest::newRow("never across the separator, two bytes")
        << QStringList{"xa", "by", "a", "b"} << "ab" << KeyRows{};
    QTest::newRow("never across the separator, three bytes")
        << QStringList{"zx", "ab", "zxa", "b"} << "xab" << KeyRows{};
    QTest::newRow("never across the separator, longer")
        << QStringList{"tar", "ot", "taro", "t"} << "tarot" << KeyRows{};
    // "c" followed by "abc" would give "ca" across their boundary, but only row 1, which holds
    // "ca" itself, is listed.
    QTest::newRow("found in the key after, listed for it only")
        << QStringList{"x", "ca", "c", "abc"} << "ca" << KeyRows{1};
    // "T?R" lowers to "t?r", and '?' matches only itself, so "tarot" is not found.
    QTest::newRow("question mark is a character")
        << QStringList{"t?rot", "tarot", "t?"} << "T?R" << KeyRows{0};
    QTest::newRow("asterisks taken out")
        << QStringList{"rot", "r*ot", "root"} << "*r*o*t*" << KeyRows{0};
    QTest::newRow("first and last byte right, middle wrong")
        << QStringList{"abxd", "abcd", "axcd"} << "abcd" << KeyRows{1};
    // "éa" sits inside "séance"; the unaccented "seance" and "Åsa" do not contain it.
    QTest::newRow("not ASCII") << QStringList{"Séance", "seance", "Åsa", "é"} << "éa" << KeyRows{0};
    QTest::newRow("not ASCII, one letter")
        << QStringList{"Séance", "seance", "Åsa", "é"} << "é" << KeyRows{0, 3};
    QTest::newRow("empty keys around")
        << QStringList{"", "a", "", "", "ba", ""} << "a" << KeyRows{1, 4};
    QTest::newRow("the last key") << QStringList{"x", "y", "abc"} << "c" << KeyRows{2};
    QTest::newRow("the last key, whole") << QStringList{"x", "y", "abc"} << "abc" << KeyRows{2};
    // An empty last key must not hide a match that ends the key before it.
    QTest::newRow("the last key, empty") << QStringList{"ab", ""} << "b" << KeyRows{0};
    QTest::newRow("longer than one look, found late")
        << QStringList{x40 + u"ab", "ab", x40 + u"a", "b"} << "ab" << KeyRows{0, 1};
    QTest::newRow("at the look's last place")
        << QStringList{y31 + u"abc", y31 + u"ab", "abc", y31 + u"yabc"} << "abc"
        << KeyRows{0, 2, 3};
    // The 40-x needle fits x40 itself, "a" + x40 and x40 + "a", but not the 39-x key.
    QTest::newRow("needle longer than one look")
        << QStringList{x40, x40.left(39), u'a' + x40, x40 + u'a'} << x40 << KeyRows{0, 2, 3};
    QTest::newRow("needle longer than the key") << QStringList{"ab", "abc"} << "abcd" << KeyRows{};
}

void MatchingTest::partScanEdges()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, box);
    QFETCH(KeyRows, matches);
    // The table is checked against plainScan as well, so the expectations and the reference rule
    // agree.
    QCOMPARE(plainScan(keys, box, true, false), matches);
    checkEveryScan(LoweredKeys::from(keys), wildCardQuery(box, false), matches);
}

// Keys of every length up to well past one look, over few letters so that
// patterns of every length are found at every place, and often twice in a key.
void MatchingTest::partScanAgreesWithPlainRuleOnLongKeys()
{
    // Seed 53: every tenth key has up to 89 letters and the rest up to 39.
    const QStringList keys =
        randomKeys(53, QStringLiteral("abcA é"), 3000, [](int i) { return i % 10 == 0 ? 90 : 40; });
    const LoweredKeys lowered = LoweredKeys::from(keys);
    // The last pattern, "ca " repeated, is longer than most keys and tests long needles.
    for (const QString box : {"a", "c", "é", "ab", "ca", "a a", "abc", "cabé", "aacb", "abcab",
                              "bac ab", "ca ca ca ca ca ca ca ca ca ca ca ca ca"}) {
        const KeyRows expected = plainScan(keys, box, true, false);
        checkEveryScan(lowered, wildCardQuery(box, false), expected);
    }
}

void MatchingTest::stoppedScanGivesUp()
{
    const LoweredKeys keys = LoweredKeys::from(generatedKeys(100'000));
    // The flag is raised before any scan starts.
    StopFlag stop(true);
    for (const KeyQuery& query :
         {KeyQuery{KeyQuery::Kind::Part, {}}, KeyQuery{KeyQuery::Kind::Part, "a"},
          KeyQuery{KeyQuery::Kind::Prefix, "a"}}) {
        // Without the flag, each query finds over a thousand rows, so the empty result on the next
        // line comes from the stop and not from a lack of matches.
        QVERIFY(matchKeys(keys, query, nullptr, 10'000).size() > 1000);
        QVERIFY(matchKeys(keys, query, &stop, 10'000).empty());
    }
}

void MatchingTest::withoutAccents_data()
{
    QTest::addColumn<bool>("wildCard");
    QTest::addColumn<bool>("ignoreAccents");
    QTest::addColumn<QString>("box");
    QTest::addColumn<KeyRows>("matches");
    // clang-format off
    QTest::newRow("Exact, ignored: seance lists S\u00e9ance")
        << false << true << "seance" << KeyRows{0, 1, 2, 3};
    QTest::newRow("Exact, kept: only the key without accents")
        << false << false << "seance" << KeyRows{1};
    QTest::newRow("Exact, ignored: an accented term finds the plain key")
        << false << true << "S\u00c9ANCE" << KeyRows{0, 1, 2, 3};
    // With accents kept, only the precomposed é of row 0 and the lowered É of row 3 match; the
    // combining form of row 2 is spelled differently.
    QTest::newRow("Exact, kept: the precomposed keys only")
        << false << false << "s\u00e9ance" << KeyRows{0, 3};
    // "*ive" becomes "ive", which is found in "Naïve" only once the diaeresis is removed.
    QTest::newRow("WildCard, ignored: na\u00efve")
        << true << true << "*ive" << KeyRows{4};
    QTest::newRow("WildCard, kept") << true << false << "ive" << KeyRows{};
    // "Ørsted" has no o once folded, so ø is not treated as an accented o.
    QTest::newRow("WildCard, ignored: a letter that is no accent stays")
        << true << true << "o" << KeyRows{};
    QTest::newRow("WildCard, ignored: \u00f8 is not o")
        << true << true << "\u00f8" << KeyRows{5};
    // clang-format on
}

void MatchingTest::withoutAccents()
{
    QFETCH(bool, wildCard);
    QFETCH(bool, ignoreAccents);
    QFETCH(QString, box);
    QFETCH(KeyRows, matches);
    // Precomposed, plain, combining acute, upper case, diaeresis, a letter of its own.
    const QStringList keys{"S\u00e9ance", "seance",     "Se\u0301ance",
                           "S\u00c9ANCE", "Na\u00efve", "\u00d8rsted"};
    // matchingKeys(ignoreAccents) picks the key set for the mode from a view over the shared
    // snapshot.
    auto view = viewOf(std::make_shared<const DictionarySnapshot>(snapshotOf(keys)));
    const KeyQuery query =
        wildCard ? wildCardQuery(box, ignoreAccents) : exactQuery(box, ignoreAccents);
    QCOMPARE(matchKeys(view.matchingKeys(ignoreAccents), query), matches);
}

void MatchingTest::firstEqualKeyIsTheFirstInRecordOrder()
{
    const LoweredKeys keys =
        LoweredKeys::from(QStringList{"Aura", "TAROT", "Tarot", " tarot", "  Leading ", "in ner"});
    // "TAROT" at row 1 comes before "Tarot" at row 2, so the first equal key in record order is 1.
    QCOMPARE(firstEqualKey(keys, u"tarot"), 1);
    // A prefix is not equal: "taro" gives -1.
    QCOMPARE(firstEqualKey(keys, u"taro"), -1);
    // Keys are compared trimmed, as the term is.
    QCOMPARE(firstEqualKey(keys, exactTerm(QStringLiteral("  Leading "))), 4);
    QCOMPARE(firstEqualKey(keys, u"leading"), 4);
    // Inner spaces are kept, so "in ner" does not equal "inner".
    QCOMPARE(firstEqualKey(keys, u"inner"), -1);
}

// Imported favorites are checked against the dictionary in one pass: the same
// answer as looking each one up.
void MatchingTest::keywordsHeldAsFirstEqualKeyFindsThem()
{
    const LoweredKeys keys =
        LoweredKeys::from(QStringList{"Aura", "TAROT", " tarot", "  Leading ", "in ner", "Şeytan"});
    const QStringList keywords{"tarot",  "Tarot ", "  leading", "Leading", "inner",
                               "in ner", "taro",   "şeytan",    "Aurora",  ""};
    const QSet<QString> held = keywordsHeld(keys, keywords);
    // held keeps each keyword as given, so "tarot" and "Tarot " both appear even though they match
    // the same key.
    QCOMPARE(held, (QSet<QString>{"tarot", "Tarot ", "  leading", "Leading", "in ner", "şeytan"}));
    // Each keyword is checked against its own firstEqualKey lookup on the trimmed term.
    for (const QString& keyword : keywords)
        QCOMPARE(held.contains(keyword), firstEqualKey(keys, exactTerm(keyword)) >= 0);
}

namespace {

// Rows 6 and 7 hold an empty key and a blank key, which are never offered as similar.
const QStringList kSimilarKeys{
    "Pentagram", "Tarot",  "S\u00e9ance", "tarot", "  TAROT ", "Taro",       "",
    "  ",        "Rota",   "G\u00f6etia", "Aura",  "Aural",    "Pentagrams", "Pentacle",
    "Sigil",     "Sigils", "Vigil",       "Ab",    "Oracle",   "Abcdef",     "R\u00fbne"};

// Maps rows back to the original strings, so the expectations read as keys.
QStringList keysAt(const QStringList& keys, const Rows& rows)
{
    QStringList listed;
    for (const qsizetype row : rows)
        listed.append(keys[row]);
    return listed;
}

} // namespace

void MatchingTest::similar_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("similar");
    // "Pentagarm" is one swap from "Pentagram" and two edits from "Pentagrams".
    QTest::newRow("typo") << "Pentagarm" << QStringList{"Pentagram", "Pentagrams"};
    QTest::newRow("swapped letters, ties in record order")
        << "Tarto" << QStringList{"Tarot", "Taro"};
    QTest::newRow("swap at the end") << "orcale" << QStringList{"Oracle"};
    QTest::newRow("accent in the key") << "seance" << QStringList{"S\u00e9ance"};
    QTest::newRow("accent in the term") << "s\u00e9ance" << QStringList{"S\u00e9ance"};
    QTest::newRow("accent and case") << "GOETIA" << QStringList{"G\u00f6etia"};
    // Four letters allow one edit, the swap: the accent must not count as another.
    QTest::newRow("accent folded in a short term") << "ruen" << QStringList{"R\u00fbne"};
    QTest::newRow("case, nearest first") << "PENTAGRAM" << QStringList{"Pentagram", "Pentagrams"};
    QTest::newRow("blanks trimmed") << "  sigil  " << QStringList{"Sigil", "Sigils", "Vigil"};
    QTest::newRow("nearer later key first") << "sigls" << QStringList{"Sigils", "Sigil"};
    QTest::newRow("three letters: one edit") << "aur" << QStringList{"Aura"};
    // Four letters allow one edit: "tarx" reaches "Taro" by one substitution.
    QTest::newRow("four letters: one edit") << "tarx" << QStringList{"Taro"};
    // Five letters allow two edits: "Tarot" is two substitutions away, and "Taro" is one
    // substitution plus one deletion.
    QTest::newRow("five letters: two edits") << "tarxy" << QStringList{"Tarot", "Taro"};
    QTest::newRow("duplicates by folded form left out") << "tarot" << QStringList{"Tarot", "Taro"};
    // "cadef" would reach "abcdef" by swapping "ca" and then inserting b inside the swapped pair;
    // this alignment distance forbids that and counts 3, more than the 2 allowed.
    QTest::newRow("no part edited twice") << "Cadef" << QStringList{};
    QTest::newRow("none") << "zzzzzz" << QStringList{};
    QTest::newRow("empty term") << "   " << QStringList{};
    // The empty key is one edit from "a" as well, but empty keys are never listed.
    QTest::newRow("empty and blank keys never") << "a" << QStringList{"Ab"};
}

void MatchingTest::similar()
{
    QFETCH(QString, box);
    QFETCH(QStringList, similar);
    const LoweredKeys keys = LoweredKeys::from(kSimilarKeys);
    QCOMPARE(keysAt(kSimilarKeys, similarKeys(keys, box)), similar);
}

// Twelve keys two edits away, then one that is the term itself: the nearest
// comes first, then the first nine of the others in record order.
void MatchingTest::similarKeepsTheTenBest()
{
    // The keys "taraat" through "tarllt" are each two substitutions from "tarot".
    QStringList keys;
    for (char c = 'a'; c < 'a' + 12; ++c)
        keys.append(QStringLiteral("tar%1%1t").arg(QChar(c)));
    keys.append(QStringLiteral("Tarot"));
    QStringList expected{"Tarot"};
    // "Tarot" folds to the term itself at distance 0, then the first nine keys at distance 2
    // follow in record order, ten in all.
    expected += keys.mid(0, 9);
    QCOMPARE(keysAt(keys, similarKeys(LoweredKeys::from(keys), u"tarot")), expected);
}

namespace {

// The rule written out plainly: the whole distance table, every key folded,
// then sorted and thinned.
int plainAlignmentDistance(const std::u32string& a, const std::u32string& b)
{
    // The whole (a+1) by (b+1) table is filled, with no band and no early stop.
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = int(i);
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // An adjacent swap costs one and builds on d[i-2][j-2], so the swapped pair is never
            // edited again.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

Rows plainSimilarKeys(const QStringList& keys, const QString& term)
{
    const std::u32string folded = foldForSimilarity(term);
    if (folded.empty())
        return {};
    // One edit is allowed for folded terms of up to four characters, and two for longer ones.
    const int most = folded.size() <= 4 ? 1 : 2;
    std::vector<std::pair<int, qsizetype>> near;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const std::u32string key = foldForSimilarity(keys[i]);
        const int distance = plainAlignmentDistance(folded, key);
        // Empty folded keys are skipped even when they fall within the distance.
        if (!key.empty() && distance <= most)
            near.emplace_back(distance, i);
    }
    // stable_sort keeps record order among keys at the same distance.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Rows listed;
    std::vector<std::u32string> seen;
    for (const auto& [distance, i] : near) {
        const std::u32string key = foldForSimilarity(keys[i]);
        // A key whose folded form was already listed is skipped, so the nearest, earliest one of
        // each form stays.
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(key);
        listed.push_back(i);
        // The list stops once kMostSimilarKeys rows are taken.
        if (listed.size() == size_t(kMostSimilarKeys))
            break;
    }
    return listed;
}

} // namespace

// The banded, early-stopping distance and the pruning against the plain rule, on
// random keys over a small alphabet (so that near keys are common) with accented
// and non-Latin letters, blanks and case; also key by key as the tool streams
// them, not lower-cased.
void MatchingTest::similarAgreesWithPlainRule()
{
    QRandomGenerator random(11);
    const QString alphabet = QStringLiteral("abcAB \u00e1\u0101\u0430\u0130e\u0301");
    const auto randomText = [&](int most) {
        QString text;
        // Lengths run from 0 to most inclusive, so empty terms occur, and both sides must return
        // nothing for them.
        const int length = int(random.bounded(most + 1));
        for (int c = 0; c < length; ++c)
            text.append(alphabet[random.bounded(alphabet.size())]);
        return text;
    };
    QStringList keys;
    for (int i = 0; i < 3000; ++i)
        keys.append(randomText(8));
    const LoweredKeys lowered = LoweredKeys::from(keys);
    for (int t = 0; t < 60; ++t) {
        const QString term = randomText(8);
        const Rows expected = plainSimilarKeys(keys, term);
        QCOMPARE(similarKeys(lowered, term), expected);

        const SimilarTerm similarTerm(term);
        // The streamed ranking is capped at the term's own maximum distance.
        SimilarKeysRanking streamed(similarTerm.maxDistance());
        // An empty term skips the loop, so best() must come back as empty as expected.
        for (qsizetype i = 0; !similarTerm.isEmpty() && i < keys.size(); ++i) {
            const QByteArray utf8 = keys[i].toUtf8();
            // bound() is passed along so that distanceTo can stop early on keys that cannot enter
            // the ranking; the keys stay unlowered UTF-8.
            streamed.offer(i, similarTerm.distanceTo(utf8, streamed.bound()),
                           foldKeyForSimilarity(utf8));
        }
        QCOMPARE(streamed.best(), expected);
    }
}

void MatchingTest::suggestionsAfterNotFound_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("beginning");
    QTest::addColumn<int>("beginningCount");
    QTest::addColumn<QStringList>("similar");

    QStringList many;
    for (char c = 'a'; c < 'a' + 12; ++c)
        many.append(QStringLiteral("Astral %1").arg(QChar(c)));
    // "taro" begins "Tarot", "tarot" and "Taro"; the similar keys are already among them, so the
    // similar list stays empty.
    QTest::newRow("beginning, the similar ones among them")
        << kSimilarKeys << "taro" << QStringList{"Tarot", "tarot", "Taro"} << 3 << QStringList{};
    // "Vigil" is similar but does not begin with "sigil", so it follows in similar.
    QTest::newRow("similar ones not listed yet follow")
        << kSimilarKeys << "SIGIL" << QStringList{"Sigil", "Sigils"} << 2 << QStringList{"Vigil"};
    QTest::newRow("only similar") << kSimilarKeys << "Pentagarm" << QStringList{} << 0
                                  << QStringList{"Pentagram", "Pentagrams"};
    // All twelve keys begin with "astral": ten are named, but beginningCount counts all twelve.
    QTest::newRow("ten named, all counted")
        << many << "astral" << many.mid(0, 10) << 12 << QStringList{};
    QTest::newRow("nothing") << kSimilarKeys << "zzzzzz" << QStringList{} << 0 << QStringList{};
    QTest::newRow("empty term") << kSimilarKeys << "" << QStringList{} << 0 << QStringList{};
}

void MatchingTest::suggestionsAfterNotFound()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, term);
    QFETCH(QStringList, beginning);
    QFETCH(int, beginningCount);
    QFETCH(QStringList, similar);
    // Each of the three fields is compared: the prefix rows, their full count, and the similar
    // rows not already listed.
    const NotFoundSuggestions suggestions = notFoundSuggestions(LoweredKeys::from(keys), term);
    QCOMPARE(keysAt(keys, suggestions.beginning), beginning);
    QCOMPARE(suggestions.beginningCount, beginningCount);
    QCOMPARE(keysAt(keys, suggestions.similar), similar);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(MatchingTest)
#include "tst_matching.moc"
