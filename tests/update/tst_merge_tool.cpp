#include "DictCommands.h"
#include "UpdateFixtures.h"

#include <cstdio>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

struct ToolRun
{
    int status = -1;
    QString out;
    QString err;
};

QString readBack(std::FILE* file)
{
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(n));
    std::fclose(file);
    return QString::fromUtf8(bytes);
}

ToolRun runTool(const QStringList& arguments)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ToolRun run;
    run.status = runDictTool(arguments, out, err);
    run.out = readBack(out);
    run.err = readBack(err);
    return run;
}

QString writeText(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class MergeToolTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildsAnUpdateAndMergesIt();
    void refusesWhatItCannotMerge_data();
    void refusesWhatItCannotMerge();
};

void MergeToolTest::buildsAnUpdateAndMergesIt()
{
    QTemporaryDir dir;
    const QString dictionary = dir.filePath("occult.dll");
    const QString update = dir.filePath("update.dll");
    QCOMPARE(
        runTool({"build", writeText(dir, "dict.tsv", "Tarot\thttp://x/tarot\tcards\n"), dictionary})
            .status,
        0);
    const ToolRun built = runTool({"build",
                                   writeText(dir, "update.tsv",
                                             "Rune\thttp://x/rune\tastro\n"
                                             "Tarot 2\thttp://x/tarot\tastro\n"
                                             "Runes\thttp://x/rune\tastro\n"),
                                   update});
    QCOMPARE(built.status, 0);
    QCOMPARE(asText(readAllRecords(update)),
             (QStringList{"Rune\thttp://x/rune\tastro", "Tarot 2\thttp://x/tarot\tastro",
                          "Runes\thttp://x/rune\tastro"}));

    const ToolRun merged = runTool({"merge", update, dictionary});
    QCOMPARE(merged.status, 0);
    QCOMPARE(merged.out, "added 1\nskipped 2\n");
    QCOMPARE(merged.err, "");
    QCOMPARE(asText(readAllRecords(dictionary)),
             (QStringList{"Tarot\thttp://x/tarot\tcards", "Rune\thttp://x/rune\tastro"}));

    // Merging the same update again finds everything known.
    const ToolRun again = runTool({"merge", update, dictionary});
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, "added 0\nskipped 3\n");
}

void MergeToolTest::refusesWhatItCannotMerge_data()
{
    QTest::addColumn<QByteArray>("updateText");
    QTest::addColumn<QStringList>("extraArguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty update") << QByteArray() << QStringList() << "nothing to update";
    QTest::newRow("wrong file") << QByteArray(
                                       "Rune\thttp://x/rune\tastro\nSigil\thttp://x/s\tcards\n")
                                << QStringList() << "is the wrong file: record 2 (\"Sigil\") lacks";
    QTest::newRow("too many arguments")
        << QByteArray("Rune\thttp://x/rune\tastro\n") << QStringList{"extra"} << "merge takes";
}

void MergeToolTest::refusesWhatItCannotMerge()
{
    QFETCH(QByteArray, updateText);
    QFETCH(QStringList, extraArguments);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString dictionary = makeDictionary(dir, QStringList{"Tarot"});
    const QString update = dir.filePath("update.dll");
    QCOMPARE(runTool({"build", writeText(dir, "update.tsv", updateText), update}).status, 0);
    const QByteArray before = fileBytes(dictionary);

    const ToolRun run = runTool(QStringList{"merge", update, dictionary} + extraArguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, "");
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(fileBytes(dictionary), before);
}

QTEST_GUILESS_MAIN(MergeToolTest)
#include "tst_merge_tool.moc"
