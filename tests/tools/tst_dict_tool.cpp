/*
 * Runs the lexivane-dict command-line tool as a child process and checks its exit code, what it
 * prints and the files it leaves. Most tests build a dictionary from the tab-separated kSource
 * with "build", then read it back with "dump", "search" or "merge", so a broken build shows up in
 * each of them. A failure must exit with code 2, write one line to standard error and nothing to
 * standard output. The fault cases reach the tool through damaged files, a held lock, a read-only
 * folder, a file-size limit or a journal left by a killed writer.
 */
#include "core/store/Database.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <unistd.h>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// Exit code and both captured output streams of one finished run.
struct Run
{
    int exitCode = -1;
    QByteArray out, err;
};

// The tool's path is put together from LEXIVANE_BIN_DIR at compile time; every run in this file
// uses it unless a test passes another program.
const QString kTool = QStringLiteral(LEXIVANE_BIN_DIR "/lexivane-dict");

enum class RunAs
{
    // The child keeps this test's user and groups.
    Us,
    // A user who may not write the test's files (nobody, when the test runs as root).
    Unprivileged
};

// Runs program with arguments, waits up to 60 seconds and returns its exit code and output. With
// RunAs::Unprivileged and a non-negative unprivilegedUser(), the child switches to that id between
// fork and exec; with a negative one it runs as us, and the read-only cases then rest on file
// permissions alone. A timeout ends the whole test run through qFatal, not just one test.
Run dictTool(const QStringList& arguments, RunAs user = RunAs::Us, const QString& program = kTool)
{
    QProcess process;
    if (user == RunAs::Unprivileged && unprivilegedUser() >= 0) {
        process.setChildProcessModifier([] {
            // The group goes first, because once setuid has dropped root, setgid is no longer
            // allowed. Either failure ends the child with 99 through _exit, so none of the forked
            // copy of the test runs and the tool never runs under the wrong user; the test then
            // fails on the exit code.
            if (setgid(gid_t(unprivilegedUser())) != 0 || setuid(uid_t(unprivilegedUser())) != 0)
                _exit(99);
        });
    }
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        qFatal("lexivane-dict did not finish");
    // Both channels are read only after the child has finished, from what QProcess buffered during
    // the run.
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Whether the unprivileged user can run the tool at all: a checkout in a folder
// closed to other users (a private temporary folder, say) keeps nobody out of it.
bool unprivilegedCanRunTool()
{
    // Runs --version as the unprivileged user; a timeout, a crash, a nonzero exit or the 99 of a
    // failed switch all count as no. The ids are used here without checking them, so callers test
    // unprivilegedUser() first.
    QProcess process;
    process.setChildProcessModifier([] {
        if (setgid(gid_t(unprivilegedUser())) != 0 || setuid(uid_t(unprivilegedUser())) != 0)
            _exit(99);
    });
    process.start(kTool, {QStringLiteral("--version")});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A missing or unreadable file gives an empty array, which a comparison with earlier bytes then
// reports as a change.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the full path so that calls can nest inside argument lists; a file that cannot be opened
// ends the run.
QString writeText(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    f.write(text);
    return f.fileName();
}

// Source lines of key, link and names. They cover keys differing only in case (Tarot, tarot), an
// empty names field, \N fields, backslash escapes for tab, backslash, newline and carriage return,
// a percent-encoded link, a non-ASCII key, byte order marks inside fields and a leading space.
// Since build then dump must give these bytes back, this is also the exact form dump writes. The
// \N key is absent from the every-key search listing below.
const QByteArray kSource = "Tarot\thttps://a.example/Tarot\ttarot\n"
                           "Aura\thttps://a.example/Aura\t\n"
                           "tarot\t\\N\tdup\n"
                           "Tab\\there\tback\\\\slash\tline\\nbreak\\r\n"
                           "Seiðr\thttps://a.example/Sei%C3%B0r\tnorse\n"
                           "\\N\thttps://a.example/none\t\n"
                           "\xEF\xBB\xBFRune\thttps://a.example/\xEF\xBB\xBF\tin\xEF\xBB\xBFside\n"
                           " rota\tx\t\n";

} // namespace

// Each slot is one test; a slot with a _data companion runs once per row added there.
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
    void byteOrderMarks();
    void errorsNameTheFileAndTheCause_data();
    void errorsNameTheFileAndTheCause();
    void readsADictionaryLeftByAKilledWriter();
};

// A build must print nothing on standard error, and the dump must match the source byte for byte.
// Rebuilding from the dump shows that the dump is itself valid source.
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

// The dump comes out with LF only, so the CR is read as part of the line end and never kept in the
// last field.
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
    // merge takes the update first and the dictionary to change second. Both records count as
    // added, Rune included, because kSource's Rune key begins with a byte order mark and is a
    // different key.
    const Run merged = dictTool({"merge", dir.filePath("u.dll"), dir.filePath("d.dll")});
    QCOMPARE(merged.exitCode, 0);
    QCOMPARE(merged.out, "added 2\nskipped 0\n");
    QVERIFY(dictTool({"dump", dir.filePath("d.dll")})
                .out.endsWith("Sigil\thttps://a.example/Sigil\tastro\n"
                              "Rune\thttps://a.example/Rune\tastro\n"));
}

// Each row gives the search arguments and the exact standard output: one key per line in record
// order, in escaped form (Tab\there).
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
        << QByteArray("Tarot\nAura\ntarot\nTab\\there\nSeiðr\n\xEF\xBB\xBFRune\n rota\n");
    QTest::newRow("a key's leading U+FEFF is kept")
        << QStringList{"--wildcard", "RUNE"} << QByteArray("\xEF\xBB\xBFRune\n");
    QTest::newRow("and takes part in the match") << QStringList{"--exact", "rune"} << QByteArray();
    QTest::newRow("wildcard substring")
        << QStringList{"--wildcard", "*RO*"} << QByteArray("Tarot\ntarot\n rota\n");
    QTest::newRow("wildcard keeps a leading space")
        << QStringList{"--wildcard", " ro"} << QByteArray(" rota\n");
    QTest::newRow("non-ASCII") << QStringList{"--wildcard", "EIÐ"} << QByteArray("Seiðr\n");
    QTest::newRow("no match is no error") << QStringList{"--exact", "zzz"} << QByteArray();
    // Tarot and tarot share one folded form, so only Tarot is listed, and it comes after " rota".
    QTest::newRow("similar, best first, one of each folded form")
        << QStringList{"--similar", "trota"} << QByteArray(" rota\nTarot\n");
    QTest::newRow("similar, escaped")
        << QStringList{"--similar", "TAB HERE"} << QByteArray("Tab\\there\n");
    QTest::newRow("similar, non-ASCII")
        << QStringList{"--similar", "seidr"} << QByteArray("Seiðr\n");
    QTest::newRow("similar, none") << QStringList{"--similar", "zzz"} << QByteArray();
}

// Builds a fresh dictionary for each row and passes its path last, after the mode and the term.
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

// message is a piece that standard error must contain; only the unknown-option row gives a whole
// line.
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
    // Only the build rows write to out; for the others it is just an argument. Either way nothing
    // named out.dll may exist after the run.
    const QString out = dir.filePath("out.dll");
    QStringList arguments;
    // "none" matches no branch, so the tool runs with no arguments at all.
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

// The target already holds eight bytes that are not a dictionary. build must refuse with exit 2
// and leave those bytes as they were.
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

// Only the start of standard output is compared, so the help may go on after its first usage line.
// LEXIVANE_VERSION is the same build value the tool prints.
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

void DictToolTest::byteOrderMarks()
{
    QTemporaryDir dir;
    // A mark that starts the source is dropped.
    const QString marked = writeText(dir, "marked.tsv", "\xEF\xBB\xBF" + kSource);
    QCOMPARE(dictTool({"build", marked, dir.filePath("d.dll")}).exitCode, 0);
    QCOMPARE(dictTool({"dump", dir.filePath("d.dll")}).out, kSource);

    // A first key that starts with U+FEFF dumps behind a mark of its own, so the dump
    // builds the same records again.
    const QByteArray first = "\xEF\xBB\xBF"
                             "First\tl\tn\n";
    const QString source = writeText(dir, "first.tsv", "\xEF\xBB\xBF" + first);
    QCOMPARE(dictTool({"build", source, dir.filePath("f.dll")}).exitCode, 0);
    const Run dumped = dictTool({"dump", dir.filePath("f.dll")});
    QCOMPARE(dumped.out, "\xEF\xBB\xBF" + first);
    QCOMPARE(dictTool({"build", writeText(dir, "again.tsv", dumped.out), dir.filePath("g.dll")})
                 .exitCode,
             0);
    QCOMPARE(dictTool({"dump", dir.filePath("g.dll")}).out, dumped.out);
}

// One way a dump or merge can fail. Each value sets up its file in errorsNameTheFileAndTheCause
// and has one expected message there.
enum class Fault
{
    NotADatabase,
    OtherPassword,
    Damaged,
    NotATable,
    Locked,
    ReadOnly,
    DiskFull,
    // A journal left by a killed writer that the reading user cannot roll back, because the file
    // and its folder are read-only to that user.
    NeedsRecoveryButReadOnly
};
// Lets Fault serve as a QTest data column.
Q_DECLARE_METATYPE(Fault)

void DictToolTest::errorsNameTheFileAndTheCause_data()
{
    // %1 stands for the dictionary path, filled in by the test. The parentheses pass through
    // lower-level error text, such as the system's message for EFBIG.
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a database")
        << Fault::NotADatabase
        << "cannot read %1: it is not a dictionary file, or it was made with another password";
    QTest::newRow("another password")
        << Fault::OtherPassword
        << "cannot read %1: it is not a dictionary file, or it was made with another password";
    QTest::newRow("truncated") << Fault::Damaged << "cannot read %1: it is damaged (malformed)";
    QTest::newRow("occult is a view")
        << Fault::NotATable << "cannot read %1: its occult is not an ordinary table";
    QTest::newRow("locked") << Fault::Locked << "cannot read %1: it is locked by another program";
    QTest::newRow("read-only") << Fault::ReadOnly
                               << "%1 was not updated: it cannot be written (attempt to write a "
                                  "readonly database)";
    QTest::newRow("disk full") << Fault::DiskFull
                               << "%1 was not updated: the disk is full (File too large)";
    QTest::newRow("interrupted write, read-only")
        << Fault::NeedsRecoveryButReadOnly
        << "cannot read %1: it needs recovery from an interrupted update and cannot be written: "
           "the file is read-only";
}

// Sets up one fault and runs the tool once. It requires exit 2, no output, exactly one line naming
// the file and the cause, and, apart from the disk-full case, the file's bytes unchanged.
void DictToolTest::errorsNameTheFileAndTheCause()
{
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath("occult.dll");
    const QString update = dir.filePath("update.dll");
    QStringList keys;
    // 3000 distinct keys give Damaged a file large enough to cut in half, and give the update its
    // 2000 different keys.
    for (int i = 0; i < 3000; ++i)
        keys.append(QString("key %1").arg(i));
    // Keeps the locking connection open for the whole run in the Locked case; it closes when the
    // test returns.
    std::optional<Database> holder;
    RunAs user = RunAs::Us;
    QString program = kTool;
    QStringList arguments{"dump", path};
    switch (fault) {
    case Fault::NotADatabase:
        writeText(dir, "occult.dll", QByteArray(5000, 'g'));
        break;
    case Fault::OtherPassword:
        // The same table layout, but made with another password, so the tool meets bytes it cannot
        // decrypt.
        makeDatabase(dir, "occult.dll", {"CREATE TABLE occult (Key, Link, Names)"}, "other");
        break;
    case Fault::Damaged:
        makeDictionary(dir, keys);
        QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
        break;
    case Fault::NotATable:
        // occult exists only as a view over t, so the name resolves, but not to a table.
        makeDatabase(
            dir, "occult.dll",
            {"CREATE TABLE t (Key, Link, Names)", "CREATE VIEW occult AS SELECT * FROM t"});
        break;
    case Fault::Locked:
        makeDictionary(dir, keys);
        break;
    case Fault::ReadOnly:
    case Fault::DiskFull: {
        // The target holds one record and the update 2000, so the merge must write, which both
        // faults then stop.
        makeDictionary(dir, QStringList{"Tarot"});
        std::vector<DictionaryEntry> records;
        for (int i = 0; i < 2000; ++i)
            records.push_back(entry(keys[i], QString("http://x/%1").arg(i), "astro"));
        makeDictionary(dir, records, "update.dll");
        arguments = QStringList{"merge", update, path};
        if (fault == Fault::ReadOnly) {
            user = RunAs::Unprivileged;
        } else {
            // Files may grow to 64 KiB, the merge needs more: the write fails as on a
            // full disk, though with "File too large". The signal is ignored so
            // that the write fails instead of ending the program.
            program = "/bin/sh";
            // With sh -c, the word after the script becomes $0 and the rest become $@, so exec
            // replaces the shell with the tool and its merge arguments once the limit is set.
            arguments =
                QStringList{"-c", "trap '' XFSZ; ulimit -f 128; exec \"$0\" \"$@\"", kTool} +
                arguments;
        }
        break;
    }
    case Fault::NeedsRecoveryButReadOnly:
        makeDictionary(dir, keys);
        // The writer is expected to die during its commit, which leaves the journal checked next.
        QVERIFY(killedAtCommit([&] { addRecords(path, 40'000); }));
        QVERIFY(QFile::exists(path + "-journal"));
        user = RunAs::Unprivileged;
        break;
    }
    // Skips only when the switch to another user would really happen and that user cannot reach
    // the tool. Without an unprivileged user, the case runs as us.
    if (user == RunAs::Unprivileged && unprivilegedUser() >= 0 && !unprivilegedCanRunTool())
        QSKIP("the unprivileged user cannot reach the tool in this build folder");
    // Saved so the folder can be made writable again right after the run, before any check can
    // return early and leave QTemporaryDir unable to delete it.
    const QFile::Permissions writable = QFile::permissions(dir.path());
    if (user == RunAs::Unprivileged) {
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // No one may write to the folder, so the tool can neither create nor remove a journal next
        // to the file.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
    }
    const QByteArray before = fileBytes(path);
    // Taken after the last read of the file here: closing any descriptor of a file
    // drops the process's locks on it.
    if (fault == Fault::Locked) {
        // Assumes the open succeeds. BEGIN EXCLUSIVE takes the lock that the tool then runs into.
        holder.emplace(std::move(*Database::open(path, Database::Access::ReadWrite)));
        QVERIFY(holder->exec("BEGIN EXCLUSIVE"));
    }

    const Run run = dictTool(arguments, user, program);
    QFile::setPermissions(dir.path(), writable);
    QCOMPARE(run.exitCode, 2);
    // All of standard error is compared, so the tool's prefix, the path and the single line end
    // are all checked.
    QCOMPARE(QString::fromUtf8(run.err), "lexivane-dict: " + message.arg(path) + "\n");
    QVERIFY(run.out.isEmpty());
    if (fault == Fault::DiskFull) {
        // The pages written before the failure were put back: the same records,
        // though encrypted anew.
        QCOMPARE(dictTool({"dump", path}).out, "Tarot\thttp://127.0.0.1/entry/0\t\n");
        QVERIFY(!QFile::exists(path + "-journal"));
    } else {
        // For every other fault, the file must be byte for byte what it was before the run.
        QCOMPARE(fileBytes(path), before);
    }
}

// A dump by a user who may write must roll back the killed writer's journal: it prints kSource as
// built, and afterwards the journal is gone.
void DictToolTest::readsADictionaryLeftByAKilledWriter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("d.dll");
    QCOMPARE(dictTool({"build", writeText(dir, "in.tsv", kSource), path}).exitCode, 0);
    QVERIFY(killedAtCommit([&] { addRecords(path, 40'000); }));
    QVERIFY(QFile::exists(path + "-journal"));

    const Run dumped = dictTool({"dump", path});
    QCOMPARE(dumped.exitCode, 0);
    QCOMPARE(dumped.out, kSource);
    QVERIFY(!QFile::exists(path + "-journal"));
}

// A main without a GUI application object. The moc file supplies the slot metadata for the
// Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(DictToolTest)
#include "tst_dict_tool.moc"
