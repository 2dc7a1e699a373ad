/*
 * Checks scanMatchingKeys, which searches a dictionary file's keys in a given number of parts and
 * reports each match through a callback. Its results are compared with exactMatches and
 * wildCardMatches applied to the keys of a full Recordset walk. The fixtures vary rowid layout,
 * deletions, tables without a rowid or with a column hiding it, and WAL mode, and each one is
 * scanned in 1, 2 and 5 parts, which must all give the same keys in record order. Further tests
 * check that a scan racing a writer sees one committed state, that an unreadable file fails before
 * any callback, and what part count keyScanParts picks.
 */
#include "KeyScan.h"
#include "core/store/Database.h"
#include "core/store/Recordset.h"
#include "support/Fixtures.h"

#include <QTest>
#include <atomic>
#include <thread>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// Words that share case forms and letters (Tarot, TAROT, tarot cards, rota, rotation), so that
// exact and wildcard searches each hit several keys.
const QStringList kWords{"Tarot", "rota",  "Astral projection", "tarot cards", "Rune",
                         "Aura",  "TAROT", "Grimoire",          "rotation",    "Sigil"};

// A table whose records sit in rowid order with the given rowids, keys taken in
// turn from kWords, and every seventh key NULL.
QStringList insertsWithRowids(const QList<qint64>& rowids)
{
    QStringList statements{"BEGIN"};
    for (qsizetype i = 0; i < rowids.size(); ++i) {
        // Key i is word i mod 10 followed by i as an SQL literal: i = 0 gives 'Tarot 0' and i = 12
        // gives 'Astral projection 12', while i = 6, 13, 20 and so on give NULL.
        const QString key = i % 7 == 6
                                ? QStringLiteral("NULL")
                                : QStringLiteral("'%1 %2'").arg(kWords[i % kWords.size()]).arg(i);
        // The rowid is the given one, but the link uses the position i, so links stay distinct
        // even for extreme rowids.
        statements << QStringLiteral("INSERT INTO occult (rowid, Key, Link, Names) "
                                     "VALUES (%1, %2, 'https://a.example/%3', '')")
                          .arg(rowids[i])
                          .arg(key)
                          .arg(i);
    }
    return statements << "COMMIT";
}

// count consecutive values starting at first; range(-20, 40) runs from -20 to 19.
QList<qint64> range(qint64 first, qint64 count)
{
    QList<qint64> rowids;
    for (qint64 i = 0; i < count; ++i)
        rowids << first + i;
    return rowids;
}

// Every key of the full walk, in record order.
QStringList keysInRecordOrder(const QString& path)
{
    // Assumes the open succeeds. This walk is the reference order the scans must reproduce.
    auto db = Database::open(path, Database::Access::ReadOnly);
    auto records = Recordset::open(*db);
    QStringList keys;
    forEachRecord(*records, [&](const DictionaryEntry& entry) {
        // NULL keys are left out, so a scan that reported them would fail the comparison.
        if (entry.Key)
            keys << *entry.Key;
    });
    return keys;
}

// The keys that the in-memory rules accept, in the same order.
QList<QByteArray> expectedKeys(const QStringList& keys, KeyMatcher::Mode mode, const QString& term)
{
    // The positions index into keys, so the result keeps record order and holds the UTF-8 bytes
    // that the scan callback's keys are compared against.
    const LoweredKeys lowered = LoweredKeys::from(keys);
    const auto positions = mode == KeyMatcher::Mode::Exact ? exactMatches(lowered, term)
                                                           : wildCardMatches(lowered, term);
    QList<QByteArray> found;
    for (const qsizetype i : positions)
        found << keys[i].toUtf8();
    return found;
}

} // namespace

class KeyScanTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void partsGiveTheKeysInRecordOrder_data();
    void partsGiveTheKeysInRecordOrder();
    void partsReadOneStateOfAFileBeingWritten();
    void unreadableFileIsAnError();
    void partsForSize_data();
    void partsForSize();
};

void KeyScanTest::partsGiveTheKeysInRecordOrder_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("parts");
    const QString create = QStringLiteral("CREATE TABLE occult (Key TEXT, Link TEXT, Names TEXT)");
    // Rowids -20 to 19, 1000 to 1024, then 5000 and 2^40: negatives, zero, a jump and a very wide
    // gap.
    QList<qint64> gaps = range(-20, 40) + range(1000, 25);
    gaps << 5000 << (qint64(1) << 40);
    const struct
    {
        const char* name;
        QStringList statements;
    } fixtures[] = {
        {"dense rowids", QStringList{create} + insertsWithRowids(range(1, 300))},
        {"gaps and negative rowids", QStringList{create} + insertsWithRowids(gaps)},
        {"rowids at both ends of 64 bits",
         QStringList{create} + insertsWithRowids({std::numeric_limits<qint64>::min(), -1, 0, 1,
                                                  std::numeric_limits<qint64>::max() - 1,
                                                  std::numeric_limits<qint64>::max()})},
        {"fewer records than parts", QStringList{create} + insertsWithRowids({7, 8})},
        {"one record", QStringList{create} + insertsWithRowids({42})},
        {"empty table", QStringList{create}},
        {"deleted records", QStringList{create} + insertsWithRowids(range(1, 200)) +
                                QStringList{"DELETE FROM occult WHERE rowid % 3 = 0"}},
        // Record order is key order here, and there are no rowids to split by.
        {"table without rowids",
         QStringList{"CREATE TABLE occult (Key TEXT PRIMARY KEY, Link TEXT, Names TEXT) "
                     "WITHOUT ROWID",
                     "INSERT INTO occult VALUES ('Tarot', 'a', ''), ('aura', 'b', ''), "
                     "('Rota', 'c', ''), ('tarot', 'd', '')"}},
        // A column named rowid hides the real one; its values say nothing of order.
        {"column named rowid",
         QStringList{"CREATE TABLE occult (Key TEXT, Link TEXT, Names TEXT, RowId INTEGER)",
                     "INSERT INTO occult VALUES ('Tarot', 'a', '', 9), ('aura', 'b', '', NULL), "
                     "('Rota', 'c', '', 1), ('tarot', 'd', '', 5), ('rotor', 'e', '', 9)"}},
        {"WAL file",
         QStringList{"PRAGMA journal_mode = WAL", create} + insertsWithRowids(range(1, 100))},
    };
    for (const auto& fixture : fixtures) {
        // Each fixture runs with 1, 2 and 5 parts, so splitting must change neither the keys nor
        // their order, even when there are more parts than records.
        for (const int parts : {1, 2, 5})
            QTest::addRow("%s, %d parts", fixture.name, parts) << fixture.statements << parts;
    }
}

void KeyScanTest::partsGiveTheKeysInRecordOrder()
{
    QFETCH(QStringList, statements);
    QFETCH(int, parts);
    QTemporaryDir dir;
    const QString path = makeDatabase(dir, "d.dll", statements);
    const QStringList keys = keysInRecordOrder(path);
    const struct
    {
        KeyMatcher::Mode mode;
        QString term;
    } searches[] = {
        {KeyMatcher::Mode::Exact, exactTerm("TAROT")},
        {KeyMatcher::Mode::Exact, exactTerm("")},
        {KeyMatcher::Mode::WildCard, wildCardPattern("*ROT*")},
        {KeyMatcher::Mode::WildCard, wildCardPattern("1")},
    };
    for (const auto& search : searches) {
        QList<QByteArray> found;
        // Each key view is copied into a QByteArray inside the callback, so found never holds
        // views.
        const Status scanned =
            scanMatchingKeys(path, search.mode, search.term, parts,
                             [&](QByteArrayView key) { found << key.toByteArray(); });
        QVERIFY2(scanned, qPrintable(scanned.error()));
        QCOMPARE(found, expectedKeys(keys, search.mode, search.term));
    }
}

// Another program rewrites every key, alternating between two versions, while the
// file is searched in parts: each search sees one version whole, never a mix.
void KeyScanTest::partsReadOneStateOfAFileBeingWritten()
{
    QTemporaryDir dir;
    // The final UPDATE gives all 3000 records a key, alpha followed by the rowid, so no NULL
    // upsets the count below.
    const QString path =
        makeDatabase(dir, "d.dll",
                     QStringList{"CREATE TABLE occult (Key TEXT, Link TEXT, Names TEXT)"} +
                         insertsWithRowids(range(1, 3000)) +
                         QStringList{"UPDATE occult SET Key = 'alpha ' || rowid"});
    std::atomic<int> commits = 0;
    // The writer has its own connection and flips every key between alpha and beta, one statement
    // at a time; commits counts the updates that succeeded. A failed open ends the loop with no
    // commits.
    std::jthread writer([&](std::stop_token stop) {
        auto db = Database::open(path, Database::Access::ReadWrite);
        for (bool beta = true; db && !stop.stop_requested(); beta = !beta) {
            if (db->exec(beta ? "UPDATE occult SET Key = 'beta ' || rowid"
                              : "UPDATE occult SET Key = 'alpha ' || rowid"))
                ++commits;
            // A pause lets the searches' connections in between the commits.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (int round = 0; round < 40; ++round) {
        QList<QByteArray> found;
        const Status scanned =
            scanMatchingKeys(path, KeyMatcher::Mode::Exact, QString(), 3,
                             [&](QByteArrayView key) { found << key.toByteArray(); });
        QVERIFY2(scanned, qPrintable(scanned.error()));
        QCOMPARE(found.size(), 3000);
        // The prefix up to and including the first space, alpha or beta, is the version this scan
        // saw. Every key must carry that prefix followed by its rowid i + 1, in order.
        const QByteArray version = found.first().left(found.first().indexOf(' ') + 1);
        for (qsizetype i = 0; i < found.size(); ++i)
            QCOMPARE(found[i], version + QByteArray::number(i + 1));
    }
    writer.request_stop();
    writer.join();
    // The writer must have committed at least once; with no commits, the rounds would only have
    // read an unchanging file.
    QVERIFY(commits > 0);
}

void KeyScanTest::unreadableFileIsAnError()
{
    QTemporaryDir dir;
    // Made with a password other than the one scanMatchingKeys uses, so the scan cannot read it.
    const QString other = makeDatabase(dir, "other.dll", {"CREATE TABLE occult (Key, Link, Names)"},
                                       "another password");
    // Tried whole and in three parts: either way the error must name the cause, and no key may
    // reach the callback.
    for (const int parts : {1, 3}) {
        int calls = 0;
        const Status scanned = scanMatchingKeys(other, KeyMatcher::Mode::Exact, QString(), parts,
                                                [&](QByteArrayView) { ++calls; });
        QVERIFY(!scanned);
        QVERIFY2(scanned.error().contains("another password"), qPrintable(scanned.error()));
        QCOMPARE(calls, 0);
    }
}

// bytes is the file size and cores the processor count; each row fixes the part count that
// keyScanParts must return.
void KeyScanTest::partsForSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("parts");
    const qint64 mb = 1 << 20;
    QTest::newRow("a million keys, two cores") << 73 * mb << 2 << 2;
    QTest::newRow("a million keys, one core") << 73 * mb << 1 << 1;
    // A core count of zero, meaning unknown, gives one part.
    QTest::newRow("core count unknown") << 73 * mb << 0 << 1;
    QTest::newRow("small file, many cores") << 7 * mb << 16 << 1;
    QTest::newRow("parts sized by the file") << 40 * mb << 16 << 2;
    // Even 900 MiB on 64 cores gives no more than four parts.
    QTest::newRow("at most four") << 900 * mb << 64 << 4;
    // A size of zero, as for a missing file, gives one part.
    QTest::newRow("missing file") << qint64(0) << 8 << 1;
}

void KeyScanTest::partsForSize()
{
    QFETCH(qint64, bytes);
    QFETCH(int, cores);
    QFETCH(int, parts);
    QCOMPARE(keyScanParts(bytes, cores), parts);
}

QTEST_GUILESS_MAIN(KeyScanTest)
#include "tst_key_scan.moc"
