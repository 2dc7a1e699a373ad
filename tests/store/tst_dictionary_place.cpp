#include "core/store/Database.h"
#include "core/store/DictionaryForUpdate.h"
#include "core/store/DictionaryPath.h"
#include "core/store/DictionaryReader.h"
#include "support/Fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <optional>
#include <unistd.h>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// The three places under one temporary folder: a program in bin/, the user's data
// in data/ and the system copy in share/lexivane/.
struct Places
{
    QTemporaryDir root;
    DictionaryPlaces places = dictionaryPlaces(root.filePath("bin"), root.filePath("data"));

    // The place a test names: "beside", "user", "system" or "" (none).
    QString path(const QString& name) const
    {
        if (name == u"beside")
            return places.besideProgram;
        if (name == u"user")
            return places.userCopy;
        if (name == u"system")
            return places.systemCopy;
        return {};
    }
    void put(const QString& name, const QByteArray& bytes = "dictionary") const
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file));
    }
};

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keys of a dictionary in record order, or the reason it cannot be read.
QStringList keysIn(const QString& path)
{
    DictionaryReader reader(path);
    const auto snapshot = reader.current();
    if (!snapshot)
        return {"cannot read: " + snapshot.error()};
    QStringList keys;
    for (qsizetype i = 0; i < (*snapshot)->size(); ++i)
        keys.append((*snapshot)->key(i));
    return keys;
}

QStringList numberedKeys(int count)
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys.append(QString("keyword number %1 with some length to it").arg(i));
    return keys;
}

// Files in the user's data folder, the copy's temporary files included.
QStringList userFiles(const Places& p)
{
    return QDir(QFileInfo(p.places.userCopy).absolutePath()).entryList(QDir::Files);
}

} // namespace

class DictionaryPlaceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placesFollowTheProgram_data();
    void placesFollowTheProgram();
    void lookupsReadTheFirstPlaceThatHoldsAFile_data();
    void lookupsReadTheFirstPlaceThatHoldsAFile();
    void updateWritesTheLookupCopyButNeverTheSystemCopy_data();
    void updateWritesTheLookupCopyButNeverTheSystemCopy();
    void systemCopyIsCopiedWholeOnce();
    void copyIsTheFileAsOneCommitLeftIt_data();
    void copyIsTheFileAsOneCommitLeftIt();
    void copyMadeMeanwhileIsKept();
    void systemCopyBehindALinkIsNeverWritten_data();
    void systemCopyBehindALinkIsNeverWritten();
    void failedCopyLeavesNothing();
    void relativeDataFolderIsIgnored();
};

void DictionaryPlaceTest::placesFollowTheProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("installed") << "/usr/bin"
                               << "/home/u/.local/share"
                               << QStringList{"/usr/bin/occult.dll",
                                              "/home/u/.local/share/lexivane/occult.dll",
                                              "/usr/share/lexivane/occult.dll"};
    QTest::newRow("staged under a root")
        << "/tmp/stage/opt/lx/bin"
        << "/d"
        << QStringList{"/tmp/stage/opt/lx/bin/occult.dll", "/d/lexivane/occult.dll",
                       "/tmp/stage/opt/lx/share/lexivane/occult.dll"};
    QTest::newRow("no data folder")
        << "/opt/bin"
        << "" << QStringList{"/opt/bin/occult.dll", "", "/opt/share/lexivane/occult.dll"};
}

void DictionaryPlaceTest::placesFollowTheProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, data);
    QFETCH(QStringList, places);
    const DictionaryPlaces p = dictionaryPlaces(program, data);
    QCOMPARE((QStringList{p.besideProgram, p.userCopy, p.systemCopy}), places);
}

void DictionaryPlaceTest::lookupsReadTheFirstPlaceThatHoldsAFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("read");
    QTest::newRow("all three: beside the program")
        << QStringList{"beside", "user", "system"} << "beside";
    QTest::newRow("user's copy before the system copy") << QStringList{"user", "system"} << "user";
    QTest::newRow("system copy alone") << QStringList{"system"} << "system";
    QTest::newRow("none: the missing one beside the program") << QStringList{} << "beside";
}

void DictionaryPlaceTest::lookupsReadTheFirstPlaceThatHoldsAFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, read);
    Places p;
    for (const QString& name : files)
        p.put(name);
    QCOMPARE(findDictionary(p.places), p.path(read));
}

void DictionaryPlaceTest::updateWritesTheLookupCopyButNeverTheSystemCopy_data()
{
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<bool>("userCopyExists");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("copiedFrom");
    QTest::newRow("beside the program") << "beside" << true << "beside"
                                        << "";
    QTest::newRow("user's copy") << "user" << true << "user"
                                 << "";
    QTest::newRow("system copy: copied first") << "system" << false << "user"
                                               << "system";
    // Another run has made (and maybe updated) the user's copy since this one
    // started reading the system copy.
    QTest::newRow("system copy, user's copy made since") << "system" << true << "user"
                                                         << "";
}

void DictionaryPlaceTest::updateWritesTheLookupCopyButNeverTheSystemCopy()
{
    QFETCH(QString, lookup);
    QFETCH(bool, userCopyExists);
    QFETCH(QString, written);
    QFETCH(QString, copiedFrom);
    Places p;
    p.put(lookup);
    if (userCopyExists)
        p.put("user");
    const UpdateTarget target = updateTarget(p.path(lookup), p.places);
    QCOMPARE(target.path, p.path(written));
    QCOMPARE(target.copyFrom, p.path(copiedFrom));
}

void DictionaryPlaceTest::systemCopyIsCopiedWholeOnce()
{
    Places p;
    QDir().mkpath(QFileInfo(p.places.systemCopy).absolutePath());
    // A real dictionary of many pages.
    const QStringList keys = numberedKeys(20000);
    QTemporaryDir made;
    QVERIFY(QFile::copy(makeDictionary(made, keys), p.places.systemCopy));
    const QByteArray system = contents(p.places.systemCopy);
    QVERIFY(system.size() > (1 << 20));

    const Outcome<QString> first = dictionaryForUpdate(p.places.systemCopy, p.places);
    QVERIFY2(first, qPrintable(first.error()));
    QCOMPARE(*first, p.places.userCopy);
    QCOMPARE(keysIn(p.places.userCopy), keys);
    QCOMPARE(userFiles(p), QStringList{"occult.dll"});

    // The user's copy, once updated, is never copied over again.
    p.put("user", "updated");
    const Outcome<QString> second = dictionaryForUpdate(p.places.systemCopy, p.places);
    QVERIFY(second);
    QCOMPARE(*second, p.places.userCopy);
    QCOMPARE(contents(p.places.userCopy), QByteArray("updated"));
    QCOMPARE(contents(p.places.systemCopy), system);
}

enum class SystemCopyState
{
    // A write was killed at its commit: the file holds part of it, the journal
    // beside it the pages as they were.
    HotJournal,
    // Another connection is writing and has moved pages of its write into the file
    // already, which it has not committed yet.
    ActiveWriter,
};
Q_DECLARE_METATYPE(SystemCopyState)

void DictionaryPlaceTest::copyIsTheFileAsOneCommitLeftIt_data()
{
    QTest::addColumn<SystemCopyState>("state");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("hot journal: refused, not copied half-written")
        << SystemCopyState::HotJournal << "interrupted write";
    QTest::newRow("active writer: the copy waits for it, then gives up")
        << SystemCopyState::ActiveWriter << "locked by another program";
}

void DictionaryPlaceTest::copyIsTheFileAsOneCommitLeftIt()
{
    QFETCH(SystemCopyState, state);
    QFETCH(QString, refusal);
    Places p;
    QDir().mkpath(QFileInfo(p.places.systemCopy).absolutePath());
    const QStringList keys = numberedKeys(50);
    QTemporaryDir made;
    QVERIFY(QFile::rename(makeDictionary(made, keys), p.places.systemCopy));

    std::optional<Database> writer;
    if (state == SystemCopyState::HotJournal) {
        // Enough records that the writer moves pages into the file before it commits.
        QVERIFY(killedAtCommit([&] { addRecords(p.places.systemCopy, 40'000); }));
        QVERIFY(QFile::exists(p.places.systemCopy + "-journal"));
    } else {
        auto db = Database::open(p.places.systemCopy, Database::Access::ReadWrite);
        QVERIFY(db);
        writer.emplace(std::move(*db));
        QVERIFY(writer->exec("BEGIN IMMEDIATE"));
        auto insert = writer->prepare(u"INSERT INTO occult VALUES (?, 'http://x/uncommitted', "
                                      u"'astro')");
        QVERIFY(insert);
        for (int i = 0; i < 40'000; ++i) {
            insert->bindText(1, QString("Uncommitted %1").arg(i));
            QCOMPARE(insert->step(), Statement::Step::Done);
            insert->reset();
        }
    }
    const QByteArray system = contents(p.places.systemCopy);
    QVERIFY(system.size() > 64 * 1024);

    const Outcome<QString> copy = dictionaryForUpdate(p.places.systemCopy, p.places);
    QVERIFY(!copy);
    QVERIFY2(copy.error().contains(refusal), qPrintable(copy.error()));
    QCOMPARE(userFiles(p), QStringList());
    // The system copy is only read: the writer's pages stay, and so does the journal.
    QCOMPARE(contents(p.places.systemCopy), system);
    QVERIFY(QFile::exists(p.places.systemCopy + "-journal"));

    // Once the writer is done, the copy is the file as its last commit left it.
    if (writer) {
        QVERIFY(writer->exec("ROLLBACK"));
        writer.reset();
        const Outcome<QString> later = dictionaryForUpdate(p.places.systemCopy, p.places);
        QVERIFY2(later, qPrintable(later.error()));
        QCOMPARE(keysIn(p.places.userCopy), keys);
    }
}

void DictionaryPlaceTest::copyMadeMeanwhileIsKept()
{
    // Another update made the user's copy, and wrote it, after this one found none.
    Places p;
    QDir().mkpath(QFileInfo(p.places.systemCopy).absolutePath());
    QTemporaryDir made;
    QVERIFY(QFile::rename(makeDictionary(made, QStringList{"Tarot"}), p.places.systemCopy));
    QDir().mkpath(QFileInfo(p.places.userCopy).absolutePath());
    QVERIFY(QFile::rename(makeDictionary(made, QStringList{"Tarot", "Rune"}), p.places.userCopy));

    const Status copied = makeUserCopy(p.places.systemCopy, p.places.userCopy);
    QVERIFY2(copied, qPrintable(copied.error()));
    QCOMPARE(keysIn(p.places.userCopy), (QStringList{"Tarot", "Rune"}));
    QCOMPARE(userFiles(p), QStringList{"occult.dll"});
}

void DictionaryPlaceTest::systemCopyBehindALinkIsNeverWritten_data()
{
    QTest::addColumn<QString>("linked");
    // The user's data folder for the program is the system folder.
    QTest::newRow("data folder linked to the system folder") << "folder";
    QTest::newRow("user's copy linked to the system copy") << "file";
    QTest::newRow("user's copy a hard link of the system copy") << "hard";
}

void DictionaryPlaceTest::systemCopyBehindALinkIsNeverWritten()
{
    QFETCH(QString, linked);
    Places p;
    p.put("system");
    const QString systemFolder = QFileInfo(p.places.systemCopy).absolutePath();
    const QString userFolder = QFileInfo(p.places.userCopy).absolutePath();
    QVERIFY(QDir().mkpath(QFileInfo(userFolder).absolutePath()));
    if (linked == u"folder") {
        QVERIFY(QFile::link(systemFolder, userFolder));
    } else {
        QVERIFY(QDir().mkpath(userFolder));
        if (linked == u"file")
            QVERIFY(QFile::link(p.places.systemCopy, p.places.userCopy));
        else
            QCOMPARE(::link(QFile::encodeName(p.places.systemCopy).constData(),
                            QFile::encodeName(p.places.userCopy).constData()),
                     0);
    }
    // Lookups find the system copy under the user's name.
    const QString lookup = findDictionary(p.places);
    QCOMPARE(lookup, p.places.userCopy);
    QVERIFY(isSameFile(lookup, p.places.systemCopy));

    const Outcome<QString> written = dictionaryForUpdate(lookup, p.places);
    QVERIFY(!written);
    QVERIFY2(written.error().contains("is the system copy"), qPrintable(written.error()));
    QCOMPARE(contents(p.places.systemCopy), QByteArray("dictionary"));
}

void DictionaryPlaceTest::failedCopyLeavesNothing()
{
    Places p;
    p.put("system");
    // A plain file where the user's data folder should be.
    QFile blocker(p.root.filePath("data"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const Outcome<QString> result = dictionaryForUpdate(p.places.systemCopy, p.places);
    QVERIFY(!result);
    QVERIFY2(result.error().startsWith(
                 QString("cannot copy %1 to %2: ").arg(p.places.systemCopy, p.places.userCopy)),
             qPrintable(result.error()));
    QCOMPARE(contents(p.places.systemCopy), QByteArray("dictionary"));

    // Without a data folder at all there is nowhere to write.
    const DictionaryPlaces noData{
        .besideProgram = p.places.besideProgram, .userCopy = {}, .systemCopy = p.places.systemCopy};
    const Outcome<QString> nowhere = dictionaryForUpdate(noData.systemCopy, noData);
    QVERIFY(!nowhere);
    QVERIFY2(nowhere.error().contains("no data folder"), qPrintable(nowhere.error()));
}

void DictionaryPlaceTest::relativeDataFolderIsIgnored()
{
    // As if unset: the user's copy lies under the home folder, never below the
    // folder the command was started from.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "relative/data");
    const QString userCopy = defaultDictionaryPlaces().userCopy;
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(userCopy, QDir::homePath() + "/.local/share/lexivane/occult.dll");
}

QTEST_GUILESS_MAIN(DictionaryPlaceTest)
#include "tst_dictionary_place.moc"
