// A term on the command line: looked up at the first start, and handed from a
// second start of the real program to the first. The first instance runs in this
// process, so its windows can be read; the second is the real program.
#include "app/LookupRequestServer.h"
#include "app/LookupRequests.h"
#include "app/StartUpSequence.h"
#include "browser/WebEngineTestMain.h"
#include "core/platform/Settings.h"
#include "core/platform/SingleInstance.h"
#include "support/Fixtures.h"
#include "support/ListedKeywords.h"
#include "support/MainWindowHarness.h"
#include "support/RecordingDesktop.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

const QStringList kKeywords{"Tarot", "Aura", "Tarot Cards", "Zodiac"};
const QString kNotFound = "Keyword not found - Please search in google\r"
                          "Or write to us so that we can add the term in our dictionary";

// The folders a start of the real program sees as the user's, empty and its own.
struct UserFolders
{
    QTemporaryDir runtime, home, config, data;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", data.path());
        env.insert("QT_LOGGING_RULES", "lexivane.startup.info=true\nlexivane.handover.info=true");
        // A page the program opens resolves no host: the test stays on this machine.
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", env.value("QTWEBENGINE_CHROMIUM_FLAGS") +
                                                     " --host-resolver-rules=\"MAP * ~NOTFOUND\"");
        return env;
    }
    bool untouched() const
    {
        for (const QTemporaryDir* dir : {&home, &config, &data})
            if (!QDir(dir->path()).isEmpty())
                return false;
        return true;
    }
};

// A start of the real program, with its standard error kept as it comes.
struct ProgramRun
{
    QProcess process;
    QByteArray said;

    void start(const UserFolders& folders, const QStringList& arguments)
    {
        start(folders.environment(), arguments);
    }
    void start(const QProcessEnvironment& environment, const QStringList& arguments)
    {
        process.setProcessEnvironment(environment);
        process.start(LEXIVANE_PROGRAM, arguments);
    }
    // What it has said so far.
    QString log()
    {
        said += process.readAllStandardError();
        return QString::fromUtf8(said);
    }
    bool hasSaid(const QString& text) { return log().contains(text); }
    // Ended by itself with status 0.
    bool endsWell()
    {
        if (!process.waitForFinished(20000))
            return false;
        said += process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    ~ProgramRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

// The first instance, in this process, under the program's own name and in the
// runtime folder the real program will look in.
struct FirstInstance
{
    UserFolders folders;
    QTemporaryDir dictionaryFolder;
    RecordingDesktop desktop;
    AppContext context{.desktop = desktop, .applicationName = QStringLiteral("lexivane")};
    QString dictionaryPath = makeDictionary(dictionaryFolder, kKeywords);
    SingleInstance instance;
    std::unique_ptr<RunningProgram> program;

    // With claimsDataFolder, the data folder the real program will look in is held
    // too, as the program's own start holds it.
    explicit FirstInstance(bool claimsDataFolder = false)
        : instance(context.applicationName, folders.runtime.path(),
                   claimsDataFolder ? folders.data.filePath("lexivane") : QString())
    {
    }

    bool start(const QString& term = {})
    {
        program = startProgram(context, dictionaryPath, instance, term);
        return program != nullptr;
    }
    MainWindowControls ui() const { return MainWindowControls(program->mainWindow); }
    QStringList listed() const { return listedKeywords(*ui().keywordListModel); }
};

} // namespace

class TermHandOverTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstStartLooksTheTermUp_data();
    void firstStartLooksTheTermUp();
    void secondStartHandsItsTermOver_data();
    void secondStartHandsItsTermOver();
    void secondStartWithoutTermShowsTheMessage_data();
    void secondStartWithoutTermShowsTheMessage();
    void secondProgramOnTheSameDataFolder_data();
    void secondProgramOnTheSameDataFolder();
    void termWaitsForTheModalWindow();
    void malformedRequestIsIgnored();
    void realFirstStartLooksUpItsTermAndTheNext();
    void termNeverGoesToAProgramInTheSharedTemporaryFolder();

private:
    QTemporaryDir configFolder_;
};

void TermHandOverTest::initTestCase()
{
    QVERIFY(configFolder_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder_.path());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TermHandOverTest::firstStartLooksTheTermUp_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("messages");

    const QString reminder = "There maybe an update to this software available\r"
                             "Do you want to check for an update?";
    QTest::newRow("found") << "tarot" << QStringList{"Tarot", "Tarot Cards"}
                           << QStringList{reminder};
    QTest::newRow("not found") << "xyz" << QStringList{} << QStringList{reminder, kNotFound};
}

void TermHandOverTest::firstStartLooksTheTermUp()
{
    QFETCH(QString, term);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, messages);

    FirstInstance first;
    // The reminder asks first (today is 12 December 2026); the lookup and its
    // messages come after, in the main window.
    Settings(first.context.applicationName).setShiftedValue("Duration", "11/22/26");
    QVERIFY(first.start(term));

    QTRY_COMPARE(first.ui().searchBox->text(), term);
    QCOMPARE(first.listed(), listed);
    QTRY_COMPARE(first.desktop.messageTexts(), messages);
    QVERIFY(first.ui().exactOption->isChecked());
}

void TermHandOverTest::secondStartHandsItsTermOver_data()
{
    QTest::addColumn<bool>("wildCard");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("words joined") << false << QStringList{"tarot", "cards"} << "tarot cards"
                                  << QStringList{"Tarot Cards"} << QStringList{};
    QTest::newRow("in the mode chosen") << true << QStringList{"ROT"} << "ROT"
                                        << QStringList{"Tarot", "Tarot Cards"} << QStringList{};
    QTest::newRow("cut at a line end")
        << false << QStringList{"Zod\nrm -rf ~"} << "Zod" << QStringList{"Zodiac"} << QStringList{};
    QTest::newRow("not found") << false << QStringList{"xyz"} << "xyz" << QStringList{}
                               << QStringList{kNotFound};
    // Neither this program nor Qt takes it for an option.
    QTest::newRow("like an option, after --")
        << false << QStringList{"--", "-platform", "xyz"} << "-platform xyz" << QStringList{}
        << QStringList{kNotFound};
}

void TermHandOverTest::secondStartHandsItsTermOver()
{
    QFETCH(bool, wildCard);
    QFETCH(QStringList, arguments);
    QFETCH(QString, term);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, messages);

    FirstInstance first;
    QVERIFY(first.start());
    if (wildCard)
        first.ui().wildcardOption->click();
    // Another window has the focus when the term comes.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);

    ProgramRun second;
    second.start(first.folders, arguments);
    QVERIFY2(second.endsWell(), second.said.constData());
    QVERIFY2(!second.said.contains("Application is already running"), second.said.constData());
    QVERIFY(first.folders.untouched());

    QTRY_COMPARE(first.ui().searchBox->text(), term);
    QCOMPARE(first.listed(), listed);
    QCOMPARE(first.desktop.messageTexts(), messages);
    QCOMPARE(first.ui().wildcardOption->isChecked(), wildCard);
    QTRY_COMPARE(QApplication::activeWindow(), &first.program->mainWindow);
}

void TermHandOverTest::secondStartWithoutTermShowsTheMessage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no term") << QStringList{};
    QTest::newRow("empty term") << QStringList{""};
    QTest::newRow("blank term") << QStringList{"  ", " "};
    QTest::newRow("nothing before a control character") << QStringList{"\ttarot"};
}

void TermHandOverTest::secondStartWithoutTermShowsTheMessage()
{
    QFETCH(QStringList, arguments);

    FirstInstance first;
    QVERIFY(first.start());
    const QStringList listedBefore = first.listed();

    ProgramRun second;
    second.start(first.folders, arguments);
    // Offscreen, the message box then waits for a user who is not there.
    QTRY_VERIFY_WITH_TIMEOUT(second.hasSaid("Application is already running"), 20000);
    QVERIFY2(!second.said.contains("handed"), second.said.constData());
    QCOMPARE(second.process.state(), QProcess::Running);
    QVERIFY(first.folders.untouched());

    QTest::qWait(200);
    QVERIFY(first.ui().searchBox->text().isEmpty());
    QCOMPARE(first.listed(), listedBefore);
    QVERIFY(first.desktop.messages.isEmpty());
}

void TermHandOverTest::secondProgramOnTheSameDataFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("socketReached");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("said");
    QTest::newRow("term handed over") << QStringList{"zodiac"} << true << "zodiac" << QString();
    QTest::newRow("no term") << QStringList{} << true << QString()
                             << "Application is already running";
    QTest::newRow("socket gone") << QStringList{"zodiac"} << false << QString()
                                 << "Application is already running";
}

// Another session of the same user: its own runtime folder, the same data folder.
void TermHandOverTest::secondProgramOnTheSameDataFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, socketReached);
    QFETCH(QString, searched);
    QFETCH(QString, said);

    FirstInstance first(true);
    QVERIFY(first.start());
    if (!socketReached)
        QVERIFY(QFile::remove(first.folders.runtime.filePath("lexivane.socket")));
    const QString history = first.folders.data.filePath("lexivane/history.sqlite");

    UserFolders otherSession;
    QProcessEnvironment environment = otherSession.environment();
    environment.insert("XDG_DATA_HOME", first.folders.data.path());
    ProgramRun second;
    second.start(environment, arguments);
    if (said.isEmpty()) {
        QVERIFY2(second.endsWell(), second.said.constData());
        QTRY_COMPARE(first.ui().searchBox->text(), searched);
    } else {
        // Offscreen, the message box then waits for a user who is not there.
        QTRY_VERIFY_WITH_TIMEOUT(second.hasSaid(said), 20000);
        QVERIFY2(!second.said.contains("main window"), second.said.constData());
        QCOMPARE(second.process.state(), QProcess::Running);
        QVERIFY(first.ui().searchBox->text().isEmpty());
    }
    // The second wrote nothing of the user's.
    QVERIFY(!QFile::exists(history));
    QVERIFY(!QFile::exists(first.folders.data.filePath("lexivane/saved")));
}

void TermHandOverTest::termWaitsForTheModalWindow()
{
    FirstInstance first;
    QVERIFY(first.start());
    QDialog modal(&first.program->mainWindow);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QTRY_COMPARE(QApplication::activeModalWidget(), &modal);

    ProgramRun second;
    second.start(first.folders, {"Aura"});
    QVERIFY2(second.endsWell(), second.said.constData());
    ProgramRun third;
    third.start(first.folders, {"Zodiac"});
    QVERIFY2(third.endsWell(), third.said.constData());

    // Long enough for the term to have been looked up had it not waited.
    QTest::qWait(500);
    QVERIFY(first.ui().searchBox->text().isEmpty());
    QCOMPARE(first.listed(), kKeywords);
    QVERIFY(modal.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), &modal);

    // Both terms are looked up in turn once it closes; the last one stays.
    QSignalSpy edited(first.ui().searchBox, &QLineEdit::textChanged);
    modal.accept();
    QTRY_COMPARE(first.ui().searchBox->text(), "Zodiac");
    QCOMPARE(first.listed(), QStringList{"Zodiac"});
    QCOMPARE(edited.size(), 2);
    QCOMPARE(edited.first().first().toString(), "Aura");
    QVERIFY(first.desktop.messages.isEmpty());
}

void TermHandOverTest::malformedRequestIsIgnored()
{
    QLoggingCategory::setFilterRules("lexivane.handover.info=true");
    FirstInstance first;
    QVERIFY(first.start());

    const QByteArray notRequests[] = {
        "Aura\n",
        R"({"version":1,"lookup":"Aura","run":"rm -rf ~"})"
        "\n",
        R"({"version":1,"lookup":"Au\u0000ra"})"
        "\n",
    };
    for (const QByteArray& line : notRequests) {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("ignored a request: "));
        QLocalSocket sender;
        sender.connectToServer(first.instance.handOverSocketPath());
        QVERIFY(sender.waitForConnected(5000));
        sender.write(line);
        QVERIFY(sender.waitForBytesWritten(5000));
        QTRY_COMPARE(sender.state(), QLocalSocket::UnconnectedState);
    }
    QVERIFY(first.ui().searchBox->text().isEmpty());
    QCOMPARE(first.listed(), kKeywords);
    QVERIFY(first.desktop.messages.isEmpty());

    // A well-formed request still gets through afterwards.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("received the term \"Zodiac\""));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("looking up \"Zodiac\""));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("\"Zodiac\" listed 1 keywords"));
    ProgramRun second;
    second.start(first.folders, {"Zodiac"});
    QVERIFY2(second.endsWell(), second.said.constData());
    QTRY_COMPARE(first.ui().searchBox->text(), "Zodiac");
    QLoggingCategory::setFilterRules({});
}

void TermHandOverTest::realFirstStartLooksUpItsTermAndTheNext()
{
    // Both instances are the real program, over the dictionary beside it; the
    // first one says in its log what it looked up and how many keywords it listed.
    UserFolders folders;
    ProgramRun first;
    first.start(folders, {"Tarot"});
    const QRegularExpression tarotListed(R"("Tarot" listed ([1-9][0-9]*) keywords)");
    QTRY_VERIFY_WITH_TIMEOUT(tarotListed.match(first.log()).hasMatch(), 60000);
    const qsizetype mainWindowAt = first.said.indexOf("main window");
    QVERIFY2(mainWindowAt >= 0 && mainWindowAt < first.said.indexOf("looking up \"Tarot\""),
             first.said.constData());

    ProgramRun second;
    second.start(folders, {"Aura"});
    QVERIFY2(second.endsWell(), second.said.constData());
    QTRY_VERIFY_WITH_TIMEOUT(first.hasSaid("\"Aura\" listed"), 20000);
    QCOMPARE(first.process.state(), QProcess::Running);
}

void TermHandOverTest::termNeverGoesToAProgramInTheSharedTemporaryFolder()
{
    if (::geteuid() != 0)
        QSKIP("making a folder of another user needs root");
    // No XDG_RUNTIME_DIR, and another user has taken the runtime folder's usual
    // name in the temporary folder; a program there, holding a lock and taking
    // terms at the names a lock and socket of the temporary folder would have.
    UserFolders folders;
    QTemporaryDir temporary;
    const QString taken =
        temporary.filePath("runtime-" + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    QVERIFY(QDir().mkpath(taken));
    QCOMPARE(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
    QLockFile lock(temporary.filePath("lexivane.lock"));
    QVERIFY(lock.tryLock(0));
    LookupRequestServer listener;
    QVERIFY(listener.listen(temporary.filePath("lexivane.socket")));
    QSignalSpy received(&listener, &LookupRequestServer::termReceived);

    ProgramRun start;
    QProcessEnvironment environment = folders.environment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", temporary.path());
    start.process.setProcessEnvironment(environment);
    start.process.start(LEXIVANE_PROGRAM, {"my secret term"});

    // The program starts as the first of this user, in a folder of its own.
    const QString own = temporary.filePath(QString("lexivane-%1").arg(::geteuid()));
    QTRY_VERIFY_WITH_TIMEOUT(start.hasSaid("taking terms at " + own + "/lexivane.socket"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(start.hasSaid("looking up \"my secret term\""), 20000);
    QCOMPARE(start.process.state(), QProcess::Running);
    struct stat folder = {};
    QCOMPARE(::stat(QFile::encodeName(own).constData(), &folder), 0);
    QCOMPARE(folder.st_mode & 0777, 0700u);
    QVERIFY(received.isEmpty());
}

LEXIVANE_WEBENGINE_TEST_MAIN(TermHandOverTest)
#include "tst_term_hand_over.moc"
