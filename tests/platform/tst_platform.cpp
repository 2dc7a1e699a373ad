#include "platform/Preferences.h"
#include "platform/SettingText.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/ZoomSteps.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace lexivane;

namespace {

QString fromCodes(const QList<int>& codes)
{
    QString text;
    for (int code : codes)
        text.append(QChar(char16_t(code)));
    return text;
}

QString printableAscii()
{
    QString text;
    for (int code = 32; code <= 126; ++code)
        text.append(QChar(char16_t(code)));
    return text;
}

// One run of the stand-in program against the lock folder.
struct Probe
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    bool start(const QString& folder, const QString& name, const QString& mode)
    {
        process->start(QStringLiteral(LEXIVANE_INSTANCE_PROBE), {folder, name, mode});
        return process->waitForStarted(10000);
    }
    QString answer()
    {
        if (!process->canReadLine() && !process->waitForReadyRead(10000))
            return QStringLiteral("(no answer)");
        return QString::fromLatin1(process->readLine()).trimmed();
    }
    void release()
    {
        process->write("done\n");
        process->closeWriteChannel();
    }
};

} // namespace

class PlatformTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void transform_data();
    void transform();
    void printableTextSurvivesTheRoundTrip();
    void settingsReadBackWhatWasWritten();
    void settingsFileHoldsOnlyShiftedText();
    void preferencesLiveBesideTheShiftedSettings();
    void preferencesFromAHandEditedFile_data();
    void preferencesFromAHandEditedFile();
    void zoomSteps_data();
    void zoomSteps();
    void singleInstance_data();
    void singleInstance();
    void startsWhereNoLockCanBeMade_data();
    void startsWhereNoLockCanBeMade();

private:
    QTemporaryDir configFolder_;
};

void PlatformTest::initTestCase()
{
    QVERIFY(configFolder_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder_.path());
}

void PlatformTest::transform_data()
{
    QTest::addColumn<bool>("encode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    QTest::newRow("encode empty") << true << QString() << QString();
    QTest::newRow("decode empty") << false << QString() << QString();
    QTest::newRow("encode abc") << true << "abc" << fromCodes({182, 183, 184});
    QTest::newRow("decode abc") << false << fromCodes({182, 183, 184}) << "abc";
    QTest::newRow("order kept") << true << "cba" << fromCodes({184, 183, 182});
    QTest::newRow("encode space and tilde") << true << " ~" << fromCodes({117, 211});
    QTest::newRow("encode highest that fits") << true << fromCodes({170}) << fromCodes({255});
    QTest::newRow("encode drops above 170")
        << true << fromCodes({97, 171, 98, 255}) << fromCodes({182, 183});
    QTest::newRow("encode drops outside the code page")
        << true << QString::fromUtf8("a\u20acb\u0442") << fromCodes({182, 183});
    QTest::newRow("encode control characters") << true << fromCodes({0, 13}) << fromCodes({85, 98});
    QTest::newRow("decode lowest that fits") << false << fromCodes({85}) << fromCodes({0});
    QTest::newRow("decode drops below 85") << false << fromCodes({182, 84, 65, 183}) << "ab";
    QTest::newRow("decode drops outside the code page")
        << false << fromCodes({182, 0x20ac, 183}) << "ab";
}

void PlatformTest::transform()
{
    QFETCH(bool, encode);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(encode ? encodeSettingText(text) : decodeSettingText(text), result);
}

void PlatformTest::printableTextSurvivesTheRoundTrip()
{
    const QString text = printableAscii();
    const QString encoded = encodeSettingText(text);
    QCOMPARE(encoded.size(), text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        QCOMPARE(encoded[i].unicode(), text[i].unicode() + 85);
    QCOMPARE(decodeSettingText(encoded), text);
}

void PlatformTest::settingsReadBackWhatWasWritten()
{
    SettingsStore store(QStringLiteral("readback"));
    QCOMPARE(store.read("Duration"), QString());

    store.write("Duration", "12/3/26");
    QCOMPARE(store.read("Duration"), "12/3/26");
    QCOMPARE(SettingsStore(QStringLiteral("readback")).read("Duration"), "12/3/26");
    QCOMPARE(store.read("Other"), QString());

    // A copy of the program under another file name keeps settings of its own.
    QCOMPARE(SettingsStore(QStringLiteral("readback-copy")).read("Duration"), QString());

    store.write("Duration", "1/1/27");
    QCOMPARE(store.read("Duration"), "1/1/27");
}

void PlatformTest::settingsFileHoldsOnlyShiftedText()
{
    SettingsStore store(QStringLiteral("onfile"));
    store.write("Duration", "5/6/26");
    QCOMPARE(store.filePath(), configFolder_.filePath("onfile.ini"));
    QVERIFY(QFile::exists(store.filePath()));

    QSettings raw(store.filePath(), QSettings::IniFormat);
    QCOMPARE(raw.childGroups(), QStringList{"Settings"});
    raw.beginGroup("Settings");
    const QString durationKey =
        fromCodes({68 + 85, 117 + 85, 114 + 85, 97 + 85, 116 + 85, 105 + 85, 111 + 85, 110 + 85});
    QCOMPARE(raw.childKeys(), QStringList{durationKey});
    QCOMPARE(raw.value(durationKey).toString(),
             fromCodes({53 + 85, 47 + 85, 54 + 85, 47 + 85, 50 + 85, 54 + 85}));
}

void PlatformTest::preferencesLiveBesideTheShiftedSettings()
{
    const QString name = QStringLiteral("prefs");
    QCOMPARE(loadPreferences(name), Preferences{});
    SettingsStore(name).write("Duration", "5/6/26");

    const Preferences chosen{true, false, true, 1.25, true};
    savePreferences(name, chosen);
    QCOMPARE(loadPreferences(name), chosen);
    // The shifted section is left as it was.
    QCOMPARE(SettingsStore(name).read("Duration"), "5/6/26");

    // Plain words a user can read and change in the file.
    QSettings raw(configFolder_.filePath("prefs.ini"), QSettings::IniFormat);
    QCOMPARE(raw.childGroups(), (QStringList{"Settings", "View"}));
    raw.beginGroup("View");
    QCOMPARE(raw.value("FilterAsYouType").toString(), "true");
    QCOMPARE(raw.value("ShowEntryOnSelection").toString(), "false");
    QCOMPARE(raw.value("PagesFillWindow").toString(), "true");
    QCOMPARE(raw.value("ZoomFactor").toString(), "1.25");
    QCOMPARE(raw.value("ReadSavedCopiesFirst").toString(), "true");

    savePreferences(name, Preferences{});
    QCOMPARE(loadPreferences(name), Preferences{});
}

void PlatformTest::preferencesFromAHandEditedFile_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<bool>("filterAsYouType");
    QTest::addColumn<double>("zoomFactor");

    QTest::newRow("as written") << "true"
                                << "1.5" << true << 1.5;
    QTest::newRow("capitals and blanks") << " True "
                                         << "0.5" << true << 0.5;
    QTest::newRow("a number is not a flag") << "1"
                                            << "2" << false << 2.0;
    QTest::newRow("other words") << "yes"
                                 << "large" << false << 1.0;
    QTest::newRow("zoom beyond the ends") << "false"
                                          << "40" << false << 5.0;
    QTest::newRow("zoom below the ends") << "false"
                                         << "0.01" << false << 0.25;
    QTest::newRow("zoom not a number") << "false"
                                       << "nan" << false << 1.0;
}

void PlatformTest::preferencesFromAHandEditedFile()
{
    QFETCH(QString, flag);
    QFETCH(QString, zoom);
    QFETCH(bool, filterAsYouType);
    QFETCH(double, zoomFactor);

    const QString name = QStringLiteral("edited");
    QFile file(configFolder_.filePath("edited.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QString("[View]\nFilterAsYouType=%1\nZoomFactor=%2\n").arg(flag, zoom).toUtf8());
    file.close();

    const Preferences read = loadPreferences(name);
    QCOMPARE(read.filterAsYouType, filterAsYouType);
    QCOMPARE(read.zoomFactor, zoomFactor);
    QCOMPARE(read.showEntryOnSelection, false);
    QCOMPARE(read.pagesFillWindow, false);
}

void PlatformTest::zoomSteps_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");

    QTest::newRow("actual size") << 1.0 << 1.1 << 0.9;
    QTest::newRow("a step read back with rounding") << 1.2500001 << 1.5 << 1.1;
    QTest::newRow("between steps") << 1.3 << 1.5 << 1.25;
    QTest::newRow("smallest") << 0.25 << 0.33 << 0.25;
    QTest::newRow("largest") << 5.0 << 5.0 << 4.0;
    QTest::newRow("beyond the largest") << 7.0 << 5.0 << 5.0;
}

void PlatformTest::zoomSteps()
{
    QFETCH(double, from);
    QFETCH(double, in);
    QFETCH(double, out);
    QCOMPARE(zoomedIn(from), in);
    QCOMPARE(zoomedOut(from), out);
}

void PlatformTest::singleInstance_data()
{
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<QString>("firstEnds");
    QTest::addColumn<QString>("secondAnswer");

    QTest::newRow("first still running") << "lexivane"
                                         << "no"
                                         << "refused";
    QTest::newRow("first has ended") << "lexivane"
                                     << "normally"
                                     << "claimed";
    QTest::newRow("first has crashed") << "lexivane"
                                       << "killed"
                                       << "claimed";
    QTest::newRow("copy under another name") << "lexivane2"
                                             << "no"
                                             << "claimed";
}

void PlatformTest::singleInstance()
{
    QFETCH(QString, secondName);
    QFETCH(QString, firstEnds);
    QFETCH(QString, secondAnswer);

    QTemporaryDir folder;
    Probe first;
    QVERIFY(first.start(folder.path(), "lexivane", "hold"));
    QCOMPARE(first.answer(), "claimed");
    const QString lockFile = folder.filePath("lexivane.lock");
    QVERIFY(QFile::exists(lockFile));

    if (firstEnds == "normally") {
        first.release();
        QVERIFY(first.process->waitForFinished(10000));
        QCOMPARE(first.process->exitCode(), 0);
    } else if (firstEnds == "killed") {
        first.process->kill();
        QVERIFY(first.process->waitForFinished(10000));
        // A crash leaves its lock behind: the next start has to see through it.
        QVERIFY(QFile::exists(lockFile));
    }

    Probe second;
    QVERIFY(second.start(folder.path(), secondName, "once"));
    QCOMPARE(second.answer(), secondAnswer);
    QVERIFY(second.process->waitForFinished(10000));
    QCOMPARE(second.process->exitCode(), secondAnswer == "claimed" ? 0 : 3);

    if (firstEnds == "no") {
        // The first instance keeps running and keeps its claim.
        QCOMPARE(first.process->state(), QProcess::Running);
        Probe third;
        QVERIFY(third.start(folder.path(), "lexivane", "once"));
        QCOMPARE(third.answer(), "refused");
        QVERIFY(third.process->waitForFinished(10000));
        first.release();
        QVERIFY(first.process->waitForFinished(10000));
        QCOMPARE(first.process->exitCode(), 0);
    }
}

void PlatformTest::startsWhereNoLockCanBeMade_data()
{
    QTest::addColumn<QString>("folder"); // below a scratch folder
    // A file where the folder should be stops even root from writing there.
    QTest::newRow("folder is a file") << "file";
    QTest::newRow("folder inside a file") << "file/run";
    QTest::newRow("folder missing") << "missing/run";
}

void PlatformTest::startsWhereNoLockCanBeMade()
{
    QFETCH(QString, folder);
    QTemporaryDir scratch;
    QFile file(scratch.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // No lock file can be made, so nothing shows that another instance runs: the
    // program starts rather than calling itself a second instance.
    SingleInstance instance("lexivane", scratch.filePath(folder));
    QVERIFY(instance.claim());
    QVERIFY(!QFile::exists(instance.lockFilePath()));
}

QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
