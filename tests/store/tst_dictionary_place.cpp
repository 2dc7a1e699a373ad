#include "store/DictionaryForUpdate.h"
#include "store/DictionaryPath.h"
#include "support/Fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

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
    void failedCopyLeavesNothing();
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
    // A real dictionary, larger than one copy chunk.
    QStringList keys;
    for (int i = 0; i < 20000; ++i)
        keys.append(QString("keyword number %1 with some length to it").arg(i));
    QTemporaryDir made;
    QVERIFY(QFile::copy(makeDictionary(made, keys), p.places.systemCopy));
    const QByteArray system = contents(p.places.systemCopy);
    QVERIFY(system.size() > (1 << 20));

    const Outcome<QString> first = dictionaryForUpdate(p.places.systemCopy, p.places);
    QVERIFY2(first, qPrintable(first.error()));
    QCOMPARE(*first, p.places.userCopy);
    QCOMPARE(contents(p.places.userCopy), system);
    QCOMPARE(QDir(QFileInfo(p.places.userCopy).absolutePath()).entryList(QDir::Files),
             QStringList{"occult.dll"});

    // The user's copy, once updated, is never copied over again.
    p.put("user", "updated");
    const Outcome<QString> second = dictionaryForUpdate(p.places.systemCopy, p.places);
    QVERIFY(second);
    QCOMPARE(*second, p.places.userCopy);
    QCOMPARE(contents(p.places.userCopy), QByteArray("updated"));
    QCOMPARE(contents(p.places.systemCopy), system);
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

QTEST_GUILESS_MAIN(DictionaryPlaceTest)
#include "tst_dictionary_place.moc"
