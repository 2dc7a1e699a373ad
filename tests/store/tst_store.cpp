/*
 * Tests the dictionary store: opening database files, walking their records, the tab-separated
 * text form and the snapshots that DictionaryReader hands out. Most tests build a throwaway file
 * in a QTemporaryDir with the fixtures makeDictionary or makeDatabase, then read it through
 * Database::open, Recordset or DictionaryReader and compare what comes back with what went in.
 * Several tests change the file between two calls to reader.current() to check that the reader
 * notices the change while snapshots already handed out keep answering from the file they were
 * made from. Failures are checked by looking for a phrase in the error text, so those phrases are
 * part of what the tests pin down.
 */
#include "core/store/Database.h"
#include "core/store/DictionaryPath.h"
#include "core/store/DictionaryReader.h"
#include "core/store/Recordset.h"
#include "core/store/SharedConnection.h"
#include "core/store/TextForm.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// Wraps an open Database in the shared connection that DictionaryReader::readAll expects. The
// Database is moved in, so the caller's copy is left empty.
std::shared_ptr<SharedConnection> shared(Database db)
{
    return std::make_shared<SharedConnection>(std::move(db));
}

// Returns every record that forEachRecord visits, in visiting order, so a test can compare the
// whole list with the entries it wrote.
std::vector<DictionaryEntry> walk(const QString& path)
{
    auto db = Database::open(path, Database::Access::ReadOnly);
    // A file that cannot be opened stops the whole test run here rather than returning a partial
    // list.
    if (!db)
        qFatal("open failed: %s", qPrintable(db.error()));
    auto records = Recordset::open(*db);
    std::vector<DictionaryEntry> seen;
    forEachRecord(*records, [&](const DictionaryEntry& e) { seen.push_back(e); });
    return seen;
}

// Why the file cannot be read, as its opening or, for a damaged file, its reading
// says; empty when it reads.
QString readingError(const QString& path)
{
    auto db = Database::open(path, Database::Access::ReadOnly);
    if (!db)
        return db.error();
    // Opening alone does not catch every fault. A damaged page only shows once readAll goes
    // through the records, so both steps are tried and the first error found is returned.
    auto snapshot = DictionaryReader::readAll(shared(std::move(*db)));
    return snapshot ? QString() : snapshot.error();
}

// Whether the upper halves of the vector registers 0-15 (YMM and ZMM) are in
// use on this thread, as XGETBV(1) tells; nothing where the processor cannot say.
std::optional<bool> upperVectorHalvesInUse()
{
#if defined(__x86_64__)
    // The processor must support AVX, and CPUID must report that XGETBV can be asked with ECX=1.
    // Otherwise the answer is "unknown", and the caller skips the test instead of failing it.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xd, 1, &eax, &ebx, &ecx, &edx) ||
        !(eax & (1u << 2)))
        return std::nullopt;
    unsigned low = 0, high = 0;
    // XGETBV with ECX=1 returns in EDX:EAX a bitmap of the register states in use on this thread.
    // Only the low word holds the two bits tested below.
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    constexpr unsigned kYmmUpper = 1u << 2, kZmmUpper = 1u << 6;
    return (low & (kYmmUpper | kZmmUpper)) != 0;
#else
    return std::nullopt;
#endif
}

// Clears the upper halves of the vector registers, so that a later reading shows only what the
// code run afterwards left in use.
void clearUpperVectorHalves()
{
#if defined(__x86_64__)
    asm volatile("vzeroupper");
#endif
}

} // namespace

// Each slot is a test that QTest runs on its own. A slot ending in _data supplies the rows for the
// slot of the same name.
class StoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dictionaryPathAddsTheSeparator_data();
    void dictionaryPathAddsTheSeparator();
    void walkVisitsEveryRecordInOrder();
    void emptyTableHasNoRecords();
    void nullFieldsStayNull();
    void unreadableFilesAreRefused_data();
    void unreadableFilesAreRefused();
    void eachFileOpensWithItsOwnKey_data();
    void eachFileOpensWithItsOwnKey();
    void openingLeavesTheVectorRegistersClear();
    void missingFileIsNotCreated();
    void lockedFileSaysSo();
    void readOnlyConnectionRefusesWrites();
    void interruptedWriteIsRolledBackByAReader();
    void byteOrderMarkInAFieldIsKept();
    void textFormRoundTrip();
    void textFormRejects_data();
    void textFormRejects();
    void sourceText_data();
    void sourceText();
    void readerSeesChangesMadeElsewhere();
    void keysComeBackAsTheFileHoldsThem_data();
    void keysComeBackAsTheFileHoldsThem();
    void linksAreReadByRow_data();
    void linksAreReadByRow();
    void linksAreReadFromTwoThreads();
};

void StoreTest::dictionaryPathAddsTheSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "/opt/lexivane"
                           << "/opt/lexivane/occult.dll";
    // The separator is added even when the folder already ends in one: "/" gives "//occult.dll",
    // not "/occult.dll".
    QTest::newRow("root") << "/"
                          << "//occult.dll";
    QTest::newRow("blanks") << "/home/a b"
                            << "/home/a b/occult.dll";
}

void StoreTest::dictionaryPathAddsTheSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(dictionaryPathIn(folder), path);
}

void StoreTest::walkVisitsEveryRecordInOrder()
{
    QTemporaryDir dir;
    const std::vector<DictionaryEntry> entries{entry("Tarot", "http://a/1", "tarot"),
                                               entry("Aura", "http://a/2"),
                                               entry("Tarot", "http://a/3")};
    // The key "Tarot" appears twice, so the test also shows that duplicate keys are kept and the
    // file's record order is preserved.
    QCOMPARE(walk(makeDictionary(dir, entries)), entries);
}

void StoreTest::emptyTableHasNoRecords()
{
    QTemporaryDir dir;
    const QString path = makeDictionary(dir, std::vector<DictionaryEntry>{});
    auto db = Database::open(path, Database::Access::ReadOnly);
    QVERIFY2(db, qPrintable(db.error()));
    auto records = Recordset::open(*db);
    QVERIFY(records);
    // An empty table still opens as a recordset, and forEachRecord must not call the callback at
    // all.
    QCOMPARE(records->recordCount(), 0);
    int visits = 0;
    forEachRecord(*records, [&](const DictionaryEntry&) { ++visits; });
    QCOMPARE(visits, 0);
}

void StoreTest::nullFieldsStayNull()
{
    QTemporaryDir dir;
    // The first record has a null key; the second has an empty, non-null key and a null link. The
    // test checks that null and empty stay distinct after a round trip through the file.
    const std::vector<DictionaryEntry> entries{{std::nullopt, QStringLiteral("http://a"), {}},
                                               {QStringLiteral(""), std::nullopt, QString()}};
    const auto seen = walk(makeDictionary(dir, entries));
    QCOMPARE(seen.size(), 2u);
    QVERIFY(!seen[0].Key);
    QVERIFY(seen[1].Key && seen[1].Key->isEmpty());
    QVERIFY(!seen[1].Link);

    // A null key is neither listed nor searched.
    auto db = Database::open(dir.filePath("occult.dll"), Database::Access::ReadOnly);
    auto snapshot = DictionaryReader::readAll(shared(std::move(*db)));
    QVERIFY(snapshot);
    // Of the two records only the one with the empty key is listed, so the snapshot has size 1.
    // Its null link comes back as a missing optional.
    QCOMPARE((*snapshot)->size(), 1);
    QVERIFY(!(*snapshot)->link(0));
}

void StoreTest::unreadableFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a database") << "text"
                                    << "not a dictionary file";
    // "other" as the fourth argument makes a file encrypted with a password other than the
    // dictionary's own.
    QTest::newRow("other password") << "password"
                                    << "another password";
    QTest::newRow("no table") << "notable"
                              << "no table occult";
    QTest::newRow("view") << "view"
                          << "not an ordinary table";
    QTest::newRow("virtual table") << "virtual"
                                   << "not an ordinary table";
    QTest::newRow("truncated") << "truncated"
                               << "it is damaged (malformed)";
}

void StoreTest::unreadableFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath("bad.dll");
    if (kind == u"text") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    } else if (kind == u"password") {
        makeDatabase(dir, "bad.dll", {"CREATE TABLE occult (Key, Link, Names)"}, "other");
    } else if (kind == u"notable") {
        makeDatabase(dir, "bad.dll", {"CREATE TABLE words (Key, Link, Names)"});
    } else if (kind == u"view") {
        makeDatabase(
            dir, "bad.dll",
            {"CREATE TABLE t (Key, Link, Names)", "CREATE VIEW occult AS SELECT * FROM t"});
    } else if (kind == u"truncated") {
        QStringList keys;
        for (int i = 0; i < 3000; ++i)
            keys.append(QString("key %1").arg(i));
        makeDictionary(dir, keys, "bad.dll");
        // Cutting a file of 3000 records to half its size keeps the header readable but leaves
        // pages missing. The fault therefore only shows while reading, not at opening.
        QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
    } else {
        // Any kind not named above falls through to the "virtual table" row.
        makeDatabase(dir, "bad.dll", {"CREATE VIRTUAL TABLE occult USING rtree(id, a, b)"});
    }
    // The file's bytes are taken before the read attempt and compared after it, which shows that a
    // refused file is left unchanged.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The fault shows when the file is opened or, for a damaged one, read.
    const QString error = readingError(path);
    QVERIFY2(error.contains(reason), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void StoreTest::eachFileOpensWithItsOwnKey_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::newRow("another dictionary") << "dictionary";
    QTest::newRow("a file of another password") << "password";
    QTest::newRow("an empty file") << "empty";
}

// Keys are remembered once derived: a file put in the place of one opened before
// (as an update does) must be opened with its own, or refused as before.
void StoreTest::eachFileOpensWithItsOwnKey()
{
    QFETCH(QString, replacement);
    QTemporaryDir dir;
    const std::vector<DictionaryEntry> first{entry("Tarot", "http://a/1", "tarot")};
    const QString path = makeDictionary(dir, first, "occult.dll");
    // Walking twice makes sure the key for this path has been derived and remembered before the
    // file is replaced.
    QCOMPARE(walk(path), first);
    QCOMPARE(walk(path), first);

    const std::vector<DictionaryEntry> second{entry("Aura", "http://a/2"), entry("Rune", {})};
    const QString other = dir.filePath("other.dll");
    if (replacement == u"dictionary")
        makeDictionary(dir, second, "other.dll");
    else if (replacement == u"password")
        makeDatabase(dir, "other.dll", {"CREATE TABLE occult (Key, Link, Names)"}, "other");
    else
        QVERIFY(QFile(other).open(QIODevice::WriteOnly));
    // rename replaces the file under the same path in one step, so the next open finds the new
    // contents behind a name it has opened before.
    QVERIFY(std::rename(qPrintable(other), qPrintable(path)) == 0);

    const QString error = readingError(path);
    if (replacement == u"dictionary") {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(walk(path), second);
        return;
    }
    // Both the other password and the empty file must be refused with the same wording as when
    // they are opened fresh.
    QVERIFY2(error.contains(replacement == u"password" ? "made with another password"
                                                       : "it has no table occult"),
             qPrintable(error));
}

// The thread that opens a file goes on to scan it with SQLite, whose SSE
// instructions run a third slower while the upper halves of the vector registers
// stay in use: opening (the key derived, then taken from memory) leaves them clear.
void StoreTest::openingLeavesTheVectorRegistersClear()
{
    // The optional converts to true whenever it holds an answer, even the answer "not in use". So
    // this skips only when the processor cannot say, which also makes the dereferences below safe.
    if (!upperVectorHalvesInUse())
        QSKIP("this processor does not tell which vector registers are in use");
    QTemporaryDir dir;
    const QString path = makeDictionary(dir, QStringList{"a"});
    for (const char* open : {"first opening", "second opening"}) {
        // Each pass starts from clear registers, so that a set bit afterwards can only come from
        // Database::open. The second pass covers opening with the key already remembered.
        clearUpperVectorHalves();
        const bool clearBefore = !*upperVectorHalvesInUse();
        auto db = Database::open(path, Database::Access::ReadOnly);
        const bool clearAfter = !*upperVectorHalvesInUse();
        QVERIFY2(db, qPrintable(db.error()));
        QVERIFY(clearBefore);
        QVERIFY2(clearAfter, open);
    }
}

void StoreTest::missingFileIsNotCreated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("occult.dll");
    // Neither access mode may create a missing file; both must fail with the same message.
    for (auto access : {Database::Access::ReadOnly, Database::Access::ReadWrite}) {
        auto db = Database::open(path, access);
        QVERIFY(!db);
        QCOMPARE(db.error(), QStringLiteral("the file does not exist"));
    }
    QVERIFY(!QFile::exists(path));
    // A reader's current() on a missing file fails, and it too must leave no file behind.
    QVERIFY(!DictionaryReader(path).current());
    QVERIFY(!QFile::exists(path));
}

void StoreTest::lockedFileSaysSo()
{
    QTemporaryDir dir;
    const QString path = makeDictionary(dir, QStringList{"a"});
    auto holder = Database::open(path, Database::Access::ReadWrite);
    // The exclusive transaction holds a lock on the file. The read-only open that follows is
    // refused with a lock message rather than waiting or succeeding.
    QVERIFY(holder->exec("BEGIN EXCLUSIVE"));
    auto db = Database::open(path, Database::Access::ReadOnly);
    QVERIFY(!db);
    QCOMPARE(db.error(), QStringLiteral("it is locked by another program"));
}

void StoreTest::readOnlyConnectionRefusesWrites()
{
    QTemporaryDir dir;
    auto db = Database::open(makeDictionary(dir, QStringList{"a"}), Database::Access::ReadOnly);
    QVERIFY(db);
    // exec returns false when the statement fails, which here is the write refused on a read-only
    // connection.
    QVERIFY(!db->exec("INSERT INTO occult (Key) VALUES ('b')"));
}

void StoreTest::interruptedWriteIsRolledBackByAReader()
{
    QTemporaryDir dir;
    const std::vector<DictionaryEntry> old{entry("Tarot", "http://a/1"),
                                           entry("Aura", "http://a/2")};
    const QString path = makeDictionary(dir, old);
    const QString journal = path + "-journal";
    // Enough records that the writer moves pages into the file before it commits.
    QVERIFY(killedAtCommit([&] { addRecords(path, 40'000); }));
    QVERIFY(QFile::exists(journal));
    QVERIFY(QFileInfo(path).size() > 64 * 1024);

    // An update file is only read: it is refused and left as it is.
    auto asUpdate =
        Database::open(path, Database::Access::ReadOnly, Database::FileKind::UpdateFile);
    QVERIFY(!asUpdate);
    QVERIFY2(asUpdate.error().contains("interrupted write"), qPrintable(asUpdate.error()));
    QVERIFY(QFile::exists(journal));

    // The program's reader sees the records as they were before the write.
    DictionaryReader reader(path);
    auto snapshot = reader.current();
    QVERIFY2(snapshot, qPrintable(snapshot.error()));
    QCOMPARE((*snapshot)->size(), 2);
    // The DictionaryReader, unlike the update open, rolls the interrupted write back. The journal
    // is gone and the records are the two written at first.
    QVERIFY(!QFile::exists(journal));
    QCOMPARE(walk(path), old);
}

void StoreTest::byteOrderMarkInAFieldIsKept()
{
    QTemporaryDir dir;
    // Byte-order marks placed at the start of a field, in the middle and as a whole field must all
    // come back unchanged, including through the snapshot's key and link accessors.
    const std::vector<DictionaryEntry> entries{entry(QStringLiteral("\uFEFFTarot"),
                                                     QStringLiteral("\uFEFFhttp://a/1"),
                                                     QStringLiteral("\uFEFF")),
                                               entry("Au\uFEFFra", "http://a/\uFEFF")};
    const QString path = makeDictionary(dir, entries);
    QCOMPARE(walk(path), entries);
    auto db = Database::open(path, Database::Access::ReadOnly);
    auto snapshot = DictionaryReader::readAll(shared(std::move(*db)));
    QVERIFY(snapshot);
    QCOMPARE((*snapshot)->key(0), QStringLiteral("\uFEFFTarot"));
    QCOMPARE((*snapshot)->link(0), QStringLiteral("\uFEFFhttp://a/1"));
    QCOMPARE((*snapshot)->link(1), QString("http://a/\uFEFF"));
}

void StoreTest::textFormRoundTrip()
{
    // The entries hold a tab, a backslash, a newline, a carriage return, a null key, the literal
    // text \N, non-ASCII letters and byte-order marks. Each of these must survive formatEntry and
    // then parse unchanged.
    const std::vector<DictionaryEntry> entries{
        entry("Tab\there", "back\\slash", "line\nbreak"),
        {std::nullopt, QStringLiteral("cr\rhere"), QStringLiteral("\\N")},
        entry("Seiðr", "https://en.wikipedia.org/wiki/Sei%C3%B0r", ""),
        entry(QStringLiteral("\uFEFFbom first"), "in\uFEFFside", QStringLiteral("\uFEFF"))};
    QString text;
    for (const auto& e : entries)
        text += textform::formatEntry(e) + u'\n';
    auto parsed = textform::parse(text);
    QVERIFY2(parsed, qPrintable(parsed.error()));
    QCOMPARE(*parsed, entries);
}

void StoreTest::textFormRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("two fields") << "a\tb\n"
                                << "line 1: expected 3";
    // The first line is fine, and the second has four fields. This shows that the line number in
    // the error counts from 1 and points at the failing line.
    QTest::newRow("four fields") << "a\tb\tc\n\tb\tc\td\n"
                                 << "line 2: expected 3";
    QTest::newRow("unknown escape") << "a\\x\tb\tc\n"
                                    << "line 1: unknown escape \\ followed by U+0078";
    // A backslash followed by a NUL is an unknown escape, not the end of the text. The error names
    // the character as U+0000.
    QTest::newRow("escaped NUL") << QString("a\tb\\") + QChar(0) + "\tc\n"
                                 << "line 1: unknown escape \\ followed by U+0000";
    QTest::newRow("escaped byte-order mark") << "a\tb\t\\\uFEFF\n"
                                             << "line 1: unknown escape \\ followed by U+FEFF";
    // The error names the whole code point, U+1F702, not the first half of its surrogate pair.
    QTest::newRow("escaped character beyond 16 bits")
        << "a\tb\\\U0001F702\tc\n"
        << "line 1: unknown escape \\ followed by U+1F702";
    QTest::newRow("dangling backslash") << "a\tb\tc\\\n"
                                        << "line 1: a backslash ends";
}

void StoreTest::textFormRejects()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    auto parsed = textform::parse(text);
    QVERIFY(!parsed);
    QVERIFY2(parsed.error().startsWith(error), qPrintable(parsed.error()));
}

void StoreTest::sourceText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("a\tb\tc\n") << true << "a\tb\tc\n";
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                           "a\tb\tc\n")
                                             << true << "a\tb\tc\n";
    // Only the first byte-order mark is taken as the file's mark and dropped. A second one belongs
    // to the first field and is kept as U+FEFF.
    QTest::newRow("a second mark is the field's") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                "a\tb\tc\n")
                                                  << true << QStringLiteral("\uFEFFa\tb\tc\n");
    QTest::newRow("mark inside kept") << QByteArray("a\t\xEF\xBB\xBF"
                                                    "b\tc\n")
                                      << true << "a\t\uFEFFb\tc\n";
    // Bytes that are not valid UTF-8 give no text at all, even after a valid byte-order mark, as
    // in the next row.
    QTest::newRow("Latin-1") << QByteArray("Sei\xF0r\tb\tc\n") << false << "";
    QTest::newRow("mark then Latin-1") << QByteArray("\xEF\xBB\xBF\xF0") << false << "";
}

void StoreTest::sourceText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, text);
    const std::optional<QString> decoded = textform::decodeSource(bytes);
    QCOMPARE(decoded.has_value(), utf8);
    if (utf8)
        QCOMPARE(*decoded, text);
}

void StoreTest::readerSeesChangesMadeElsewhere()
{
    QTemporaryDir dir;
    const QString path = makeDictionary(dir, QStringList{"a", "b"});
    DictionaryReader reader(path);
    auto first = reader.current();
    QVERIFY(first);
    QCOMPARE((*first)->size(), 2);
    auto again = reader.current();
    // The two snapshots are compared by pointer: an unchanged file gives back the very same
    // snapshot object, not a fresh read.
    QCOMPARE(again->get(), first->get()); // unchanged file: the same snapshot

    // An edit that keeps the file's size and modification time: only the database
    // itself can tell that it changed.
    struct stat before = {}, after = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    {
        auto writer = Database::open(path, Database::Access::ReadWrite);
        QVERIFY(writer->exec("INSERT INTO occult (Key, Link) VALUES ('c', 'l')"));
    }
    // Setting the access and modification times back to their old values hides the edit from stat.
    // Any change the reader detects must come from the database contents.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_size, before.st_size);
    auto changed = reader.current();
    QVERIFY(changed);
    QCOMPARE((*changed)->size(), 3);
    QCOMPARE((*changed)->key(2), QString("c"));

    // A file replaced by another one is read anew as well.
    QVERIFY(QFile::remove(path));
    // The file is removed and a new one is made under the same path. The reader must read the new
    // file rather than keep its earlier snapshot.
    makeDictionary(dir, QStringList{"z"});
    auto replaced = reader.current();
    QVERIFY(replaced);
    QCOMPARE((*replaced)->size(), 1);
    QCOMPARE((*replaced)->key(0), QString("z"));
}

void StoreTest::keysComeBackAsTheFileHoldsThem_data()
{
    QTest::addColumn<QStringList>("keys");
    // The last key holds the ASCII characters next to the letter ranges (@ [ ` {). Only the
    // letters may be lowered in the packed form.
    QTest::newRow("ASCII in mixed case") << QStringList{"Tarot", "tarot", "TAROT", "tArOt 2 Z@[`{"};
    // Capitals that Unicode lower-casing changes, some into longer or other letters.
    QTest::newRow("capitals beyond ASCII") << QStringList{
        "\u00C5ngstr\u00F6m", "\u0130stanbul",    "\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3",
        "\u212A Kelvin",      "Tarot \u00C4rger", "Stra\u00DFe"};
    QTest::newRow("already lower-case") << QStringList{"\u00F1and\u00FA", "caf\u00E9", "\u00DF"};
    QTest::newRow("blanks, empty, byte-order mark")
        << QStringList{"", " ", "  Leading", "Trailing  ", QStringLiteral("\uFEFFTarot"), "A"};
}

void StoreTest::keysComeBackAsTheFileHoldsThem()
{
    QFETCH(QStringList, keys);
    QTemporaryDir dir;
    // Each key twice, so that keys kept aside are found by their own row.
    DictionaryReader reader(makeDictionary(dir, keys + keys));
    const auto snapshot = reader.current();
    QVERIFY2(snapshot, qPrintable(snapshot.error()));
    QCOMPARE((*snapshot)->size(), 2 * keys.size());
    for (qsizetype i = 0; i < (*snapshot)->size(); ++i) {
        const QString& key = keys[i % keys.size()];
        QCOMPARE((*snapshot)->key(i), key);
        QCOMPARE((*snapshot)->keyUtf8(i), key.toUtf8());
        // The packed form is the key lower-cased, ended by a NUL.
        const qsizetype start = (*snapshot)->loweredStarts()[i];
        // loweredStarts holds one more entry than there are records, so entry i+1 ends record i.
        // For "Tarot" the slice is "tarot\0", 6 bytes.
        QCOMPARE((*snapshot)->loweredText().mid(start, (*snapshot)->loweredStarts()[i + 1] - start),
                 key.toLower().toUtf8() + '\0');
    }
}

void StoreTest::linksAreReadByRow_data()
{
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QStringList>("links"); // of Tarot, Empty, Null, Rune; "-" for null

    // A record without a key in the middle: the listed rows are no longer rowid - 1.
    const QStringList made{
        "CREATE TABLE occult (Key TEXT, Link TEXT, Names TEXT)",
        "INSERT INTO occult (Key, Link) VALUES ('Tarot', 'http://a/tarot'), ('Empty', ''), "
        "('Null', NULL), (NULL, 'http://a/hidden'), ('Rune', 'http://a/rune')"};
    // The record with the null key is not listed, so Rune is listed row 3 although it is the fifth
    // row inserted. The links are listed for Tarot, Empty, Null and Rune, with "-" meaning null.
    const QStringList links{"http://a/tarot", "", "-", "http://a/rune"};
    QTest::newRow("unchanged") << made << QStringList() << false << links;
    // An index that covers the keys does not change the order they are listed in.
    QTest::newRow("index on Key") << made + QStringList{"CREATE INDEX byKey ON occult (Key)"}
                                  << QStringList() << false << links;
    QTest::newRow("records added elsewhere")
        << made << QStringList{"INSERT INTO occult (Key, Link) VALUES ('Zed', 'http://a/zed')"}
        << false << links;
    // The rowids now name other records: each is found by its key instead.
    QTest::newRow("rewritten in another order")
        << made
        << QStringList{"DELETE FROM occult",
                       "INSERT INTO occult (Key, Link) VALUES ('Rune', 'http://a/rune'), "
                       "('Null', NULL), ('Empty', ''), ('Tarot', 'http://a/tarot')"}
        << false << links;
    QTest::newRow("a link changed elsewhere")
        << made << QStringList{"UPDATE occult SET Link = 'http://a/new' WHERE Key = 'Tarot'"}
        << false << QStringList{"http://a/new", "", "-", "http://a/rune"};
    // The snapshot keeps reading the file it was made from, not the one in its place.
    QTest::newRow("file replaced by another")
        << made
        << QStringList{"CREATE TABLE occult (Key TEXT, Link TEXT, Names TEXT)",
                       "INSERT INTO occult (Key, Link) VALUES ('Rune', 'http://b/rune'), "
                       "('Tarot', 'http://b/tarot'), ('Null', 'http://b/null')"}
        << true << links;
    // Here the listing follows the table's key order. Empty, Null, Rune, Tarot gives the links "",
    // "-", rune and tarot.
    QTest::newRow("table without rowids")
        << QStringList{"CREATE TABLE occult (Key TEXT PRIMARY KEY, Link TEXT, Names TEXT) "
                       "WITHOUT ROWID",
                       "INSERT INTO occult (Key, Link) VALUES ('Tarot', 'http://a/tarot'), "
                       "('Empty', ''), ('Null', NULL), ('Rune', 'http://a/rune')"}
        << QStringList() << false << QStringList{"", "-", "http://a/rune", "http://a/tarot"};
}

void StoreTest::linksAreReadByRow()
{
    QFETCH(QStringList, made);
    QFETCH(QStringList, change);
    QFETCH(bool, replaced);
    QFETCH(QStringList, links);

    QTemporaryDir dir;
    const QString path = makeDatabase(dir, "occult.dll", made);
    DictionaryReader reader(path);
    const auto snapshot = reader.current();
    QVERIFY2(snapshot, qPrintable(snapshot.error()));
    QCOMPARE((*snapshot)->size(), links.size());

    if (replaced) {
        // The new file is made under another name and renamed over the old one. The snapshot's
        // open file then still refers to the old contents.
        makeDatabase(dir, "new.dll", change);
        QVERIFY(::rename(QFile::encodeName(dir.filePath("new.dll")).constData(),
                         QFile::encodeName(path).constData()) == 0);
    } else if (!change.isEmpty()) {
        // Without a replacement, the change statements run against the same file that the snapshot
        // reads.
        makeDatabase(dir, "occult.dll", change);
    }
    // The reader reads the file anew; the old snapshot is still asked for its links.
    QVERIFY(reader.current());

    const auto shown = [](const std::optional<QString>& link) {
        return link ? *link : QStringLiteral("-");
    };
    // byPass is made with one empty string per row, so forEachLink can fill it by index in
    // whatever order it visits the rows.
    QStringList byRow, byPass(links.size());
    for (qsizetype i = 0; i < (*snapshot)->size(); ++i)
        byRow << shown((*snapshot)->link(i));
    QCOMPARE(byRow, links);
    (*snapshot)->forEachLink(
        [&](qsizetype i, std::optional<QString> link) { byPass[i] = shown(link); });
    QCOMPARE(byPass, links);
}

void StoreTest::linksAreReadFromTwoThreads()
{
    QTemporaryDir dir;
    QStringList keys;
    for (int i = 0; i < 3000; ++i)
        keys << QStringLiteral("key %1").arg(i);
    DictionaryReader reader(makeDictionary(dir, keys));
    const auto snapshot = reader.current();
    QVERIFY(snapshot);
    const auto readAllLinks = [&](int* wrong) {
        for (qsizetype i = 0; i < (*snapshot)->size(); ++i) {
            // The test expects the fixture to give record i the link ending in /entry/i. Any other
            // value counts as wrong.
            if ((*snapshot)->link(i) != QStringLiteral("http://127.0.0.1/entry/%1").arg(i))
                ++*wrong;
        }
    };
    int wrongThere = 0, wrongHere = 0;
    // Both threads read links from the same snapshot at the same time. Each counts its own
    // mismatches, so there is no shared counter between them.
    std::thread there(readAllLinks, &wrongThere);
    readAllLinks(&wrongHere);
    there.join();
    QCOMPARE(wrongThere, 0);
    QCOMPARE(wrongHere, 0);
}

QTEST_GUILESS_MAIN(StoreTest)
#include "tst_store.moc"
