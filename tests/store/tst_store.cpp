#include "core/store/Database.h"
#include "core/store/DictionaryPath.h"
#include "core/store/DictionaryReader.h"
#include "core/store/Recordset.h"
#include "core/store/TextForm.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

std::vector<DictionaryEntry> walk(const QString& path)
{
    auto db = Database::open(path, Database::Access::ReadOnly);
    if (!db)
        qFatal("open failed: %s", qPrintable(db.error()));
    auto records = Recordset::open(*db);
    std::vector<DictionaryEntry> seen;
    forEachRecord(*records, [&](const DictionaryEntry& e) { seen.push_back(e); });
    return seen;
}

} // namespace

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
};

void StoreTest::dictionaryPathAddsTheSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "/opt/lexivane"
                           << "/opt/lexivane/occult.dll";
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
    QCOMPARE(records->recordCount(), 0);
    int visits = 0;
    forEachRecord(*records, [&](const DictionaryEntry&) { ++visits; });
    QCOMPARE(visits, 0);
}

void StoreTest::nullFieldsStayNull()
{
    QTemporaryDir dir;
    const std::vector<DictionaryEntry> entries{{std::nullopt, QStringLiteral("http://a"), {}},
                                               {QStringLiteral(""), std::nullopt, QString()}};
    const auto seen = walk(makeDictionary(dir, entries));
    QCOMPARE(seen.size(), 2u);
    QVERIFY(!seen[0].Key);
    QVERIFY(seen[1].Key && seen[1].Key->isEmpty());
    QVERIFY(!seen[1].Link);

    // A null key is neither listed nor searched.
    auto db = Database::open(dir.filePath("occult.dll"), Database::Access::ReadOnly);
    auto snapshot = DictionaryReader::readAll(*db);
    QVERIFY(snapshot);
    QCOMPARE((*snapshot)->size(), 1);
    QVERIFY(!(*snapshot)->link(0));
}

void StoreTest::unreadableFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a database") << "text"
                                    << "not a dictionary file";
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
        QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
    } else {
        makeDatabase(dir, "bad.dll", {"CREATE VIRTUAL TABLE occult USING rtree(id, a, b)"});
    }
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The fault shows when the file is opened or, for a damaged one, read.
    const QString error = [&] {
        auto db = Database::open(path, Database::Access::ReadOnly);
        if (!db)
            return db.error();
        auto snapshot = DictionaryReader::readAll(*db);
        return snapshot ? QString() : snapshot.error();
    }();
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
    QVERIFY(std::rename(qPrintable(other), qPrintable(path)) == 0);

    auto db = Database::open(path, Database::Access::ReadOnly);
    if (replacement == u"dictionary") {
        QVERIFY2(db, qPrintable(db.error()));
        QCOMPARE(walk(path), second);
        return;
    }
    const QString error = [&] {
        if (!db)
            return db.error();
        auto snapshot = DictionaryReader::readAll(*db);
        return snapshot ? QString() : snapshot.error();
    }();
    QVERIFY2(error.contains(replacement == u"password" ? "made with another password"
                                                       : "it has no table occult"),
             qPrintable(error));
}

void StoreTest::missingFileIsNotCreated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("occult.dll");
    for (auto access : {Database::Access::ReadOnly, Database::Access::ReadWrite}) {
        auto db = Database::open(path, access);
        QVERIFY(!db);
        QCOMPARE(db.error(), QStringLiteral("the file does not exist"));
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!DictionaryReader(path).current());
    QVERIFY(!QFile::exists(path));
}

void StoreTest::lockedFileSaysSo()
{
    QTemporaryDir dir;
    const QString path = makeDictionary(dir, QStringList{"a"});
    auto holder = Database::open(path, Database::Access::ReadWrite);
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
    QVERIFY(!QFile::exists(journal));
    QCOMPARE(walk(path), old);
}

void StoreTest::byteOrderMarkInAFieldIsKept()
{
    QTemporaryDir dir;
    const std::vector<DictionaryEntry> entries{entry(QStringLiteral("\uFEFFTarot"),
                                                     QStringLiteral("\uFEFFhttp://a/1"),
                                                     QStringLiteral("\uFEFF")),
                                               entry("Au\uFEFFra", "http://a/\uFEFF")};
    const QString path = makeDictionary(dir, entries);
    QCOMPARE(walk(path), entries);
    auto db = Database::open(path, Database::Access::ReadOnly);
    auto snapshot = DictionaryReader::readAll(*db);
    QVERIFY(snapshot);
    QCOMPARE((*snapshot)->key(0), QStringLiteral("\uFEFFTarot"));
    QCOMPARE((*snapshot)->link(0), QStringLiteral("\uFEFFhttp://a/1"));
    QCOMPARE((*snapshot)->link(1), QString("http://a/\uFEFF"));
}

void StoreTest::textFormRoundTrip()
{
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
    QTest::newRow("four fields") << "a\tb\tc\n\tb\tc\td\n"
                                 << "line 2: expected 3";
    QTest::newRow("unknown escape") << "a\\x\tb\tc\n"
                                    << "line 1: unknown escape \\ followed by U+0078";
    QTest::newRow("escaped NUL") << QString("a\tb\\") + QChar(0) + "\tc\n"
                                 << "line 1: unknown escape \\ followed by U+0000";
    QTest::newRow("escaped byte-order mark") << "a\tb\t\\\uFEFF\n"
                                             << "line 1: unknown escape \\ followed by U+FEFF";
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
    QTest::newRow("a second mark is the field's") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                "a\tb\tc\n")
                                                  << true << QStringLiteral("\uFEFFa\tb\tc\n");
    QTest::newRow("mark inside kept") << QByteArray("a\t\xEF\xBB\xBF"
                                                    "b\tc\n")
                                      << true << "a\t\uFEFFb\tc\n";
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
    QCOMPARE(again->get(), first->get()); // unchanged file: the same snapshot

    // An edit that keeps the file's size and modification time: only the database
    // itself can tell that it changed.
    struct stat before = {}, after = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    {
        auto writer = Database::open(path, Database::Access::ReadWrite);
        QVERIFY(writer->exec("INSERT INTO occult (Key, Link) VALUES ('c', 'l')"));
    }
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
    makeDictionary(dir, QStringList{"z"});
    auto replaced = reader.current();
    QVERIFY(replaced);
    QCOMPARE((*replaced)->size(), 1);
    QCOMPARE((*replaced)->key(0), QString("z"));
}

QTEST_GUILESS_MAIN(StoreTest)
#include "tst_store.moc"
