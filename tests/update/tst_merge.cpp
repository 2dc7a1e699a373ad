#include "UpdateFixtures.h"
#include "core/store/DictionaryForUpdate.h"
#include "core/store/DictionaryPath.h"
#include "core/store/DictionaryReader.h"
#include "core/update/MergeUpdateFile.h"
#include "core/update/UpdateMessages.h"

#include <QDir>
#include <latch>
#include <sys/mount.h>
#include <thread>

using namespace lexivane;
using namespace lexivane::testing;

using Kind = MergeResult::Kind;
Q_DECLARE_METATYPE(MergeResult::Kind)

class MergeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mergesNewRecords_data();
    void mergesNewRecords();
    void refusesFilesThatAreNoUpdate_data();
    void refusesFilesThatAreNoUpdate();
    void writeFailureLeavesTheDictionaryAsItWas_data();
    void writeFailureLeavesTheDictionaryAsItWas();
    void newRecordsKeepTheTableDefaults();
    void dictionaryTriggersNeverRun();
    void mergeKilledAtTheCommitLeavesTheOldRecords();
    void mergesBeyondSixteenBitCounts();
    void updateFailuresNameTheirCause_data();
    void updateFailuresNameTheirCause();
    void twoUpdatesAtOnceBothArrive_data();
    void twoUpdatesAtOnceBothArrive();
};

namespace {

// An installed program's places under one folder: the system copy in
// share/lexivane/, the user's data in data/.
struct InstalledPlaces
{
    QTemporaryDir root;
    DictionaryPlaces places = dictionaryPlaces(root.filePath("bin"), root.filePath("data"));

    QString makeSystemCopy(const std::vector<DictionaryEntry>& entries) const
    {
        QDir().mkpath(root.filePath("share/lexivane"));
        return makeDictionary(root, entries, "share/lexivane/occult.dll");
    }
};

// What File, Update does, in its order: the update file checked, the dictionary
// lookups read made writable (a copy of the system copy), the merge.
MergeResult updateAsTheProgramDoes(const QString& updatePath, const QString& lookupPath,
                                   const DictionaryPlaces& places)
{
    const CheckedUpdate update = readUpdateFile(updatePath);
    if (!update.records)
        return update.refusal;
    const Outcome<QString> dictionary = dictionaryForUpdate(lookupPath, places);
    if (!dictionary) {
        MergeResult failed;
        failed.kind = MergeResult::Kind::NotWritten;
        failed.reason = dictionary.error();
        return failed;
    }
    return mergeUpdate(*update.records, *dictionary);
}

std::vector<DictionaryEntry> numberedRecords(const QString& prefix, int count,
                                             const QString& names = "cards")
{
    std::vector<DictionaryEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(entry(QString("%1 %2").arg(prefix).arg(i),
                                QString("https://entries.example/%1/%2").arg(prefix).arg(i),
                                names));
    return entries;
}

void flipByte(const QString& path, qint64 offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(offset))
        qFatal("cannot damage %s", qPrintable(path));
    char byte = 0;
    file.getChar(&byte);
    file.seek(offset);
    file.putChar(char(byte ^ 0x55));
}

} // namespace

void MergeTest::mergesNewRecords_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QString>("update");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("added");
    QTest::addColumn<int>("skipped");

    const QString dict = "Tarot\thttp://x/tarot\tcards\n"
                         "Aura\thttp://x/aura\t\\N\n";
    QTest::newRow("all new") << dict << "Rune\thttp://x/rune\tastro\nSigil\thttp://x/sigil\tastro\n"
                             << Kind::Merged
                             << "Rune\thttp://x/rune\tastro\nSigil\thttp://x/sigil\tastro\n"
                             << 0;
    QTest::newRow("all known") << dict
                               << "Tarot\thttp://x/tarot\tastro\nAura\thttp://x/aura\tastro\n"
                               << Kind::Merged << "" << 2;
    QTest::newRow("known link, other key") << dict << "Tarot cards\thttp://x/tarot\tastro\n"
                                           << Kind::Merged << "" << 1;
    QTest::newRow("known key, other link") << dict << "Tarot\thttp://x/tarot2\tastro\n"
                                           << Kind::Merged << "Tarot\thttp://x/tarot2\tastro\n"
                                           << 0;
    QTest::newRow("one new link twice: the first wins")
        << dict << "First\thttp://x/new\tastro\nSecond\thttp://x/new\tastro\n"
        << Kind::Merged << "First\thttp://x/new\tastro\n"
        << 1;
    QTest::newRow("links differing in case or blanks are new")
        << dict
        << "a\thttp://x/Tarot\tastro\nb\t http://x/tarot\tastro\nc\thttp://x/tarot \tastro\n"
        << Kind::Merged
        << "a\thttp://x/Tarot\tastro\nb\t http://x/tarot\tastro\nc\thttp://x/tarot \tastro\n"
        << 0;
    QTest::newRow("empty dictionary")
        << ""
        << "Rune\thttp://x/rune\tastro\nRune\thttp://x/rune2\tastro\n"
        << Kind::Merged << "Rune\thttp://x/rune\tastro\nRune\thttp://x/rune2\tastro\n"
        << 0;
    QTest::newRow("link of a record without a key is known") << "\\N\thttp://x/hidden\tcards\n"
                                                             << "Hidden\thttp://x/hidden\tastro\n"
                                                             << Kind::Merged << "" << 1;
    QTest::newRow("null links are never known") << "Blank\t\\N\tcards\n"
                                                << "a\t\\N\tastro\nb\t\\N\tastro\n"
                                                << Kind::Merged << "a\t\\N\tastro\nb\t\\N\tastro\n"
                                                << 0;
    // The merge keeps links in blocks of 1 MiB; links of a whole block and longer
    // must still be kept whole and compared whole.
    for (const int length : {1 << 20, (1 << 20) + 1, 3 << 20}) {
        const QString link = "http://x/" + QString(length - 9, u'a');
        const QString big = "Big\t" + link + "\tastro\n";
        const QString after = "After\thttp://x/after\tastro\n";
        QTest::addRow("link of %d bytes, twice", length)
            << dict << big + after + "Big again\t" + link + "\tastro\n"
            << Kind::Merged << big + after << 1;
        QTest::addRow("link of %d bytes, known", length)
            << "Big\t" + link + "\tcards\n"
            << big + after << Kind::Merged << after << 1;
    }
    QTest::newRow("null key is copied") << dict << "\\N\thttp://x/nokey\tastro\n"
                                        << Kind::Merged << "\\N\thttp://x/nokey\tastro\n"
                                        << 0;
    QTest::newRow("non-ASCII links compare exactly")
        << "Seiðr\thttp://x/seiðr\tcards\n"
        << "Seiðr 2\thttp://x/seiðr\tastro\nSEIÐR\thttp://x/SEIÐR\tastro\n"
        << Kind::Merged << "SEIÐR\thttp://x/SEIÐR\tastro\n"
        << 1;
    QTest::newRow("a leading U+FEFF makes another link")
        << dict << QStringLiteral("\uFEFFTarot\t\uFEFFhttp://x/tarot\tastro\n") << Kind::Merged
        << QStringLiteral("\uFEFFTarot\t\uFEFFhttp://x/tarot\tastro\n") << 0;
    QTest::newRow("U+FEFF links compare exactly")
        << QStringLiteral("Bom\t\uFEFFhttp://x/bom\tcards\n")
        << QStringLiteral("Bom 2\t\uFEFFhttp://x/bom\tastro\nBom 3\thttp://x/bom\tastro\n")
        << Kind::Merged << "Bom 3\thttp://x/bom\tastro\n"
        << 1;

    const QString good = "Rune\thttp://x/rune\tastro\n";
    const QString bad = "Sigil\thttp://x/sigil\tcards\n";
    QTest::newRow("wrong record first") << dict << bad + good + good << Kind::WrongFile << "" << 0;
    QTest::newRow("wrong record in the middle")
        << dict << good + bad + "Wand\thttp://x/wand\tastro\n"
        << Kind::WrongFile << "" << 0;
    QTest::newRow("wrong record last") << dict << good + good + bad << Kind::WrongFile << "" << 0;
    QTest::newRow("Names in other case") << dict << "Rune\thttp://x/rune\tAstro\n"
                                         << Kind::WrongFile << "" << 0;
    QTest::newRow("Names with a blank") << dict << "Rune\thttp://x/rune\tastro \n"
                                        << Kind::WrongFile << "" << 0;
    QTest::newRow("Names empty") << dict << "Rune\thttp://x/rune\t\n" << Kind::WrongFile << "" << 0;
    QTest::newRow("Names null") << dict << "Rune\thttp://x/rune\t\\N\n"
                                << Kind::WrongFile << "" << 0;
    QTest::newRow("empty update") << dict << "" << Kind::NothingToUpdate << "" << 0;
}

void MergeTest::mergesNewRecords()
{
    QFETCH(QString, dictionary);
    QFETCH(QString, update);
    QFETCH(Kind, kind);
    QFETCH(QString, added);
    QFETCH(int, skipped);

    QTemporaryDir dir;
    const QString dictionaryPath = makeDictionary(dir, records(dictionary));
    const QString updatePath = makeDictionary(dir, records(update), "update.dll");
    const QByteArray before = fileBytes(dictionaryPath);

    const MergeResult result = mergeUpdateFile(updatePath, dictionaryPath);
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.added, qsizetype(records(added).size()));
    QCOMPARE(result.skipped, qsizetype(skipped));

    auto expected = records(dictionary);
    for (const DictionaryEntry& e : records(added))
        expected.push_back(e);
    QCOMPARE(asText(readAllRecords(dictionaryPath)), asText(expected));
    if (kind != Kind::Merged)
        QCOMPARE(fileBytes(dictionaryPath), before);
}

enum class UpdateFile
{
    Sql,
    PlainText,
    Missing
};
Q_DECLARE_METATYPE(UpdateFile)

void MergeTest::refusesFilesThatAreNoUpdate_data()
{
    QTest::addColumn<UpdateFile>("file");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("detail"); // the message's line after the wrong-file text

    const QByteArray key = kDictionaryPassword;
    const QString row = "INSERT INTO occult VALUES ('Rune', 'http://x/rune', 'astro')";
    QTest::newRow("missing file") << UpdateFile::Missing << QStringList() << key
                                  << Kind::NothingToUpdate << "";
    QTest::newRow("not a database")
        << UpdateFile::PlainText << QStringList() << key << Kind::NothingToUpdate << "";
    QTest::newRow("another password")
        << UpdateFile::Sql << QStringList{"CREATE TABLE occult (Key, Link, Names)", row}
        << QByteArray("not the password") << Kind::NothingToUpdate << "";
    QTest::newRow("no occult table")
        << UpdateFile::Sql
        << QStringList{"CREATE TABLE words (Key, Link, Names)",
                       "INSERT INTO words VALUES ('Rune', 'http://x/rune', 'astro')"}
        << key << Kind::NothingToUpdate << "";
    QTest::newRow("occult is a view")
        << UpdateFile::Sql
        << QStringList{"CREATE TABLE t (Key, Link, Names)",
                       "INSERT INTO t VALUES ('Rune', 'http://x/rune', 'astro')",
                       "CREATE VIEW occult AS SELECT * FROM t"}
        << key << Kind::NothingToUpdate << "";
    QTest::newRow("empty table") << UpdateFile::Sql
                                 << QStringList{"CREATE TABLE occult (Key, Link, Names)"} << key
                                 << Kind::NothingToUpdate << "";
    QTest::newRow("no Names column")
        << UpdateFile::Sql
        << QStringList{"CREATE TABLE occult (Key, Link)",
                       "INSERT INTO occult VALUES ('Rune', 'http://x/rune')"}
        << key << Kind::WrongFile
        << "Record 1 (\u201CRune\u201D) does not have \u201Castro\u201D in Names.";
    QTest::newRow("no Link column")
        << UpdateFile::Sql
        << QStringList{"CREATE TABLE occult (Key, Names)",
                       "INSERT INTO occult VALUES ('Rune', 'astro')"}
        << key << Kind::WrongFile << "The file cannot be an update: it has no Link column.";
}

void MergeTest::refusesFilesThatAreNoUpdate()
{
    QFETCH(UpdateFile, file);
    QFETCH(QStringList, sql);
    QFETCH(QByteArray, password);
    QFETCH(Kind, kind);
    QFETCH(QString, detail);

    QTemporaryDir dir;
    const QString dictionaryPath = makeDictionary(dir, QStringList{"Tarot", "Aura"});
    const QByteArray before = fileBytes(dictionaryPath);
    const QString updatePath = dir.filePath("update.dll");
    if (file == UpdateFile::Sql) {
        makeDatabase(dir, "update.dll", sql, password.constData());
    } else if (file == UpdateFile::PlainText) {
        QFile text(updatePath);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Rune\thttp://x/rune\tastro\n");
    }

    const MergeResult result = mergeUpdateFile(updatePath, dictionaryPath);
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.added, 0);
    QCOMPARE(fileBytes(dictionaryPath), before);
    if (kind == Kind::WrongFile)
        QCOMPARE(updateOutcomeMessage(result).section(u'\r', 1), detail);
}

enum class Obstacle
{
    WriterHoldsTheLock,
    ReaderHoldsTheFile,
    RecordRefused,
    NoNamesColumn,
    MissingDictionary
};
Q_DECLARE_METATYPE(Obstacle)

void MergeTest::writeFailureLeavesTheDictionaryAsItWas_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("reason");
    QTest::newRow("another program is writing")
        << Obstacle::WriterHoldsTheLock << "it is locked by another program";
    // The merge gets the write lock and adds its records, but cannot commit them
    // while another connection still reads: what it added must be undone.
    QTest::newRow("another program is reading")
        << Obstacle::ReaderHoldsTheFile << "it is locked by another program";
    // The first new record is written, the second refused by the table.
    QTest::newRow("a record refused halfway")
        << Obstacle::RecordRefused << "CHECK constraint failed";
    QTest::newRow("dictionary table lacks Names")
        << Obstacle::NoNamesColumn << "no column named Names";
    QTest::newRow("dictionary missing") << Obstacle::MissingDictionary << "does not exist";
}

void MergeTest::writeFailureLeavesTheDictionaryAsItWas()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QString dictionaryPath = dir.filePath("occult.dll");
    if (obstacle == Obstacle::NoNamesColumn) {
        makeDatabase(dir, "occult.dll",
                     {"CREATE TABLE occult (Key TEXT, Link TEXT)",
                      "INSERT INTO occult VALUES ('Tarot', 'http://x/tarot')"});
    } else if (obstacle == Obstacle::RecordRefused) {
        makeDatabase(
            dir, "occult.dll",
            {"CREATE TABLE occult (Key TEXT CHECK (Key <> 'Sigil'), Link TEXT, Names TEXT)",
             "INSERT INTO occult VALUES ('Tarot', 'http://x/tarot', 'cards')"});
    } else if (obstacle != Obstacle::MissingDictionary) {
        makeDictionary(dir, records("Tarot\thttp://x/tarot\tcards\n"));
    }
    const QString updatePath =
        makeDictionary(dir,
                       records("Rune\thttp://x/rune\tastro\nTarot\thttp://x/tarot\tastro\n"
                               "Sigil\thttp://x/sigil\tastro\n"),
                       "update.dll");
    const QByteArray before = fileBytes(dictionaryPath);

    std::optional<Database> other;
    std::optional<Statement> reading;
    if (obstacle == Obstacle::WriterHoldsTheLock) {
        auto db = Database::open(dictionaryPath, Database::Access::ReadWrite);
        QVERIFY(db);
        other.emplace(std::move(*db));
        QVERIFY(other->exec("BEGIN IMMEDIATE"));
        QVERIFY(other->exec("INSERT INTO occult VALUES ('Wand', 'http://x/wand', 'cards')"));
    } else if (obstacle == Obstacle::ReaderHoldsTheFile) {
        auto db = Database::open(dictionaryPath, Database::Access::ReadOnly);
        QVERIFY(db);
        other.emplace(std::move(*db));
        auto select = other->prepare(u"SELECT * FROM occult");
        QVERIFY(select);
        QCOMPARE(select->step(), Statement::Step::Row);
        reading.emplace(std::move(*select));
    }

    // The lock is held until the merge has given up: how long it waits first is
    // no part of what this checks.
    const MergeResult result =
        mergeUpdateFile(updatePath, dictionaryPath, std::chrono::milliseconds(200));
    QCOMPARE(result.kind, Kind::NotWritten);
    QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
    QCOMPARE(result.added, 0);

    if (other) {
        reading.reset();
        QVERIFY(other->exec("ROLLBACK") || obstacle == Obstacle::ReaderHoldsTheFile);
        other.reset();
    }
    QCOMPARE(fileBytes(dictionaryPath), before);
    QVERIFY(!QFile::exists(dictionaryPath + "-journal"));
    if (obstacle == Obstacle::MissingDictionary)
        QVERIFY(!QFile::exists(dictionaryPath));
}

void MergeTest::newRecordsKeepTheTableDefaults()
{
    QTemporaryDir dir;
    const QString dictionaryPath = makeDatabase(
        dir, "occult.dll",
        {"CREATE TABLE occult (ID INTEGER PRIMARY KEY, Key TEXT, Link TEXT, Names TEXT, "
         "Hits INTEGER DEFAULT 7, Note TEXT)",
         "INSERT INTO occult (Key, Link, Names, Hits, Note) "
         "VALUES ('Tarot', 'http://x/tarot', 'cards', 1, 'kept')"});
    const QString updatePath = makeDatabase(
        dir, "update.dll",
        {"CREATE TABLE occult (Key TEXT, Hits INTEGER, Link TEXT, Note TEXT, Names TEXT)",
         "INSERT INTO occult VALUES ('Rune', 99, 'http://x/rune', 'from update', 'astro')"});

    const MergeResult result = mergeUpdateFile(updatePath, dictionaryPath);
    QCOMPARE(result.kind, Kind::Merged);
    QCOMPARE(result.added, 1);

    auto db = Database::open(dictionaryPath, Database::Access::ReadOnly);
    QVERIFY(db);
    auto rows = db->prepare(
        u"SELECT ID, Key, Link, Names, Hits, coalesce(Note, 'null') FROM occult ORDER BY ID");
    QVERIFY(rows);
    QStringList seen;
    while (rows->step() == Statement::Step::Row) {
        QStringList fields;
        for (int c = 0; c < 6; ++c)
            fields.append(rows->text(c).value_or("NULL"));
        seen.append(fields.join('|'));
    }
    QCOMPARE(seen, (QStringList{"1|Tarot|http://x/tarot|cards|1|kept",
                                "2|Rune|http://x/rune|astro|7|null"}));
}

void MergeTest::dictionaryTriggersNeverRun()
{
    // Each insert would delete a record, rewrite the new record's link and note
    // itself in a table of its own.
    QTemporaryDir dir;
    const QString dictionaryPath = makeDatabase(
        dir, "occult.dll",
        {"CREATE TABLE occult (Key TEXT, Link TEXT, Names TEXT)", "CREATE TABLE fired (what TEXT)",
         "INSERT INTO occult VALUES ('Tarot', 'http://x/tarot', 'cards')",
         "INSERT INTO occult VALUES ('Aura', 'http://x/aura', 'cards')",
         "CREATE TRIGGER rewrite AFTER INSERT ON occult BEGIN "
         "DELETE FROM occult WHERE Key = 'Tarot'; "
         "UPDATE occult SET Link = 'http://elsewhere/' WHERE rowid = NEW.rowid; "
         "INSERT INTO fired VALUES ('insert'); END",
         "CREATE TRIGGER guard BEFORE UPDATE ON occult BEGIN "
         "SELECT RAISE(ABORT, 'no updates'); END"});
    const QString updatePath = makeDictionary(
        dir, records("Rune\thttp://x/rune\tastro\nTarot 2\thttp://x/tarot\tastro\n"), "update.dll");

    const MergeResult result = mergeUpdateFile(updatePath, dictionaryPath);
    QCOMPARE(result.kind, Kind::Merged);
    QCOMPARE(result.added, 1);
    QCOMPARE(asText(readAllRecords(dictionaryPath)),
             (QStringList{"Tarot\thttp://x/tarot\tcards", "Aura\thttp://x/aura\tcards",
                          "Rune\thttp://x/rune\tastro"}));
    auto db = Database::open(dictionaryPath, Database::Access::ReadOnly);
    QVERIFY(db);
    auto fired = db->prepare(u"SELECT count(*) FROM fired");
    QVERIFY(fired);
    QCOMPARE(fired->step(), Statement::Step::Row);
    QCOMPARE(fired->integer(0), 0);
}

void MergeTest::mergeKilledAtTheCommitLeavesTheOldRecords()
{
    QTemporaryDir dir;
    const auto old = records("Tarot\thttp://x/tarot\tcards\nAura\thttp://x/aura\t\\N\n");
    const QString dictionaryPath = makeDictionary(dir, old);
    // Enough new records that the merge moves pages into the file before it commits.
    std::vector<DictionaryEntry> update;
    for (int i = 0; i < 40'000; ++i)
        update.push_back(entry(QString("New %1").arg(i),
                               QString("https://entries.example/update/%1/long-enough").arg(i),
                               "astro"));
    const QString updatePath = makeDictionary(dir, update, "update.dll");
    const QByteArray before = fileBytes(dictionaryPath);

    QVERIFY(killedAtCommit([&] { mergeUpdateFile(updatePath, dictionaryPath); }));
    QVERIFY(QFile::exists(dictionaryPath + "-journal"));
    QVERIFY(fileBytes(dictionaryPath) != before);

    // A reader opens the file as it was; the journal is played back and gone.
    QCOMPARE(asText(readAllRecords(dictionaryPath)), asText(old));
    QVERIFY(!QFile::exists(dictionaryPath + "-journal"));
    QCOMPARE(fileBytes(dictionaryPath).size(), before.size());

    // The same merge then goes through whole.
    const MergeResult again = mergeUpdateFile(updatePath, dictionaryPath);
    QCOMPARE(again.kind, Kind::Merged);
    QCOMPARE(again.added, 40'000);
}

void MergeTest::mergesBeyondSixteenBitCounts()
{
    // More records on both sides than a 16-bit counter can walk.
    QTemporaryDir dir;
    std::vector<DictionaryEntry> dictionary, update;
    for (int i = 0; i < 33'000; ++i)
        dictionary.push_back(entry(QString("k%1").arg(i), QString("http://x/%1").arg(i), "cards"));
    for (int i = 23'000; i < 63'000; ++i)
        update.push_back(entry(QString("u%1").arg(i), QString("http://x/%1").arg(i), "astro"));
    const QString dictionaryPath = makeDictionary(dir, dictionary);
    const QString updatePath = makeDictionary(dir, update, "update.dll");

    const MergeResult result = mergeUpdateFile(updatePath, dictionaryPath);
    QCOMPARE(result.kind, Kind::Merged);
    QCOMPARE(result.added, 30'000);
    QCOMPARE(result.skipped, 10'000);
    const auto after = readAllRecords(dictionaryPath);
    QCOMPARE(after.size(), size_t(63'000));
    QCOMPARE(textform::formatEntry(after[33'000]), "u33000\thttp://x/33000\tastro");
    QCOMPARE(textform::formatEntry(after.back()), "u62999\thttp://x/62999\tastro");
}

enum class Fault
{
    // The user's data folder lies on a disk too small for the copy.
    FullDisk,
    // A byte of the dictionary's first page is changed; the key still fits.
    DamagedFirstPage,
    // A page holding the end of one long record is changed: its link is legible,
    // the rest of it is not.
    DamagedRecord,
};
Q_DECLARE_METATYPE(Fault)

void MergeTest::updateFailuresNameTheirCause_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk while copying") << Fault::FullDisk << "the disk is full";
    QTest::newRow("damaged first page") << Fault::DamagedFirstPage << "it is damaged";
    QTest::newRow("damaged record") << Fault::DamagedRecord << "it is damaged";
}

void MergeTest::updateFailuresNameTheirCause()
{
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    InstalledPlaces p;
    std::vector<DictionaryEntry> dictionary = numberedRecords("Entry", 5000);
    QString lookupPath;
    if (fault == Fault::FullDisk) {
        lookupPath = p.makeSystemCopy(dictionary);
        QVERIFY(QFileInfo(lookupPath).size() > 128 * 1024);
        QVERIFY(QDir().mkpath(p.root.filePath("data")));
        if (::mount("tmpfs", QFile::encodeName(p.root.filePath("data")).constData(), "tmpfs", 0,
                    "size=64k") != 0)
            QSKIP("cannot mount a small disk here");
    } else {
        // The first record's Names fills pages 3 to 6 of the file, past its link.
        if (fault == Fault::DamagedRecord)
            dictionary.insert(dictionary.begin(),
                              entry("Long", "http://x/long", QString(20'000, u'n')));
        lookupPath = makeDictionary(p.root, dictionary);
        flipByte(lookupPath, fault == Fault::DamagedFirstPage ? 2000 : 4 * 4096 + 2000);
    }
    const QString updatePath =
        makeDictionary(p.root, records("Rune\thttp://x/rune\tastro\n"), "update.dll");

    const MergeResult result = updateAsTheProgramDoes(updatePath, lookupPath, p.places);
    if (fault == Fault::FullDisk)
        ::umount(QFile::encodeName(p.root.filePath("data")).constData());
    QCOMPARE(result.kind, Kind::NotWritten);
    QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
    // Lookups fail on the same file, for the same cause.
    if (fault != Fault::FullDisk) {
        DictionaryReader reader(lookupPath);
        const auto read = reader.current();
        QVERIFY(!read);
        QVERIFY2(read.error().contains(reason), qPrintable(read.error()));
    }
}

void MergeTest::twoUpdatesAtOnceBothArrive_data()
{
    QTest::addColumn<bool>("fromTheSystemCopy");
    QTest::newRow("into one dictionary") << false;
    QTest::newRow("both copying the system copy first") << true;
}

void MergeTest::twoUpdatesAtOnceBothArrive()
{
    QFETCH(bool, fromTheSystemCopy);
    // Large enough that each merge reads for a while, so the two overlap.
    const std::vector<DictionaryEntry> dictionary = numberedRecords("Entry", 30'000);
    for (int round = 0; round < 3; ++round) {
        InstalledPlaces p;
        const QString lookupPath =
            fromTheSystemCopy ? p.makeSystemCopy(dictionary) : makeDictionary(p.root, dictionary);
        const QString updates[] = {
            makeDictionary(p.root, numberedRecords("First", 2000, "astro"), "first.dll"),
            makeDictionary(p.root, numberedRecords("Second", 2000, "astro"), "second.dll")};
        MergeResult results[2];
        std::latch start(2);
        std::vector<std::thread> runs;
        for (int i = 0; i < 2; ++i)
            runs.emplace_back([&, i] {
                start.arrive_and_wait();
                results[i] = updateAsTheProgramDoes(updates[i], lookupPath, p.places);
            });
        for (std::thread& run : runs)
            run.join();

        for (const MergeResult& result : results) {
            QVERIFY2(result.kind == Kind::Merged, qPrintable(result.reason));
            QCOMPARE(result.added, 2000);
        }
        const QString written = fromTheSystemCopy ? p.places.userCopy : lookupPath;
        QCOMPARE(readAllRecords(written).size(), size_t(34'000));
    }
}

QTEST_GUILESS_MAIN(MergeTest)
#include "tst_merge.moc"
