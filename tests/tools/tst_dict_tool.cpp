#include "support/Fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out, err;
};

Run dictTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(LEXIVANE_BIN_DIR "/lexivane-dict"), arguments);
    if (!process.waitForFinished(60000))
        qFatal("lexivane-dict did not finish");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QString writeText(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    f.write(text);
    return f.fileName();
}

const QByteArray kSource = "Tarot\thttps://a.example/Tarot\ttarot\n"
                           "Aura\thttps://a.example/Aura\t\n"
                           "tarot\t\\N\tdup\n"
                           "Tab\\there\tback\\\\slash\tline\\nbreak\\r\n"
                           "Seiðr\thttps://a.example/Sei%C3%B0r\tnorse\n"
                           "\\N\thttps://a.example/none\t\n"
                           " rota\tx\t\n";

} // namespace

class DictToolTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildThenDumpGivesTheSameRecords();
    void crlfSourceGivesTheSameRecords();
    void search_data();
    void search();
    void badInput_data();
    void badInput();
    void buildNeverOverwrites();
    void helpAndVersion_data();
    void helpAndVersion();
};

void DictToolTest::buildThenDumpGivesTheSameRecords()
{
    QTemporaryDir dir;
    const QString source = writeText(dir, "in.tsv", kSource);
    const Run built = dictTool({"build", source, dir.filePath("d.dll")});
    QCOMPARE(built.exitCode, 0);
    QVERIFY(built.err.isEmpty());
    const Run dumped = dictTool({"dump", dir.filePath("d.dll")});
    QCOMPARE(dumped.exitCode, 0);
    QCOMPARE(dumped.out, kSource);

    // The dump rebuilt gives the same file contents again.
    const QString again = writeText(dir, "again.tsv", dumped.out);
    QCOMPARE(dictTool({"build", again, dir.filePath("e.dll")}).exitCode, 0);
    QCOMPARE(dictTool({"dump", dir.filePath("e.dll")}).out, kSource);
}

void DictToolTest::crlfSourceGivesTheSameRecords()
{
    QTemporaryDir dir;
    QByteArray crlf = kSource;
    crlf.replace("\n", "\r\n");
    QCOMPARE(dictTool({"build", writeText(dir, "crlf.tsv", crlf), dir.filePath("d.dll")}).exitCode,
             0);
    QCOMPARE(dictTool({"dump", dir.filePath("d.dll")}).out, kSource);

    // An update written on another system merges like any other: every record keeps
    // its marker, none ends in a stray CR.
    const QByteArray update = "Sigil\thttps://a.example/Sigil\tastro\r\n"
                              "Rune\thttps://a.example/Rune\tastro\r\n";
    QCOMPARE(
        dictTool({"build", writeText(dir, "update.tsv", update), dir.filePath("u.dll")}).exitCode,
        0);
    const Run merged = dictTool({"merge", dir.filePath("u.dll"), dir.filePath("d.dll")});
    QCOMPARE(merged.exitCode, 0);
    QCOMPARE(merged.out, "added 2\nskipped 0\n");
    QVERIFY(dictTool({"dump", dir.filePath("d.dll")})
                .out.endsWith("Sigil\thttps://a.example/Sigil\tastro\n"
                              "Rune\thttps://a.example/Rune\tastro\n"));
}

void DictToolTest::search_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("exact prefix, any case")
        << QStringList{"--exact", "TA"} << QByteArray("Tarot\ntarot\nTab\\there\n");
    QTest::newRow("exact trims spaces")
        << QStringList{"--exact", "  tarot "} << QByteArray("Tarot\ntarot\n");
    QTest::newRow("exact empty lists every key")
        << QStringList{"--exact", ""}
        << QByteArray("Tarot\nAura\ntarot\nTab\\there\nSeiðr\n rota\n");
    QTest::newRow("wildcard substring")
        << QStringList{"--wildcard", "*RO*"} << QByteArray("Tarot\ntarot\n rota\n");
    QTest::newRow("wildcard keeps a leading space")
        << QStringList{"--wildcard", " ro"} << QByteArray(" rota\n");
    QTest::newRow("non-ASCII") << QStringList{"--wildcard", "EIÐ"} << QByteArray("Seiðr\n");
    QTest::newRow("no match is no error") << QStringList{"--exact", "zzz"} << QByteArray();
    QTest::newRow("similar, best first, one of each folded form")
        << QStringList{"--similar", "trota"} << QByteArray(" rota\nTarot\n");
    QTest::newRow("similar, escaped")
        << QStringList{"--similar", "TAB HERE"} << QByteArray("Tab\\there\n");
    QTest::newRow("similar, non-ASCII")
        << QStringList{"--similar", "seidr"} << QByteArray("Seiðr\n");
    QTest::newRow("similar, none") << QStringList{"--similar", "zzz"} << QByteArray();
}

void DictToolTest::search()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    QTemporaryDir dir;
    QCOMPARE(dictTool({"build", writeText(dir, "in.tsv", kSource), dir.filePath("d.dll")}).exitCode,
             0);
    const Run found =
        dictTool(QStringList{"search"} + arguments + QStringList{dir.filePath("d.dll")});
    QCOMPARE(found.exitCode, 0);
    QCOMPARE(found.out, output);
}

void DictToolTest::badInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no arguments") << "none" << QByteArray("usage:");
    QTest::newRow("unknown command") << "unknown" << QByteArray("unknown command frob");
    QTest::newRow("unknown option")
        << "option" << QByteArray("lexivane-dict: unknown option --frob\n");
    QTest::newRow("search without mode") << "nomode" << QByteArray("search takes");
    QTest::newRow("missing file") << "missing" << QByteArray("does not exist");
    QTest::newRow("not a database") << "garbage" << QByteArray("not a dictionary file");
    QTest::newRow("no occult table") << "notable" << QByteArray("no table occult");
    QTest::newRow("bad source line") << "badsource" << QByteArray("line 2: expected 3");
    QTest::newRow("source not UTF-8") << "latin1" << QByteArray("not UTF-8");
}

void DictToolTest::badInput()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    const QString out = dir.filePath("out.dll");
    QStringList arguments;
    if (kind == "unknown")
        arguments = {"frob"};
    else if (kind == "option")
        arguments = {"--frob", "dump", out};
    else if (kind == "nomode")
        arguments = {"search", "tarot", out};
    else if (kind == "missing")
        arguments = {"search", "--exact", "a", dir.filePath("nothing.dll")};
    else if (kind == "garbage")
        arguments = {"dump", writeText(dir, "g.dll", QByteArray(5000, 'g'))};
    else if (kind == "notable")
        arguments = {"dump", makeDatabase(dir, "t.dll", {"CREATE TABLE other (Key)"})};
    else if (kind == "badsource")
        arguments = {"build", writeText(dir, "s.tsv", "a\tb\tc\nonly\tone\n"), out};
    else if (kind == "latin1")
        arguments = {"build", writeText(dir, "s.tsv", "Sei\xf0r\tb\tc\n"), out};
    const Run run = dictTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
    // A failed build leaves nothing behind.
    QCOMPARE(QDir(dir.path()).entryList({"out.dll*"}, QDir::Files), QStringList());
}

void DictToolTest::buildNeverOverwrites()
{
    QTemporaryDir dir;
    const QString target = writeText(dir, "d.dll", "precious");
    const Run run = dictTool({"build", writeText(dir, "in.tsv", kSource), target});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("exists already"));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("precious"));
}

void DictToolTest::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("--version") << "--version" << QByteArray("lexivane-dict " LEXIVANE_VERSION "\n");
    QTest::newRow("--help") << "--help"
                            << QByteArray("usage: lexivane-dict build SOURCE.tsv FILE\n");
}

void DictToolTest::helpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, output);
    const Run run = dictTool({option});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(output), run.out.constData());
    QVERIFY(run.err.isEmpty());
}

QTEST_GUILESS_MAIN(DictToolTest)
#include "tst_dict_tool.moc"
