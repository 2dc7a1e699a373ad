/*
 * Tests the history and favorites store on disk. HistoryAndFavorites is bound to an SQLite file
 * through useFile and a SerialWorker, HistoryFile is used directly, and the clear, export and
 * import dialogs are driven through a RecordingDesktop that supplies scripted answers and records
 * messages. init gives each test function and data row its own file name in one temporary folder.
 * It also fails the test on any warning the test does not expect, so every failure path must warn
 * exactly as the test states. The cases cover persistence across runs, file modes, the history
 * limit, damaged or locked files and the import limit.
 */
#include "HistoryTestClock.h"
#include "core/history/HistoryAndFavorites.h"
#include "core/history/HistoryDialogs.h"
#include "core/history/HistoryFile.h"
#include "core/history/HistoryRules.h"
#include "core/platform/SerialWorker.h"
#include "core/platform/Settings.h"
#include "core/store/Database.h"
#include "support/RecordingDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace lexivane;
using lexivane::testing::keywordsOf;
using lexivane::testing::kHistoryStart;
using lexivane::testing::minuteClock;
using lexivane::testing::RecordingDesktop;

namespace {

// Returns empty when the file cannot be opened, so a missing file compares equal to an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A failed check here returns only from this helper, not from the calling test.
    QCOMPARE(file.write(bytes), bytes.size());
}

// A history file as the program leaves it, with a few records of each kind.
QByteArray usedHistoryFile(const QString& path)
{
    // The inner scope ends before the file is read, so lists is destroyed first and the bytes are
    // those it leaves behind.
    SerialWorker worker;
    {
        HistoryAndFavorites lists(minuteClock());
        // An empty result tells callers the file could not be used; they check it with isEmpty.
        if (!lists.useFile(path, worker))
            return {};
        lists.record(u"Tarot"_qs, u"http://h.example/t"_qs, true);
        lists.toggleFavorite(u"Rune"_qs, u"http://h.example/r"_qs);
    }
    return bytesOf(path);
}

// The warning expected when a file is left as it is, not kept aside, as lockedFileLeftAsItIs does.
const QRegularExpression kCouldNotRead(u"History and favorites could not be read from .*; they "
                                       "are kept for this run only"_qs);

} // namespace

class HistoryFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void keptAcrossRuns();
    void folderMadeWhenMissing();
    void privateWhateverTheUmask();
    void fileInTheUsersDataFolder();
    void limitKeptInTheFile();
    void clearEmptiesTheFile();
    void keepHistoryOffWritesNothing();
    void unreadableFileKeptAside_data();
    void unreadableFileKeptAside();
    void keptAsideNameNeverReplaced();
    void manyRecordsReadToTheLimit();
    void lockedFileLeftAsItIs();
    void clearHistoryAsksFirst();
    void favoritesExportedAndImported();
    void importTakesAtMostTheLimit_data();
    void importTakesAtMostTheLimit();

private:
    // One temporary folder serves the whole test object; path_ names a separate file in it for
    // each function and row.
    QTemporaryDir dir_;
    QString path_;
};

void HistoryFileTest::init()
{
    // For example, unreadableFileKeptAside with the row "text" uses
    // unreadableFileKeptAside-text.sqlite.
    path_ = dir_.filePath(
        QTest::currentTestFunction() +
        (QTest::currentDataTag() ? u'-' + QString::fromUtf8(QTest::currentDataTag()) : QString()) +
        u".sqlite"_qs);
    // Any warning not expected by the test fails it: a failure is said once, or not at all.
    QTest::failOnWarning(QRegularExpression(u".*"_qs));
}

void HistoryFileTest::keptAcrossRuns()
{
    SerialWorker worker;
    {
        HistoryAndFavorites lists(minuteClock());
        QVERIFY(lists.useFile(path_, worker));
        QVERIFY(lists.hasFile());
        // minuteClock gives these visits 0, 60, 120 and 180 seconds. Tarot's second visit, at 180
        // s, moves it to the top and leaves it listed once.
        for (const char* k : {"Tarot", "Rune", "Aura", "Tarot"})
            lists.record(QString::fromUtf8(k), u"http://h.example/"_qs + QString::fromUtf8(k),
                         true);
        lists.toggleFavorite(u"zodiac"_qs, u"http://h.example/z"_qs);
        lists.toggleFavorite(u"Aura"_qs, u"http://h.example/a"_qs);
        lists.toggleFavorite(u"Gone"_qs, u"http://h.example/g"_qs);
        lists.toggleFavorite(u"\u05e7 <b>&"_qs, u"http://h.example/q"_qs);
        // Added and then removed, so it must not come back from the file.
        lists.removeFavorite(u"Gone"_qs);
        lists.importFavorites({{u"Bell"_qs, u"http://h.example/b"_qs, {}}},
                              [](const QString&) { return true; });
    }
    // A second run on the same file, with the default clock.
    HistoryAndFavorites again;
    int historySignals = 0;
    connect(&again, &HistoryAndFavorites::historyChanged, this, [&] { ++historySignals; });
    QVERIFY(again.useFile(path_, worker));
    // Reading the file sends historyChanged once, not once per record.
    QCOMPARE(historySignals, 1);
    QCOMPARE(keywordsOf(again.history()), (QStringList{"Tarot", "Aura", "Rune"}));
    const HistoryRecord top = again.history().first();
    QCOMPARE(top.address, u"http://h.example/Tarot"_qs);
    QCOMPARE(top.time, kHistoryStart.addSecs(180));
    // The order is not that of adding: lowercase zodiac comes after Bell. Aura comes back with its
    // own address.
    QCOMPARE(keywordsOf(again.favorites()),
             (QStringList{"Aura", "Bell", "zodiac", u"\u05e7 <b>&"_qs}));
    QCOMPARE(again.favorites().first().address, u"http://h.example/a"_qs);
}

void HistoryFileTest::folderMadeWhenMissing()
{
    SerialWorker worker;
    // Neither folder under the temporary one exists yet, so useFile must create both.
    const QString path = dir_.filePath(u"data/lexivane/"_qs + QString::fromUtf16(kHistoryFileName));
    HistoryAndFavorites lists;
    QVERIFY(lists.useFile(path, worker));
    lists.record(u"Tarot"_qs, {}, true);
    QVERIFY(QFile::exists(path));
}

// What the user looked up is no one else's business, whatever the umask: the
// folder, the file and its journals are made private, and mended when found open.
void HistoryFileTest::privateWhateverTheUmask()
{
    // Under umask 022, new files would be 0644 and folders 0755. The guard restores the previous
    // umask however the test ends.
    const mode_t umaskBefore = ::umask(022);
    const auto restore = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
    const QString folder = dir_.filePath(u"umask/lexivane"_qs);
    const QString path = folder + u'/' + QString::fromUtf16(kHistoryFileName);
    // lstat does not follow a link; a missing path gives -1, which can never match a mode.
    const auto modeOf = [](const QString& p) {
        struct stat info;
        return ::lstat(QFile::encodeName(p).constData(), &info) == 0 ? int(info.st_mode & 0777)
                                                                     : -1;
    };
    const auto modes = [&] {
        return QList<int>{modeOf(dir_.filePath(u"umask"_qs)), modeOf(folder), modeOf(path),
                          modeOf(path + u"-wal"_qs), modeOf(path + u"-shm"_qs)};
    };
    // In the order of modes(): the parent folder open created, the lexivane folder, the file, its
    // -wal and its -shm.
    const QList<int> kPrivate{0700, 0700, 0600, 0600, 0600};
    {
        auto file = HistoryFile::open(path);
        QVERIFY2(file, qPrintable(file.error()));
        // The write creates the journals, so all five paths exist to be checked.
        QVERIFY(file->recordVisit({u"Tarot"_qs, {}, kHistoryStart}, 10));
        QCOMPARE(modes(), kPrivate);
        // Opened up to 0644 and 0755 so the reopen must put them back.
        for (const QString& p : QStringList{path, path + u"-wal"_qs, path + u"-shm"_qs})
            QVERIFY(::chmod(QFile::encodeName(p).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        // Reopened while the first connection keeps the journals there.
        auto again = HistoryFile::open(path);
        QVERIFY2(again, qPrintable(again.error()));
        QCOMPARE(modes(), kPrivate);
    }
}

void HistoryFileTest::fileInTheUsersDataFolder()
{
    // Saved so the test leaves the variable as it found it, set or unset.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
    QCOMPARE(defaultHistoryFilePath(), dir_.path() + u"/lexivane/history.sqlite"_qs);
    // A relative folder is no base folder: the default one stands.
    qputenv("XDG_DATA_HOME", "relative/data");
    QCOMPARE(defaultHistoryFilePath(),
             QDir::homePath() + u"/.local/share/lexivane/history.sqlite"_qs);
    if (wasSet)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
}

void HistoryFileTest::limitKeptInTheFile()
{
    {
        auto file = HistoryFile::open(path_);
        QVERIFY2(file, qPrintable(file.error()));
        // 1005 visits at 0 to 1004 seconds. The expected rows fit a limit of 1000: k0 to k4 are
        // gone, and when k5 comes back at the top, k6 to k1004 stay.
        for (int i = 0; i < 1005; ++i)
            QVERIFY(file->recordVisit({u"k"_qs + QString::number(i), {}, kHistoryStart.addSecs(i)},
                                      kHistoryLimit));
        // Shown again at the limit: it moves up and nothing else goes.
        QVERIFY(file->recordVisit({u"k5"_qs, {}, kHistoryStart.addSecs(2000)}, kHistoryLimit));
    }
    auto file = HistoryFile::open(path_);
    QVERIFY(file);
    const auto contents = file->read(kHistoryLimit);
    QVERIFY(contents);
    QCOMPARE(contents->history.size(), kHistoryLimit);
    QCOMPARE(contents->history[0].keyword, u"k5"_qs);
    QCOMPARE(contents->history[1].keyword, u"k1004"_qs);
    QCOMPARE(contents->history.last().keyword, u"k6"_qs);
}

void HistoryFileTest::manyRecordsReadToTheLimit()
{
    SerialWorker worker;
    // Written by another program that kept no limit.
    constexpr int kWritten = 20000;
    {
        // Opened and closed once so the tables exist before raw rows are put in.
        auto file = HistoryFile::open(path_);
        QVERIFY(file);
    }
    {
        auto db = Database::openUserFile(path_);
        QVERIFY(db);
        // Inserts k1 to k20000, each with an empty address and a time equal to its number, so
        // k20000 is the newest.
        QVERIFY(db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 20000) INSERT INTO history SELECT 'k' || i, '', i FROM n"));
    }
    {
        HistoryAndFavorites lists;
        QVERIFY(lists.useFile(path_, worker));
        // Newest first: from k20000 down to k(20001 - limit).
        QCOMPARE(lists.history().size(), kHistoryLimit);
        QCOMPARE(lists.history().first().keyword, u"k%1"_qs.arg(kWritten));
        QCOMPARE(lists.history().last().keyword, u"k%1"_qs.arg(kWritten - kHistoryLimit + 1));
    }
    // And the file itself is trimmed to them.
    auto db = Database::openUserFile(path_);
    QVERIFY(db);
    auto count = db->prepare(u"SELECT count(*), min(time) FROM history");
    QVERIFY(count && count->step() == Statement::Step::Row);
    QCOMPARE(count->integer(0), kHistoryLimit);
    // The oldest time left is 20000 - limit + 1, the same row the list ended with.
    QCOMPARE(count->integer(1), kWritten - kHistoryLimit + 1);
}

void HistoryFileTest::clearEmptiesTheFile()
{
    SerialWorker worker;
    const QString secret = u"a-keyword-that-must-go"_qs;
    {
        HistoryAndFavorites lists(minuteClock());
        QVERIFY(lists.useFile(path_, worker));
        lists.record(secret, u"http://h.example/secret"_qs, true);
        // A favorite added before clearing must survive the clearing of history.
        lists.toggleFavorite(u"Kept"_qs, {});
        lists.clearHistory();
        QVERIFY(lists.history().isEmpty());
    }
    HistoryAndFavorites again;
    QVERIFY(again.useFile(path_, worker));
    QVERIFY(again.history().isEmpty());
    QCOMPARE(keywordsOf(again.favorites()), QStringList{"Kept"});
    // Gone from the bytes, not only from the table.
    for (const QString& file : QDir(dir_.path()).entryList({u"clearEmptiesTheFile*"_qs}))
        QVERIFY2(!bytesOf(dir_.filePath(file)).contains(secret.toUtf8()), qPrintable(file));
}

void HistoryFileTest::keepHistoryOffWritesNothing()
{
    SerialWorker worker;
    {
        HistoryAndFavorites lists(minuteClock());
        QVERIFY(lists.useFile(path_, worker));
        lists.record(u"Tarot"_qs, {}, true);
        // A visit recorded with false is not kept, so only Tarot is read back.
        lists.record(u"Private"_qs, {}, false);
    }
    HistoryAndFavorites again;
    QVERIFY(again.useFile(path_, worker));
    QCOMPARE(keywordsOf(again.history()), QStringList{"Tarot"});
}

void HistoryFileTest::unreadableFileKeptAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("keptAs");
    // Every unreadable kind is kept aside as "damaged", except a later layout, which is kept as
    // "newer".
    QTest::newRow("random bytes") << "random"
                                  << "damaged";
    QTest::newRow("text") << "text"
                          << "damaged";
    QTest::newRow("damaged") << "damaged"
                             << "damaged";
    QTest::newRow("other tables") << "other tables"
                                  << "damaged";
    QTest::newRow("a later layout") << "later layout"
                                    << "newer";
}

// The file is kept beside itself byte for byte, a new one is started in its place
// and used from then on, and the log says so once.
void HistoryFileTest::unreadableFileKeptAside()
{
    SerialWorker worker;
    QFETCH(QString, kind);
    QFETCH(QString, keptAs);
    QByteArray log;
    if (kind == u"random") {
        // 64 KiB drawn from a fixed seed of 29, so every run writes the same bytes.
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(29);
        for (char& c : bytes)
            c = char(generator.bounded(256));
        writeBytes(path_, bytes);
        // A stray log beside a file that is no database; it must go aside with that file.
        log = "a log of no database";
    } else if (kind == u"text") {
        writeBytes(path_, "Tarot\thttp://h.example/\n");
    } else if (kind == u"damaged") {
        QVERIFY(!usedHistoryFile(path_).isEmpty());
        // A write the log holds and the file not yet, as a program that ended
        // before its checkpoint leaves them.
        QByteArray bytes;
        {
            auto db = Database::openUserFile(path_);
            QVERIFY(db);
            // With automatic checkpoints off, the delete below stays in the -wal file only.
            QVERIFY(db->exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0"));
            QVERIFY(db->exec("DELETE FROM favorites"));
            // Read while the connection is still open, so the file on disk lacks the delete that
            // the log holds.
            bytes = bytesOf(path_);
            log = bytesOf(path_ + u"-wal"_qs);
        }
        // At least one full page of file, and a log larger than its 32-byte header.
        QVERIFY(bytes.size() >= 4096);
        QVERIFY(log.size() > 32);
        // The header's page size and the first page's type: garbage.
        for (qsizetype i = 16; i < 200; ++i)
            bytes[i] = char(0xA5);
        // The file is written back damaged, while its log is still the one taken above.
        writeBytes(path_, bytes);
    } else if (kind == u"other tables") {
        auto db = Database::openUserFile(path_);
        QVERIFY(db);
        // The file does not exist yet, so it is created holding only a history table of another
        // shape.
        QVERIFY(db->exec("CREATE TABLE history (url TEXT, visits INT)"));
    } else {
        // Today's tables and columns, so that only the layout number refuses it.
        QVERIFY(!usedHistoryFile(path_).isEmpty());
        auto db = Database::openUserFile(path_);
        QVERIFY(db);
        // The current tables with layout number 2 make the file look newer than this program.
        QVERIFY(db->exec("PRAGMA user_version = 2"));
    }
    // Removes any journals left by the setup connections, so the only log present is the one
    // written next.
    for (const QString& file : QDir(dir_.path()).entryList({u"*-wal"_qs, u"*-shm"_qs}))
        QFile::remove(dir_.filePath(file));
    if (!log.isEmpty())
        writeBytes(path_ + u"-wal"_qs, log);
    const QByteArray before = bytesOf(path_);
    // The kept name is the file's name, the kind, and the clock's first reading in local time.
    const QString keptName = QFileInfo(path_).fileName() + u'.' + keptAs + u'-' +
                             kHistoryStart.toLocalTime().toString(u"yyyyMMdd-HHmmss"_qs);
    const QString kept = dir_.filePath(keptName);

    // Expected exactly once; failOnWarning from init fails any other warning.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(u"History and favorites could not be read from .*; "
                                            "the file was kept as \"?"_qs +
                                            QRegularExpression::escape(keptName) +
                                            u"\"? and a new one started"_qs));
    {
        HistoryAndFavorites lists(minuteClock());
        // Unlike with a locked file, useFile succeeds here, because a new file takes the old one's
        // place.
        QVERIFY(lists.useFile(path_, worker));
        QVERIFY(lists.hasFile());
        QCOMPARE(lists.keptAsideFileName(), keptName);
        QVERIFY(lists.history().isEmpty());
        lists.record(u"Tarot"_qs, u"http://h.example/t"_qs, true);
    }
    QCOMPARE(bytesOf(kept), before);
    // Its log goes with it, and is never played into the new file.
    if (!log.isEmpty()) {
        QCOMPARE(bytesOf(kept + u"-wal"_qs), log);
        // The new file's log, if any, differs from the old one, so the old log was never played
        // into it.
        QVERIFY(bytesOf(path_ + u"-wal"_qs) != log);
    }
    // The new file is sound: the next run reads it without a word.
    HistoryAndFavorites again;
    QVERIFY(again.useFile(path_, worker));
    // A sound file leaves no name kept aside.
    QVERIFY(again.keptAsideFileName().isEmpty());
    QCOMPARE(keywordsOf(again.history()), QStringList{"Tarot"});
}

void HistoryFileTest::keptAsideNameNeverReplaced()
{
    SerialWorker worker;
    // Two damaged files in one second: the second is kept under a name of its own.
    const auto sameSecond = [] {
        return kHistoryStart;
    };
    QStringList kept;
    for (const QByteArray& bytes : {QByteArray("first damage"), QByteArray("second damage")}) {
        writeBytes(path_, bytes);
        // Each pass expects its own warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*a new one started"_qs));
        HistoryAndFavorites lists(sameSecond);
        QVERIFY(lists.useFile(path_, worker));
        kept.append(lists.keptAsideFileName());
    }
    // The second file kept aside takes the first name with "-2" after it.
    QCOMPARE(kept[1], kept[0] + u"-2"_qs);
    QCOMPARE(bytesOf(dir_.filePath(kept[0])), "first damage");
    QCOMPARE(bytesOf(dir_.filePath(kept[1])), "second damage");
}

void HistoryFileTest::lockedFileLeftAsItIs()
{
    SerialWorker worker;
    QVERIFY(!usedHistoryFile(path_).isEmpty());
    // Another program holds the file for writing for as long as this test runs.
    auto other = Database::openUserFile(path_);
    QVERIFY(other);
    // With the delete journal and an exclusive transaction, the lock keeps this program from
    // reading the file.
    QVERIFY(other->exec("PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE"));
    QVERIFY(other->exec("DELETE FROM favorites"));
    // Taken while the delete is uncommitted, so these are the bytes that must stay as they are.
    const QByteArray before = bytesOf(path_);

    QTest::ignoreMessage(QtWarningMsg, kCouldNotRead);
    HistoryAndFavorites lists(minuteClock());
    // useFile fails, yet the lists still take records in memory for this run.
    QVERIFY(!lists.useFile(path_, worker));
    lists.record(u"Aura"_qs, {}, true);
    QCOMPARE(keywordsOf(lists.history()), QStringList{"Aura"});
    // The locked file is neither changed nor kept aside.
    QCOMPARE(bytesOf(path_), before);
    QVERIFY(other->exec("ROLLBACK"));
}

void HistoryFileTest::clearHistoryAsksFirst()
{
    HistoryAndFavorites lists;
    lists.record(u"Tarot"_qs, {}, true);
    RecordingDesktop desktop;
    // The first question is answered No, the second Yes.
    desktop.answers << MessageAnswer::No << MessageAnswer::Yes;
    QVERIFY(!clearHistoryAfterAsking(desktop, lists));
    QCOMPARE(lists.history().size(), 1);
    QVERIFY(clearHistoryAfterAsking(desktop, lists));
    QVERIFY(lists.history().isEmpty());
    QCOMPARE(desktop.messageTexts(), (QStringList{kClearHistoryQuestion, kClearHistoryQuestion}));
    QCOMPARE(desktop.messages[0].icon, MessageIcon::Question);
    QCOMPARE(desktop.messages[0].buttons, MessageButtons::YesNo);
}

void HistoryFileTest::favoritesExportedAndImported()
{
    HistoryAndFavorites mine;
    mine.toggleFavorite(u"Tarot"_qs, u"http://h.example/t"_qs);
    mine.toggleFavorite(u"two\tfields"_qs, u"http://h.example/f"_qs);
    RecordingDesktop desktop;
    Settings settings;
    const QStringList filters{u"Tab-separated text (*.tsv *.txt)"_qs, u"All files (*)"_qs};

    // Cancelled: nothing written, nothing said. The first dialog opens at home.
    mine.toggleFavorite(u"Aura"_qs, {});
    // No file is queued to save, so this save dialog counts as cancelled.
    exportFavorites(desktop, mine, settings);
    QCOMPARE(desktop.saveDialogs.size(), 1);
    QVERIFY(desktop.saveDialogs[0] == (FileDialogRequest{u"Export Favorites"_qs, filters,
                                                         QDir::homePath(), kFavoritesFileName}));
    QVERIFY(desktop.messages.isEmpty());
    QCOMPARE(settings.favoritesFolder(), QString());

    const QString path = dir_.filePath(u"exported.txt"_qs);
    // The second path lies in a folder that does not exist, so the third export fails.
    desktop.filesToSave << path << dir_.filePath(u"no/such/folder/f.txt"_qs);
    exportFavorites(desktop, mine, settings);
    // Then in the folder last used.
    QCOMPARE(settings.favoritesFolder(), dir_.path());
    exportFavorites(desktop, mine, settings);
    QCOMPARE(desktop.saveDialogs.value(2).folder, dir_.path());
    QCOMPARE(desktop.messages.size(), 2);
    // Three favorites were exported: Tarot, the keyword with a tab in it, and Aura.
    QCOMPARE(desktop.messages[0].text, u"3 favorites exported to exported.txt."_qs);
    // Message texts split their lines with \r; the rest of this message comes from the failed
    // write.
    QVERIFY2(
        desktop.messages[1].text.startsWith(u"The favorites could not be exported to f.txt:\r"_qs),
        qPrintable(desktop.messages[1].text));
    QCOMPARE(desktop.messages[1].icon, MessageIcon::Error);

    // Into a list that holds one of them already; Aura is not in this dictionary.
    HistoryAndFavorites theirs;
    theirs.toggleFavorite(u"Tarot"_qs, u"http://theirs.example/"_qs);
    const QString binary = dir_.filePath(u"picture.png"_qs);
    // The length 16 is given because the bytes hold nulls; they are not UTF-8 text.
    writeBytes(binary, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    desktop.messages.clear();
    desktop.filesToChoose << binary << path;
    const auto inDictionary = [](const QString& k) {
        return k != u"Aura";
    };
    // The first import picks the picture, is refused, and leaves only their Tarot.
    importFavorites(desktop, theirs, settings, inDictionary);
    QCOMPARE(theirs.favorites().size(), 1);
    // The second import reads exported.txt: Tarot is left out as a favorite already, and Aura is
    // imported but marked.
    importFavorites(desktop, theirs, settings, inDictionary);
    // The open dialog starts in the folder the export last used.
    QVERIFY(desktop.openDialogs.value(0) ==
            (FileDialogRequest{u"Import Favorites"_qs, filters, dir_.path(), {}}));
    QCOMPARE(desktop.messageTexts(),
             (QStringList{u"No favorites were imported from picture.png:\r"
                          "it is not a text file (UTF-8)."_qs,
                          u"2 favorites imported from exported.txt.\r"
                          "1 was a favorite already and was left out.\r"
                          "1 is not in this dictionary; it is kept and marked."_qs}));
    QCOMPARE(desktop.messages[0].icon, MessageIcon::Error);
    QCOMPARE(keywordsOf(theirs.favorites()), (QStringList{"Aura", "Tarot", "two\tfields"}));
    // The Tarot favorite already in the list keeps its own address, not the imported one.
    QCOMPARE(theirs.favorites()[1].address, u"http://theirs.example/"_qs);
}

void HistoryFileTest::importTakesAtMostTheLimit_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("blankLines");
    QTest::addColumn<QString>("said");
    // 10000 keyword lines, the first 50 of them each followed by a blank line, which does not
    // count toward the limit.
    QTest::newRow("at the limit, blank lines not counted")
        << 10000 << 50 << u"10000 favorites imported from list.txt."_qs;
    QTest::newRow("one more") << 10001 << 0
                              << u"No favorites were imported from list.txt:\r"
                                 "it holds 10001 lines, and at most 10000 are imported."_qs;
}

void HistoryFileTest::importTakesAtMostTheLimit()
{
    QFETCH(int, lines);
    QFETCH(int, blankLines);
    QFETCH(QString, said);
    QByteArray text;
    // Each line is a keyword, a tab and an address; an empty line follows each of the first
    // blankLines lines.
    for (int i = 0; i < lines; ++i)
        text +=
            "k" + QByteArray::number(i) + "\thttp://h.example/\n" + (i < blankLines ? "\n" : "");
    const QString path = dir_.filePath(u"list.txt"_qs);
    writeBytes(path, text);

    HistoryAndFavorites lists;
    lists.toggleFavorite(u"Kept"_qs, {});
    RecordingDesktop desktop;
    desktop.filesToChoose << path;
    Settings settings;
    importFavorites(desktop, lists, settings, [](const QString&) { return true; });
    QCOMPARE(desktop.messageTexts(), QStringList{said});
    // All or none.
    QCOMPARE(lists.favorites().size(), said.startsWith(u"No") ? 1 : lines + 1);
}

QTEST_GUILESS_MAIN(HistoryFileTest)
#include "tst_history_file.moc"
