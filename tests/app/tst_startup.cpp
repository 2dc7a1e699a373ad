#include "app/ProgramIcon.h"
#include "app/StartUpSequence.h"
#include "browser/LoopbackWebServer.h"
#include "browser/WebEngineTestMain.h"
#include "core/platform/Settings.h"
#include "core/platform/SingleInstance.h"
#include "features/saving/SavedEntriesCommand.h"
#include "support/Controls.h"
#include "support/EndingDesktop.h"
#include "support/EventWait.h"
#include "support/Fixtures.h"
#include "support/ListedKeywords.h"
#include "support/MainWindowHarness.h"
#include "support/RecordingDesktop.h"
#include "ui/browser/HomeWindow.h"
#include "ui/dialogs/ReferAFriendWindow.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/saving/SaveAllRun.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

const QStringList kKeywords{"Tarot", "Aura", "Tarot", "Zodiac"};

QByteArray fileBytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList visibleWindowNames()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            names.append(w->objectName());
    names.sort();
    return names;
}

// One start of the program over a fixture dictionary, with its own settings and
// lock folders.
struct StartFixture
{
    QTemporaryDir dir;
    QTemporaryDir lockFolder;
    EndingDesktop desktop;
    AppContext context{.desktop = desktop};
    QString dictionaryPath = makeDictionary(dir, kKeywords);

    explicit StartFixture(const QString& name) { context.applicationName = name; }
    // The settings as the program finds them in the file.
    std::unique_ptr<Settings> settings() const
    {
        return std::make_unique<Settings>(context.applicationName);
    }
    RecordingDesktop& recorded() { return desktop.recorded; }
};

} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void startShowsTheMainWindowAfterTheReminder_data();
    void startShowsTheMainWindowAfterTheReminder();
    void secondStartEndsAtTheMessage();
    void lockLeftEmptyKeepsNoOneOut();
    void viewChoicesAndZoomSurviveARestart();
    void favoritesAndWindowGeometrySurviveARestart();
    void programEndsOnlyWhenTheFarewellWindowCloses();
    void exitDuringSaveAllEndsTheRun_data();
    void exitDuringSaveAllEndsTheRun();
    void exitDuringSaveAllEndsTheProcess_data();
    void exitDuringSaveAllEndsTheProcess();
    void realSecondStartShowsTheMessage();
    void programIconIsDrawnAtSixteenPixels();
    void menusHoldTheirItemsInOrder_data();
    void menusHoldTheirItemsInOrder();
    void eachMenuGivesEveryItemItsOwnAccessKey_data();
    void eachMenuGivesEveryItemItsOwnAccessKey();

private:
    QTemporaryDir configFolder_;
};

void StartUpTest::initTestCase()
{
    QVERIFY(configFolder_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder_.path());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void StartUpTest::startShowsTheMainWindowAfterTheReminder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("opened");

    // Today is 12 December 2026.
    QTest::newRow("first start: no question") << "" << MessageAnswer::No << 0 << QStringList{};
    QTest::newRow("asked, No") << "11/22/26" << MessageAnswer::No << 1 << QStringList{};
    QTest::newRow("asked, Yes")
        << "11/22/26" << MessageAnswer::Yes << 1
        << QStringList{"http://www.orvendal.example/lexivane/download-lexivane.html"};
}

void StartUpTest::startShowsTheMainWindowAfterTheReminder()
{
    QFETCH(QString, stored);
    QFETCH(MessageAnswer, answer);
    QFETCH(int, questions);
    QFETCH(QStringList, opened);

    StartFixture f(QString("start-%1").arg(QTest::currentDataTag()));
    if (!stored.isEmpty())
        f.settings()->setShiftedValue("Duration", stored);
    f.recorded().answers.enqueue(answer);
    QStringList windowsAtQuestion{"(not asked)"};
    f.recorded().onMessage = [&](const RecordingDesktop::Message&) {
        windowsAtQuestion = visibleWindowNames();
    };

    SingleInstance instance(f.context.applicationName, f.lockFolder.path());
    std::unique_ptr<RunningProgram> program = startProgram(f.context, f.dictionaryPath, instance);
    QVERIFY(program);

    QCOMPARE(f.recorded().messages.size(), questions);
    if (questions)
        QCOMPARE(windowsAtQuestion, QStringList{});
    QCOMPARE(f.recorded().openedAddresses, opened);
    QCOMPARE(f.settings()->shiftedValue("Duration"), "12/12/26");

    MainWindow& mainWindow = program->mainWindow;
    QVERIFY(mainWindow.isVisible());
    QCOMPARE(visibleWindowNames(), QStringList{"MainWindow"});
    const MainWindowControls ui(mainWindow);
    QVERIFY(ui.searchBox->text().isEmpty());
    QVERIFY(ui.exactOption->isChecked());
    QCOMPARE(listedKeywords(*ui.keywordListModel), kKeywords);
    // The home window stands in the main window's child area, loaded offline.
    const QList<QMdiSubWindow*> children = ui.childArea->subWindowList();
    QCOMPARE(children.size(), 1);
    auto* home = qobject_cast<HomeWindow*>(children.first()->widget());
    QVERIFY(home);
    QVERIFY(home->isVisible());
    QCOMPARE(program->onlineAtStart, false);
    QCOMPARE(f.recorded().endRequests, 0);
}

void StartUpTest::viewChoicesAndZoomSurviveARestart()
{
    const QStringList choices{"filterAsYouTypeAction", "showEntryOnSelectionAction",
                              "pagesFillWindowAction"};
    const auto checked = [&choices](const MainWindow& window) {
        QList<bool> states;
        for (const QString& name : choices)
            states.append(controlNamed<QAction>(window, qPrintable(name))->isChecked());
        return states;
    };
    const auto homePane = [](RunningProgram& program) {
        return program.browsers.home().findChild<QWebEngineView*>();
    };

    {
        StartFixture f("restart");
        SingleInstance instance(f.context.applicationName, f.lockFolder.path());
        std::unique_ptr<RunningProgram> program =
            startProgram(f.context, f.dictionaryPath, instance);
        QVERIFY(program);
        MainWindow& window = program->mainWindow;
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Typing goes to the search box from the start.
        QCOMPARE(QApplication::focusWidget(), MainWindowControls(window).searchBox);
        QCOMPARE(checked(window), (QList<bool>{false, false, false}));

        controlNamed<QAction>(window, "filterAsYouTypeAction")->trigger();
        controlNamed<QAction>(window, "pagesFillWindowAction")->trigger();
        controlNamed<QAction>(window, "zoomInAction")->trigger();
        controlNamed<QAction>(window, "zoomInAction")->trigger();
        QCOMPARE(homePane(*program)->zoomFactor(), 1.25);
    }

    StartFixture again("restart");
    SingleInstance instance(again.context.applicationName, again.lockFolder.path());
    std::unique_ptr<RunningProgram> program =
        startProgram(again.context, again.dictionaryPath, instance);
    QVERIFY(program);
    QCOMPARE(checked(program->mainWindow), (QList<bool>{true, false, true}));
    QCOMPARE(program->settings->zoomFactor(), 1.25);
    QCOMPARE(homePane(*program)->zoomFactor(), 1.25);
    // The home window fills the child area from the start.
    QWidget* homeFrame = program->browsers.home().parentWidget();
    QCOMPARE(homeFrame->geometry(), homeFrame->parentWidget()->rect());
}

void StartUpTest::favoritesAndWindowGeometrySurviveARestart()
{
    QTemporaryDir data;
    const QString historyFile = data.filePath("lexivane/history.sqlite");
    const auto favorites = [](const MainWindow& window) {
        QStringList keywords;
        for (const QAction* a : controlNamed<QMenu>(window, "favoritesMenu")->actions()) {
            if (a->objectName() == "favoriteItemAction")
                keywords.append(a->text());
        }
        return keywords;
    };
    // Closing the main window leaves the farewell window; this test has no use for it.
    const auto closeFarewell = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<ReferAFriendWindow*>(w))
                delete w;
        }
    };
    const auto start = [&](StartFixture& f, SingleInstance& instance) {
        f.context.historyFilePath = historyFile;
        return startProgram(f.context, f.dictionaryPath, instance);
    };

    QRect normal;
    {
        StartFixture f("history-restart");
        SingleInstance instance(f.context.applicationName, f.lockFolder.path());
        std::unique_ptr<RunningProgram> program = start(f, instance);
        QVERIFY(program);
        MainWindow& window = program->mainWindow;
        QVERIFY(favorites(window).isEmpty());
        // The entry of the keyword clicked in the list, shown.
        const MainWindowControls ui(window);
        QTest::mouseClick(ui.keywordList->viewport(), Qt::LeftButton, {},
                          ui.keywordList->visualRect(ui.keywordListModel->index(3, 0)).center());
        QTest::mouseClick(ui.displayButton, Qt::LeftButton);
        controlNamed<QAction>(window, "toggleFavoriteAction")->trigger();
        QCOMPARE(favorites(window), QStringList{"Zodiac"});
        window.setGeometry(QRect(37, 41, 700, window.height()));
        normal = window.normalGeometry();
        window.close();
        QVERIFY(!window.isVisible());
        closeFarewell();
    }
    {
        StartFixture again("history-restart");
        SingleInstance instance(again.context.applicationName, again.lockFolder.path());
        std::unique_ptr<RunningProgram> program = start(again, instance);
        QVERIFY(program);
        QCOMPARE(favorites(program->mainWindow), QStringList{"Zodiac"});
        QCOMPARE(program->mainWindow.normalGeometry(), normal);
        QVERIFY(!program->mainWindow.isMaximized());
        program->mainWindow.showMaximized();
        QTRY_VERIFY(program->mainWindow.isMaximized());
        program->mainWindow.close();
        closeFarewell();
    }
    StartFixture last("history-restart");
    SingleInstance instance(last.context.applicationName, last.lockFolder.path());
    std::unique_ptr<RunningProgram> program = start(last, instance);
    QVERIFY(program);
    QVERIFY(program->mainWindow.isMaximized());
    QCOMPARE(program->mainWindow.normalGeometry(), normal);
}

void StartUpTest::secondStartEndsAtTheMessage()
{
    StartFixture f("second-start");
    SingleInstance first(f.context.applicationName, f.lockFolder.path());
    QVERIFY(first.claim());

    SingleInstance second(f.context.applicationName, f.lockFolder.path());
    std::unique_ptr<RunningProgram> program = startProgram(f.context, f.dictionaryPath, second);

    QVERIFY(!program);
    QCOMPARE(f.recorded().messageTexts(), QStringList{"Application is already running"});
    const RecordingDesktop::Message& m = f.recorded().messages.first();
    QCOMPARE(m.icon, MessageIcon::Information);
    QCOMPARE(m.buttons, MessageButtons::Ok);
    QVERIFY(m.title.isEmpty());
    QCOMPARE(f.recorded().endRequests, 1);
    QCOMPARE(visibleWindowNames(), QStringList{});
    // Neither the reminder nor anything else touched the settings.
    QVERIFY(!QFile::exists(f.settings()->filePath()));
    QVERIFY(f.recorded().openedAddresses.isEmpty());
    // Nor was the connection checked.
    QCOMPARE(f.recorded().onlineChecks, 0);
}

// A crash on a full disk leaves the data folder's lock empty: the next start takes
// the folder and runs, with no word of another program.
void StartUpTest::lockLeftEmptyKeepsNoOneOut()
{
    StartFixture f("empty-lock");
    QTemporaryDir data;
    QFile lock(data.filePath("empty-lock.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    SingleInstance instance(f.context.applicationName, f.lockFolder.path(), data.path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("left by no running program \\(it is "
                                                          "empty\\): moved aside"));
    std::unique_ptr<RunningProgram> program = startProgram(f.context, f.dictionaryPath, instance);

    QVERIFY(program);
    QVERIFY(!f.recorded().messageTexts().contains("Application is already running"));
    QVERIFY(program->mainWindow.isVisible());
    QCOMPARE(fileBytesOf(lock.fileName()).split('\n').value(0),
             QByteArray::number(QCoreApplication::applicationPid()));
}

void StartUpTest::programEndsOnlyWhenTheFarewellWindowCloses()
{
    StartFixture f("farewell");
    SingleInstance instance(f.context.applicationName, f.lockFolder.path());
    std::unique_ptr<RunningProgram> program = startProgram(f.context, f.dictionaryPath, instance);
    QVERIFY(program);

    // Earlier tests have left requests to leave the event loop (an ended program,
    // a last window closed); they are handled here, while no loop runs.
    QCoreApplication::processEvents();
    QStringList afterMainWindowClosed{"(not seen)"};
    QTimer::singleShot(
        0, [&] { controlNamed<QAction>(program->mainWindow, "exitAction")->trigger(); });
    // Long enough for the event loop to have quit had the main window been the last.
    QTimer::singleShot(300, [&] {
        afterMainWindowClosed = visibleWindowNames();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* farewell = qobject_cast<ReferAFriendWindow*>(w))
                controlNamed<QPushButton>(*farewell, "exitButton")->click();
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    const int status = QApplication::exec();

    QCOMPARE(afterMainWindowClosed, QStringList{"ReferAFriendWindow"});
    QCOMPARE(status, 0);
    QCOMPARE(f.recorded().endRequests, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(visibleWindowNames(), QStringList{});
}

void StartUpTest::exitDuringSaveAllEndsTheRun_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("File, Exit") << false;
    QTest::newRow("main window's close box") << true;
}

// Save All of pages that are slow to come: leaving the main window cancels the run
// at once (nothing half-written stays), and once the farewell window closes the
// program is gone within its time, however long the pages would have taken.
void StartUpTest::exitDuringSaveAllEndsTheRun()
{
    QFETCH(bool, closeBox);
    LoopbackWebServer server;
    std::vector<DictionaryEntry> entries;
    for (const char* key : {"Tarot", "Aura", "Rune", "Zodiac", "Sigil", "Bell"}) {
        const QString path = "/" + QString(key).toLower();
        server.setSilent(path);
        entries.push_back(entry(key, server.address(path)));
    }
    StartFixture f("exitDuringSaveAll");
    f.dictionaryPath = makeDictionary(f.dir, entries, "slow.dll");
    f.context.endpoints.makerSite = server.address("/maker");
    // The saved pages go to a data folder of this test's own.
    QTemporaryDir data;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });

    SingleInstance instance(f.context.applicationName, f.lockFolder.path());
    std::unique_ptr<RunningProgram> program = startProgram(f.context, f.dictionaryPath, instance);
    QVERIFY(program);
    QCoreApplication::processEvents();

    f.recorded().answers.enqueue(MessageAnswer::Yes);
    controlNamed<QAction>(program->mainWindow, "saveAllEntriesAction")->trigger();
    auto* command = program->mainWindow.findChild<SavedEntriesCommand*>();
    QVERIFY(command);
    // The question comes once the saved copies' times are read.
    QVERIFY(waitUntil([&] { return command->saveAllRun() != nullptr; }, 20000));
    QPointer<SaveAllRun> run = command->saveAllRun();
    QVERIFY(waitUntil([&] { return server.requests.size() >= kSaveAllParallelPages; }, 20000));
    QVERIFY(!run->isFinished());

    bool cancelledAtOnce = false;
    QStringList afterExit{"(not seen)"};
    QElapsedTimer ending;
    QTimer::singleShot(0, [&] {
        if (closeBox)
            program->mainWindow.close();
        else
            controlNamed<QAction>(program->mainWindow, "exitAction")->trigger();
        cancelledAtOnce = run && run->isFinished() && run->wasCancelled();
        // Only the farewell window is left, the run's window gone with the main one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        afterExit = visibleWindowNames();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* farewell = qobject_cast<ReferAFriendWindow*>(w))
                QTimer::singleShot(0, farewell, [farewell] {
                    controlNamed<QPushButton>(*farewell, "exitButton")->click();
                });
        ending.start();
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    const int status = QApplication::exec();
    // What main does after its loop: the program's state goes, then the process.
    program.reset();
    const qint64 tookMs = ending.elapsed();

    QVERIFY(cancelledAtOnce);
    QCOMPARE(afterExit, QStringList{"ReferAFriendWindow"});
    QCOMPARE(status, 0);
    QCOMPARE(f.recorded().endRequests, 1);
    QVERIFY2(tookMs < 5000, qPrintable(QString::number(tookMs) + " ms"));
    // Nothing half-written is left behind.
    QCOMPARE(QDir(data.filePath("lexivane/saved/partial")).entryList(QDir::Files), QStringList());
}

// The same in a process of its own, up to its last step: the pages the run asked
// for still unanswered, the process is gone within its time after Exit.
void StartUpTest::exitDuringSaveAllEndsTheProcess_data()
{
    // What every entry page does: "silent" (the server never answers), or the
    // page's own script.
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QByteArray>("script");
    // Save All's time for a page: a short one has slots replace their pages first.
    QTest::addColumn<int>("timeoutMs");
    // How many requests the server sees before Exit.
    QTest::addColumn<int>("requests");
    QTest::newRow("server never answers") << "silent" << QByteArray() << 30000 << 4;
    QTest::newRow("server never answers, pages out of time")
        << "silent" << QByteArray() << 500 << 8;
    QTest::newRow("script runs for ever once loaded")
        << "script" << QByteArray("setTimeout(() => { for (;;) {} }, 0);") << 30000 << 4;
    QTest::newRow("script runs for ever once loaded, pages out of time")
        << "script" << QByteArray("setTimeout(() => { for (;;) {} }, 0);") << 500 << 8;
    QTest::newRow("script runs for ever while loading")
        << "script" << QByteArray("for (;;) {}") << 30000 << 4;
}

void StartUpTest::exitDuringSaveAllEndsTheProcess()
{
    QFETCH(QString, pages);
    QFETCH(QByteArray, script);
    QFETCH(int, timeoutMs);
    QFETCH(int, requests);
    LoopbackWebServer server;
    std::vector<DictionaryEntry> entries;
    for (int i = 0; i < 40; ++i) {
        const QByteArray key = "Entry" + QByteArray::number(i);
        const QString path = "/entry" + QString::number(i);
        if (pages == "silent")
            server.setSilent(path);
        else
            server.setPage(path, "<html><head><title>" + key +
                                     "</title></head><body><p>Entry</p><script>" + script +
                                     "</script></body></html>");
        entries.push_back(entry(QString::fromLatin1(key), server.address(path)));
    }
    QTemporaryDir dir, lockFolder, data, config;
    const QString dictionary = makeDictionary(dir, entries, "slow.dll");
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", data.path());
    env.insert("XDG_CONFIG_HOME", config.path());
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(LEXIVANE_EXIT_PROBE, {dictionary, server.address("/maker"), lockFolder.path(),
                                      QString::number(timeoutMs)});
    QVERIFY(probe.waitForStarted(10000));
    QVERIFY(waitUntil([&] { return probe.canReadLine(); }, 30000));
    QCOMPARE(probe.readLine().trimmed(), "saving");
    // The run's pages are on their way, and stay so.
    QVERIFY(waitUntil([&] { return server.requests.size() >= requests; }, 30000));

    QElapsedTimer ending;
    ending.start();
    probe.write("exit\n");
    const bool ended = waitUntil([&] { return probe.state() == QProcess::NotRunning; }, 5000);
    const qint64 tookMs = ending.elapsed();
    if (!ended) {
        probe.kill();
        probe.waitForFinished(10000);
    }
    QVERIFY2(ended, qPrintable("still running after " + QString::number(tookMs) + " ms"));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(QDir(data.filePath("lexivane/saved/partial")).entryList(QDir::Files), QStringList());
}

void StartUpTest::realSecondStartShowsTheMessage()
{
    // A stand-in first instance holds the program's claim; the real program is
    // then started as a second instance.
    QTemporaryDir runtime, config;
    QProcess first;
    first.start(LEXIVANE_INSTANCE_PROBE, {runtime.path(), "lexivane", "hold"});
    QVERIFY(first.waitForReadyRead(10000));
    QCOMPARE(first.readLine().trimmed(), "claimed");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("QT_LOGGING_RULES", "lexivane.startup.info=true");
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::SeparateChannels);
    second.start(LEXIVANE_PROGRAM, {});
    QVERIFY(second.waitForStarted(10000));

    // The program says what it shows; offscreen, the message box then waits for
    // a user who is not there.
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += second.readAllStandardError()).contains("Application is already running"), 20000);
    QVERIFY2(!said.contains("update reminder"), said.constData());
    QVERIFY2(!said.contains("main window"), said.constData());
    QCOMPARE(second.state(), QProcess::Running);
    QVERIFY(QDir(config.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    second.kill();
    QVERIFY(second.waitForFinished(10000));

    // The first instance is undisturbed and still holds the claim.
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(QFile::exists(runtime.filePath("lexivane.lock")));
    first.write("done\n");
    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitCode(), 0);
}

void StartUpTest::programIconIsDrawnAtSixteenPixels()
{
    // Built into the program and drawn by the SVG plugin, which must be installed.
    const QImage icon = programIcon().pixmap(16, 16).toImage();
    QCOMPARE(icon.size(), QSize(16, 16));
    // The background square is opaque in the middle, the corners are rounded off.
    QCOMPARE(icon.pixelColor(8, 8).alpha(), 255);
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
}

// The menus of the menu bar, by object name; the menu bar is a menu of its own.
const QStringList kMenus{"fileMenu", "viewMenu", "historyMenu", "favoritesMenu", "helpMenu"};

void StartUpTest::menusHoldTheirItemsInOrder_data()
{
    QTest::addColumn<QString>("menu");      // empty: the menu bar's own items
    QTest::addColumn<QStringList>("items"); // "-" for a separator
    QTest::newRow("file") << u"fileMenu"_qs
                          << QStringList{"&Update", "Save All Entries for &Offline Reading...", "-",
                                         "E&xit"};
    QTest::newRow("view") << u"viewMenu"_qs
                          << QStringList{"Filter as You &Type",
                                         "Show Entry on &Selection",
                                         "&Enter Shows the Entry",
                                         "&Pages Fill the Window",
                                         "Keep &History",
                                         "Read Sa&ved Copies First",
                                         "&Match Without Accents",
                                         "&Reader View",
                                         "-",
                                         "Zoom &In",
                                         "Zoom &Out",
                                         "A&ctual Size",
                                         "-",
                                         "&Find in Page...",
                                         "Search Inside Saved E&ntries"};
    QTest::newRow("help") << u"helpMenu"_qs << QStringList{"&Online Help",
                                                           "&Visit Us Online",
                                                           "-",
                                                           "Check for Software &Update",
                                                           "-",
                                                           "&About Software"};
    QTest::newRow("menu bar") << QString() << QStringList{"&File",      "&View", "His&tory",
                                                          "F&avorites", "&Help", "&Donate"};
}

// Each feature places its own items; together they keep the menus' order.
void StartUpTest::menusHoldTheirItemsInOrder()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);

    StartFixture f(u"menu-order-"_qs + (menu.isEmpty() ? u"bar"_qs : menu));
    SingleInstance instance(f.context.applicationName, f.lockFolder.path());
    std::unique_ptr<RunningProgram> program = startProgram(f.context, f.dictionaryPath, instance);
    QVERIFY(program);
    const QList<QAction*> actions =
        menu.isEmpty() ? program->mainWindow.menuBar()->actions()
                       : controlNamed<QMenu>(program->mainWindow, qPrintable(menu))->actions();
    QStringList shown;
    for (const QAction* a : actions) {
        if (a->isVisible())
            shown.append(a->isSeparator() ? u"-"_qs : a->text());
    }
    QCOMPARE(shown, items);
}

void StartUpTest::eachMenuGivesEveryItemItsOwnAccessKey_data()
{
    QTest::addColumn<QString>("menu"); // empty: the menu bar
    QTest::newRow("menu bar") << QString();
    for (const QString& menu : kMenus)
        QTest::newRow(qPrintable(menu)) << menu;
}

void StartUpTest::eachMenuGivesEveryItemItsOwnAccessKey()
{
    QFETCH(QString, menu);

    StartFixture f(u"access-keys-"_qs + (menu.isEmpty() ? u"bar"_qs : menu));
    SingleInstance instance(f.context.applicationName, f.lockFolder.path());
    std::unique_ptr<RunningProgram> program = startProgram(f.context, f.dictionaryPath, instance);
    QVERIFY(program);
    // An item of the Favorites and History lists, whose "&" is a letter, not a key.
    program->history.toggleFavorite("Sun & Moon", "http://example.invalid/sun");
    program->history.record("Sun & Moon", "http://example.invalid/sun", true);

    QMenuBar* bar = program->mainWindow.menuBar();
    QList<QAction*> items = bar->actions();
    if (menu.isEmpty()) {
        QStringList menus;
        for (QAction* a : items) {
            if (a->menu())
                menus.append(a->menu()->objectName());
        }
        // Every menu of the bar has its row here.
        QCOMPARE(menus, kMenus);
    } else {
        items = controlNamed<QMenu>(program->mainWindow, qPrintable(menu))->actions();
    }

    QHash<QKeySequence, QString> owners;
    QStringList shared;
    for (QAction* a : items) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        if (key.isEmpty())
            continue;
        if (owners.contains(key))
            shared.append(owners.value(key) + u" and "_qs + a->text());
        else
            owners.insert(key, a->text());
    }
    QVERIFY2(owners.size() >= 2, qPrintable(QStringList(owners.values()).join(u", ")));
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(u"; ")));
}

LEXIVANE_WEBENGINE_TEST_MAIN(StartUpTest)
#include "tst_startup.moc"
