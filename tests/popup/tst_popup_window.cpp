// The look-up popup on real windows: a program started in this process, with its
// entries on a loopback server; a second start of the real program hands its term
// over to it.
#include "app/LookupRequestClient.h"
#include "app/StartUpSequence.h"
#include "browser/BrowserFixture.h"
#include "browser/WebEngineTestMain.h"
#include "core/platform/SingleInstance.h"
#include "features/lookup/DisplayCommand.h"
#include "support/Fixtures.h"
#include "support/HeldWorker.h"
#include "support/SavedCopyWait.h"
#include "support/SavedPageFiles.h"
#include "ui/browser/SavedCopyBar.h"
#include "ui/popup/PopupWindow.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

const QString kAskForTerm = "Type or select a term to look up";
const QString kDash = QString::fromUtf8(" \u2013 Lexivane");

// The page of Velmorath's saved copy, holding this.
QByteArray savedVelmorath(const QByteArray& body = "<p>Velmorath, as saved</p>")
{
    return "<html><head><title>Saved Velmorath</title></head><body>" + body + "</body></html>";
}

// A program of this process, under the real program's name and in a runtime
// folder of its own, over entries on the loopback server.
struct Program
{
    QTemporaryDir runtime, dictionaryFolder;
    RecordingDesktop desktop;
    LoopbackWebServer server;
    AppContext context{.desktop = desktop, .applicationName = QStringLiteral("lexivane")};
    QString dictionaryPath;
    SingleInstance instance{context.applicationName, runtime.path()};
    std::unique_ptr<RunningProgram> program;

    Program()
    {
        desktop.online = true;
        context.endpoints.makerSite = server.address("/maker");
        context.endpoints.helpSite = server.address("/help");
        context.endpoints.searchEngine = server.base();
        dictionaryPath =
            makeDictionary(dictionaryFolder, {entry("Velmorath", server.address("/velmorath")),
                                              entry("Velmorath Rite", server.address("/rite")),
                                              entry("Orvane", server.address("/orvane")),
                                              entry("Aura", server.address("/aura")),
                                              entry("Halo", server.address("/aura")),
                                              // Nothing listens there: every load fails.
                                              entry("Lost", "http://127.0.0.1:1/lost")});
        server.setPage("/velmorath", "<html><head><title>Velmorath page</title></head>"
                                     "<body><p>Velmorath, the live entry</p></body></html>");
    }
    bool start(const QString& term = {}, bool popup = false)
    {
        program = startProgram(context, dictionaryPath, instance, term, popup);
        return program != nullptr;
    }
    PopupWindow* popup() const { return program->popup->window(); }
    template <typename T> T& control(const char* name) const
    {
        auto* found = popup()->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the popup has no %s", name);
        return *found;
    }
    QWebEngineView& pane() const { return control<QWebEngineView>("popupPane"); }
    QWebEngineView& homePane() const { return paneOf(program->browsers.home()); }
    QString heading() const { return control<QLabel>("keywordLabel").text(); }
    QStringList historyKeywords() const
    {
        QStringList keywords;
        for (const auto& record : program->history.history())
            keywords.append(record.keyword);
        return keywords;
    }
    // The popup shows the page of the loopback server with this title.
    bool showsWebPage(const QString& title) const
    {
        return popup() && popup()->isVisible() && pane().title() == title &&
               !pane().page()->isLoading();
    }
    // One of the program's own pages, holding this text, is in the popup's pane.
    bool showsOwnPageWith(const QString& text) const
    {
        return popup() && pane().url().scheme() == u"lexivane" && !pane().page()->isLoading() &&
               paneText(pane()).contains(text);
    }
    // Puts a saved copy of the address in place, as a load would have.
    void plantCopy(const QString& address, const QByteArray& html = savedVelmorath())
    {
        SavedPages& saved = program->savedPages;
        QSignalSpy stored(&saved, &SavedPages::stored);
        QFile file(saved.temporaryPathFor(address));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray text = mhtmlOfHtml(address, "Saved Velmorath", html);
        QVERIFY(file.write(text) == text.size());
        file.close();
        saved.storeSavedFile(file.fileName(), address, {"Velmorath"});
        QTRY_COMPARE(stored.size(), 1);
    }
    // The home pane shows the loaded page with this title.
    bool homeShows(const QString& title) const
    {
        return homePane().title() == title && !homePane().page()->isLoading();
    }
    // The keyword the window's entry on screen names; empty on a page that is no entry.
    QString keywordOnScreen(bool popupWindow) const
    {
        EntryOnScreen& shown = popupWindow ? program->popup->shown() : program->entryOnScreen;
        const auto entry = shown.entry();
        return entry ? entry->keyword : QString();
    }
    // The star of the window: whether it is offered for the page on screen.
    bool starOffered(bool popupWindow) const
    {
        if (popupWindow)
            return control<QToolButton>("favoriteButton").isEnabled();
        auto* toggle = program->mainWindow.findChild<QAction*>("toggleFavoriteAction");
        if (!toggle)
            qFatal("the main window has no favorite toggle");
        return toggle->isEnabled();
    }
    void toggleStar(bool popupWindow) const
    {
        if (popupWindow)
            QTest::keyClick(popup(), Qt::Key_D, Qt::ControlModifier);
        else
            program->mainWindow.findChild<QAction*>("toggleFavoriteAction")->trigger();
    }
    void goBack(bool popupWindow) const
    {
        if (popupWindow)
            QTest::keyClick(popup(), Qt::Key_Left, Qt::AltModifier);
        else
            program->browsers.home().runPaneCommand(PaneCommand::Back);
    }
};

} // namespace

class PopupWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void secondStartHandsItsTermToThePopup();
    void requestOfARunningProgramShowsThePopupOnly();
    void coldStartShowsOnlyThePopup();
    void openInLexivaneStartsTheMainWindow();
    void escapeCloses_data();
    void escapeCloses();
    void escapeEndsAProgramOfThePopupAlone();
    void pinKeepsItOpenWhenTheFocusGoes();
    void nearMissListsTheKeyword();
    void emptyTermAsksForOne();
    void savedCopyShowsAtOnceWithTheServerDown();
    void liveEntryTakesOverFromItsSavedCopy();
    void favoriteAndSizeAreKept();
    void ownPageLinkLeadsToItsEntry();
    void backAfterASavedCopy_data();
    void backAfterASavedCopy();
    void linkLeadsToItsEntry_data();
    void linkLeadsToItsEntry();
    void backAndForwardInThePopup();
    void copyBeingReadKeepsItsPlace_data();
    void copyBeingReadKeepsItsPlace();
    void popupEntrySavedForOfflineReading();
    void openInLexivaneHandsOverTheLinkedEntry();
    void sizeHoldsWhateverItShows();
    void neverLargerThanTheScreenTakes();
    void closingUnpins();
    void headerControlsByKeyboard();
    void focusComesBackAfterAMainWindowDialog_data();
    void focusComesBackAfterAMainWindowDialog();
    void openInLexivaneForAMissingTermAsksNothing();
    void otherFormOfAKeyword();
    void lateCopyOfAnEntryLeftIsNotShown_data();
    void lateCopyOfAnEntryLeftIsNotShown();

private:
    QTemporaryDir configFolder_, dataFolder_;
};

void PopupWindowTest::initTestCase()
{
    QVERIFY(configFolder_.isValid() && dataFolder_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder_.path());
    // The saved copies go to this test's own data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolder_.path()));
}

void PopupWindowTest::init()
{
    // Every test starts from the settings a new user has, and without saved copies.
    QFile::remove(configFolder_.filePath("lexivane.ini"));
    QDir(dataFolder_.filePath("lexivane")).removeRecursively();
}

void PopupWindowTest::secondStartHandsItsTermToThePopup()
{
    Program first;
    QVERIFY(first.start());
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", first.runtime.path());
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(LEXIVANE_PROGRAM, {"--popup", "--", "Velmorath"});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QTRY_VERIFY(first.popup() && first.popup()->isVisible());
    QCOMPARE(first.popup()->windowTitle(), "Velmorath" + kDash);
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    QVERIFY(paneText(first.pane()).contains("Velmorath, the live entry"));
    // Recorded as any entry read; the main window is left as it was.
    QCOMPARE(first.historyKeywords(), QStringList{"Velmorath"});
    QVERIFY(first.program->mainWindow.searchText().isEmpty());
    QVERIFY(first.desktop.messages.isEmpty());
}

void PopupWindowTest::requestOfARunningProgramShowsThePopupOnly()
{
    Program first;
    QVERIFY(first.start());
    // Another window has the focus, as when the user reads elsewhere.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);

    QCOMPARE(sendLookupRequest(first.instance.handOverSocketPath(), "Orvane", 5000,
                               LookupRequestKind::Popup),
             HandOverResult::Delivered);
    QTRY_VERIFY(first.popup() && first.popup()->isVisible());
    QCOMPARE(first.heading(), "Orvane");
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    QVERIFY(first.program->mainWindow.searchText().isEmpty());

    // One popup at a time: the next term reuses it, in its place.
    const QPoint place = first.popup()->pos();
    QCOMPARE(sendLookupRequest(first.instance.handOverSocketPath(), "Aura", 5000,
                               LookupRequestKind::Popup),
             HandOverResult::Delivered);
    QTRY_COMPARE(first.heading(), "Aura");
    QCOMPARE(first.popup()->pos(), place);
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget* w) { return qobject_cast<PopupWindow*>(w) != nullptr; }),
             1);
    QCOMPARE(first.historyKeywords(), (QStringList{"Aura", "Orvane"}));
}

void PopupWindowTest::coldStartShowsOnlyThePopup()
{
    Program cold;
    QVERIFY(cold.start("Orvane", true));
    QVERIFY(cold.popup() && cold.popup()->isVisible());
    QCOMPARE(cold.heading(), "Orvane");
    QVERIFY(!cold.program->mainWindow.isVisible());
    // No question before the popup.
    QVERIFY(cold.desktop.messages.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(cold.showsWebPage("Page /orvane"), kWebTimeoutMs);

    // Closing the popup of a program that never showed its main window ends it.
    QCOMPARE(cold.desktop.endRequests, 0);
    cold.popup()->close();
    QCOMPARE(cold.desktop.endRequests, 1);
}

void PopupWindowTest::openInLexivaneStartsTheMainWindow()
{
    Program cold;
    QVERIFY(cold.start("velmorath", true));
    QTRY_VERIFY_WITH_TIMEOUT(cold.showsWebPage("Velmorath page"), kWebTimeoutMs);

    cold.control<QPushButton>("openInMainButton").click();
    QTRY_VERIFY(cold.program->mainWindow.isVisible());
    const MainWindowControls ui(cold.program->mainWindow);
    QCOMPARE(ui.searchBox->text(), "Velmorath");
    QVERIFY(!cold.popup()->isVisible());
    // The main window is up now: the program goes on without the popup.
    QCOMPARE(cold.desktop.endRequests, 0);
    // The main window's own start, which the popup had left, came with it.
    QVERIFY(cold.program->browsers.home().isVisible());
}

void PopupWindowTest::escapeCloses_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::newRow("unpinned") << false;
    QTest::newRow("pinned") << true;
}

void PopupWindowTest::escapeCloses()
{
    QFETCH(bool, pinned);
    Program first;
    QVERIFY(first.start());
    first.program->popup->lookUp("Aura");
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    if (pinned)
        first.control<QToolButton>("pinButton").click();
    QTest::keyClick(first.popup(), Qt::Key_Escape);
    QTRY_VERIFY(!first.popup()->isVisible());
    // The main window was shown: the program goes on.
    QCOMPARE(first.desktop.endRequests, 0);
}

// Escape closes the popup as its frame does, not just hides it: a program that
// showed only the popup ends with it.
void PopupWindowTest::escapeEndsAProgramOfThePopupAlone()
{
    Program cold;
    QVERIFY(cold.start("Orvane", true));
    QTRY_COMPARE(QApplication::activeWindow(), cold.popup());
    QSignalSpy closed(cold.popup(), &PopupWindow::closed);
    QTest::keyClick(cold.popup(), Qt::Key_Escape);
    QCOMPARE(closed.size(), 1);
    QVERIFY(!cold.popup()->isVisible());
    QCOMPARE(cold.desktop.endRequests, 1);
}

void PopupWindowTest::pinKeepsItOpenWhenTheFocusGoes()
{
    Program first;
    QVERIFY(first.start());
    first.program->popup->lookUp("Aura");
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    QWidget elsewhere;
    elsewhere.show();

    first.control<QToolButton>("pinButton").click();
    elsewhere.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);
    QTest::qWait(100);
    QVERIFY(first.popup()->isVisible());

    first.popup()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    first.control<QToolButton>("pinButton").click();
    elsewhere.activateWindow();
    QTRY_VERIFY(!first.popup()->isVisible());
}

void PopupWindowTest::nearMissListsTheKeyword()
{
    Program first;
    QVERIFY(first.start());
    first.program->popup->lookUp("Velmorat");
    QCOMPARE(first.heading(), "Velmorat");
    QTRY_VERIFY_WITH_TIMEOUT(first.showsOwnPageWith("Velmorath"), kWebTimeoutMs);
    // No entry was shown, so none is recorded, and no message box came.
    QVERIFY(first.historyKeywords().isEmpty());
    QVERIFY(first.desktop.messages.isEmpty());

    QVERIFY(!first.control<QToolButton>("favoriteButton").isEnabled());

    // The keyword's link shows its entry in the popup.
    followLink(first.pane(), "Velmorath");
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    QCOMPARE(first.popup()->windowTitle(), "Velmorath" + kDash);
    QVERIFY(first.control<QToolButton>("favoriteButton").isEnabled());
    QCOMPARE(first.historyKeywords(), QStringList{"Velmorath"});
    QVERIFY(first.program->mainWindow.searchText().isEmpty());

    // Back and Forward move among the popup's own pages, recording nothing.
    QTest::keyClick(first.popup(), Qt::Key_Left, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(first.showsOwnPageWith("Velmorath"), kWebTimeoutMs);
    QCOMPARE(first.heading(), "Velmorat");
    QTest::keyClick(first.popup(), Qt::Key_Right, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    QCOMPARE(first.historyKeywords(), QStringList{"Velmorath"});
}

void PopupWindowTest::emptyTermAsksForOne()
{
    Program cold;
    QVERIFY(cold.start("", true));
    QVERIFY(cold.popup()->isVisible());
    QCOMPARE(cold.heading(), kAskForTerm);
    QCOMPARE(cold.popup()->windowTitle(), "Lexivane");
    QTRY_VERIFY_WITH_TIMEOUT(cold.showsOwnPageWith(kAskForTerm), kWebTimeoutMs);
    QVERIFY(!cold.control<QToolButton>("favoriteButton").isEnabled());
    QVERIFY(cold.desktop.messages.isEmpty());
}

void PopupWindowTest::savedCopyShowsAtOnceWithTheServerDown()
{
    Program first;
    QVERIFY(first.start());
    const QString address = first.server.address("/velmorath");
    first.plantCopy(address);
    first.server.stop();

    first.program->popup->lookUp("Velmorath");
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Saved Velmorath"), kWebTimeoutMs);
    QVERIFY(paneText(first.pane()).contains("Velmorath, as saved"));
    const auto& bar = first.control<SavedCopyBar>("savedCopyBar");
    QVERIFY(bar.isVisible());
    QVERIFY2(bar.text().startsWith("Saved copy from "), qPrintable(bar.text()));
    // The live page behind it fails: the copy stays, and the note says so.
    QTRY_VERIFY_WITH_TIMEOUT(bar.text().contains("This page could not be loaded now"),
                             kWebTimeoutMs);
    QVERIFY(first.showsWebPage("Saved Velmorath"));
    QCOMPARE(first.historyKeywords(), QStringList{"Velmorath"});
}

void PopupWindowTest::liveEntryTakesOverFromItsSavedCopy()
{
    Program first;
    QVERIFY(first.start());
    const QString address = first.server.address("/velmorath");
    first.plantCopy(address);
    first.program->popup->lookUp("Velmorath");
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    QVERIFY(!first.control<SavedCopyBar>("savedCopyBar").isVisible());
    QVERIFY(paneText(first.pane()).contains("Velmorath, the live entry"));
}

void PopupWindowTest::favoriteAndSizeAreKept()
{
    Program first;
    QVERIFY(first.start());
    first.program->popup->lookUp("Aura");
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    QCOMPARE(first.popup()->size(), QSize(480, 360));

    QTest::keyClick(first.popup(), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(first.program->history.isFavorite("Aura"));
    QVERIFY(first.control<QToolButton>("favoriteButton").isChecked());
    first.control<QToolButton>("favoriteButton").click();
    QVERIFY(!first.program->history.isFavorite("Aura"));
    QVERIFY(!first.control<QToolButton>("favoriteButton").isChecked());

    // Zoom is the panes' one zoom, kept for the main window too.
    QTest::keyClick(first.popup(), Qt::Key_Equal, Qt::ControlModifier);
    QVERIFY(first.program->settings->zoomFactor() > 1.0);
    QCOMPARE(first.pane().zoomFactor(), first.program->settings->zoomFactor());

    first.popup()->resize(600, 420);
    first.popup()->close();
    QCOMPARE(first.program->settings->popupSize(), QSize(600, 420));
    first.program->popup->lookUp("Orvane");
    QCOMPARE(first.popup()->size(), QSize(600, 420));
    // What was kept is read again at the next start.
    QCOMPARE(Settings("lexivane").popupSize(), QSize(600, 420));
}

// A page holding one link, named "Go".
static QByteArray pageWithLink(const QString& title, const QString& to)
{
    return "<html><head><title>" + title.toUtf8() + "</title></head><body><p>" + title.toUtf8() +
           "</p><p><a href=\"" + to.toUtf8() + "\">Go</a></p></body></html>";
}

void PopupWindowTest::linkLeadsToItsEntry_data()
{
    QTest::addColumn<bool>("inPopup");
    // Where the link is: the entry's live page, or its saved copy.
    QTest::addColumn<bool>("fromCopy");
    QTest::addColumn<QString>("link");
    // The title of the page the link leads to, and the keyword named on screen
    // then; empty for a web page.
    QTest::addColumn<QString>("reached");
    QTest::addColumn<QString>("keyword");

    for (const bool inPopup : {true, false})
        for (const bool fromCopy : {false, true}) {
            const QByteArray where = QByteArray(inPopup ? "popup" : "home pane") +
                                     (fromCopy ? ", saved copy" : ", live page");
            QTest::newRow(QByteArray(where + ": to another entry").constData())
                << inPopup << fromCopy << "/orvane"
                << "Page /orvane"
                << "Orvane";
            // Aura and Halo share the page; a lookup of the address finds Aura.
            QTest::newRow(QByteArray(where + ": to a keyword sharing its page").constData())
                << inPopup << fromCopy << "/aura#origins"
                << "Page /aura"
                << "Aura";
            QTest::newRow(QByteArray(where + ": to a web page").constData())
                << inPopup << fromCopy << "/elsewhere"
                << "Page /elsewhere"
                << "";
        }
}

void PopupWindowTest::linkLeadsToItsEntry()
{
    QFETCH(bool, inPopup);
    QFETCH(bool, fromCopy);
    QFETCH(QString, link);
    QFETCH(QString, reached);
    QFETCH(QString, keyword);

    Program first;
    QVERIFY(first.start());
    const QString address = first.server.address("/velmorath");
    const QString to = first.server.address(link);
    QString startTitle = "Velmorath page";
    if (fromCopy) {
        startTitle = "Saved Velmorath";
        first.plantCopy(address, pageWithLink(startTitle, to));
        // The live page never comes: the copy stays on screen.
        first.server.setSilent("/velmorath");
    } else {
        first.server.setPage("/velmorath", pageWithLink(startTitle, to));
    }
    QTRY_VERIFY_WITH_TIMEOUT(first.homeShows("Page /maker"), kWebTimeoutMs);
    if (inPopup)
        first.program->popup->lookUp("Velmorath");
    else if (fromCopy)
        first.program->browsers.showSavedCopy(address);
    else
        first.program->lookups->display.showChosenKeyword("Velmorath");
    QWebEngineView& pane = inPopup ? first.pane() : first.homePane();
    QTRY_VERIFY_WITH_TIMEOUT(pane.title() == startTitle && !pane.page()->isLoading(),
                             kWebTimeoutMs);
    QCOMPARE(first.keywordOnScreen(inPopup), "Velmorath");
    QCOMPARE(first.historyKeywords(), QStringList{"Velmorath"});

    followLink(pane, "Go", QWebEngineScript::ApplicationWorld);
    QTRY_VERIFY_WITH_TIMEOUT(pane.title() == reached && !pane.page()->isLoading(), kWebTimeoutMs);
    QCOMPARE(first.keywordOnScreen(inPopup), keyword);
    QCOMPARE(first.starOffered(inPopup), !keyword.isEmpty());
    if (inPopup) {
        const QString name = keyword.isEmpty() ? to : keyword;
        QCOMPARE(first.heading(), name);
        QCOMPARE(first.popup()->windowTitle(), name + kDash);
        QVERIFY(!first.control<SavedCopyBar>("savedCopyBar").isVisible());
    }
    // The entry reached is read, once; a web page is no entry.
    QStringList read{"Velmorath"};
    if (!keyword.isEmpty())
        read.prepend(keyword);
    QCOMPARE(first.historyKeywords(), read);
    QSignalSpy recorded(&first.program->history, &HistoryAndFavorites::historyChanged);
    // The star keeps the entry on screen, and nothing on a web page.
    first.toggleStar(inPopup);
    QCOMPARE(first.program->history.favorites().size(), keyword.isEmpty() ? 0 : 1);
    if (!keyword.isEmpty())
        QVERIFY(first.program->history.isFavorite(keyword));

    // One press of Back shows the page the link was on, as it was, recording nothing.
    first.goBack(inPopup);
    QTRY_VERIFY_WITH_TIMEOUT(pane.title() == startTitle && !pane.page()->isLoading(),
                             kWebTimeoutMs);
    QCOMPARE(first.keywordOnScreen(inPopup), "Velmorath");
    QCOMPARE(recorded.size(), 0);
    if (inPopup) {
        QCOMPARE(first.heading(), "Velmorath");
        QCOMPARE(first.control<SavedCopyBar>("savedCopyBar").isVisible(), fromCopy);
        QVERIFY(!first.program->popup->shown().canGoBack());
    }
}

void PopupWindowTest::ownPageLinkLeadsToItsEntry()
{
    Program first;
    QVERIFY(first.start());
    // A copy kept under a keyword the page no longer goes by: the dictionary
    // names its page's entry.
    first.plantCopy(first.server.address("/aura"),
                    "<html><head><title>Saved Aura</title></head><body><p>Aura</p></body></html>");
    QTRY_VERIFY_WITH_TIMEOUT(first.homeShows("Page /maker"), kWebTimeoutMs);
    auto* listSaved =
        first.program->mainWindow.findChild<QAction*>("searchInsideSavedEntriesAction");
    QVERIFY(listSaved);
    listSaved->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(first.homePane(), "Saved entries"), kWebTimeoutMs);
    QVERIFY(!first.starOffered(false));

    followLink(first.homePane(), "Velmorath");
    QTRY_VERIFY_WITH_TIMEOUT(first.homeShows("Saved Aura"), kWebTimeoutMs);
    QCOMPARE(first.keywordOnScreen(false), "Aura");
    QVERIFY(first.starOffered(false));
    QCOMPARE(first.historyKeywords(), QStringList{"Aura"});
    first.goBack(false);
    QTRY_VERIFY_WITH_TIMEOUT(showsLocalPage(first.homePane(), "Saved entries"), kWebTimeoutMs);
    QCOMPARE(first.keywordOnScreen(false), "");
    QCOMPARE(first.historyKeywords(), QStringList{"Aura"});
}

void PopupWindowTest::backAfterASavedCopy_data()
{
    QTest::addColumn<bool>("inPopup");
    // The entry shown from its saved copy: standing in for a failed load, or
    // first with the live page behind it (which takes its place in the popup).
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("note");

    const QString failed = "This page could not be loaded now";
    QTest::newRow("popup, stand-in") << true << "Lost"
                                     << "http://127.0.0.1:1/lost"
                                     << "Saved Velmorath" << failed;
    QTest::newRow("popup, copy first then live") << true << "Velmorath"
                                                 << "/velmorath"
                                                 << "Velmorath page"
                                                 << "";
    QTest::newRow("home pane, stand-in") << false << "Lost"
                                         << "http://127.0.0.1:1/lost"
                                         << "Saved Velmorath" << failed;
    QTest::newRow("home pane, copy first") << false << "Velmorath"
                                           << "/velmorath"
                                           << "Saved Velmorath"
                                           << "Saved copy from";
}

void PopupWindowTest::backAfterASavedCopy()
{
    QFETCH(bool, inPopup);
    QFETCH(QString, term);
    QFETCH(QString, address);
    QFETCH(QString, shownTitle);
    QFETCH(QString, note);

    Program first;
    QVERIFY(first.start());
    if (address.startsWith(u'/'))
        address = first.server.address(address);
    first.plantCopy(address);
    QTRY_VERIFY_WITH_TIMEOUT(first.homeShows("Page /maker"), kWebTimeoutMs);
    if (!inPopup && term == "Velmorath")
        first.program->settings->setChoice(Settings::Value::ReadSavedCopiesFirst, true);
    const auto show = [&](const QString& keyword) {
        if (inPopup)
            first.program->popup->lookUp(keyword);
        else
            first.program->lookups->display.showChosenKeyword(keyword);
    };
    // The popup's pane is there from the first term on.
    const auto showsPage = [&](const QString& title) {
        QWebEngineView& pane = inPopup ? first.pane() : first.homePane();
        return pane.title() == title && !pane.page()->isLoading();
    };
    const auto noteText = [&] {
        auto* bar = (inPopup ? static_cast<QWidget*>(first.popup())
                             : static_cast<QWidget*>(&first.program->browsers.home()))
                        ->findChild<SavedCopyBar*>("savedCopyBar");
        return bar && bar->isVisible() ? bar->text() : QString();
    };
    show("Orvane");
    QTRY_VERIFY_WITH_TIMEOUT(showsPage("Page /orvane"), kWebTimeoutMs);
    show(term);
    QTRY_VERIFY_WITH_TIMEOUT(showsPage(shownTitle) && noteText().contains(note), kWebTimeoutMs);
    if (note.isEmpty())
        QVERIFY(noteText().isEmpty());
    const QString shownNote = noteText();
    QCOMPARE(first.keywordOnScreen(inPopup), term);

    // One press leads to the page before, without a note.
    first.goBack(inPopup);
    QTRY_VERIFY_WITH_TIMEOUT(showsPage("Page /orvane"), kWebTimeoutMs);
    QCOMPARE(first.keywordOnScreen(inPopup), "Orvane");
    QVERIFY(noteText().isEmpty());
    // Forward shows the entry again as it was shown, its note with it.
    if (inPopup)
        QTest::keyClick(first.popup(), Qt::Key_Right, Qt::AltModifier);
    else
        first.program->browsers.home().runPaneCommand(PaneCommand::Forward);
    QTRY_VERIFY_WITH_TIMEOUT(showsPage(shownTitle) && noteText() == shownNote, kWebTimeoutMs);
    QCOMPARE(first.keywordOnScreen(inPopup), term);
    EntryOnScreen& shown = inPopup ? first.program->popup->shown() : first.program->entryOnScreen;
    QVERIFY(!shown.canGoForward());
}

void PopupWindowTest::backAndForwardInThePopup()
{
    Program first;
    QVERIFY(first.start());
    PopupCommand& popup = *first.program->popup;
    popup.lookUp("Velmorath");
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    popup.lookUp("Orvane");
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Page /orvane"), kWebTimeoutMs);
    QCOMPARE(first.historyKeywords(), QStringList({"Orvane", "Velmorath"}));
    QSignalSpy recorded(&first.program->history, &HistoryAndFavorites::historyChanged);

    // Back and Forward show the pages again and record nothing.
    QTest::keyClick(first.popup(), Qt::Key_Left, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    QCOMPARE(first.heading(), "Velmorath");
    QTest::keyClick(first.popup(), Qt::Key_Right, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Page /orvane"), kWebTimeoutMs);
    QCOMPARE(first.heading(), "Orvane");
    QCOMPARE(recorded.size(), 0);

    // A new term after Back drops the pages ahead: Back then leads to the page
    // before it, and Forward nowhere.
    QTest::keyClick(first.popup(), Qt::Key_Left, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    popup.lookUp("Aura");
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Page /aura"), kWebTimeoutMs);
    QVERIFY(!popup.shown().canGoForward());
    QTest::keyClick(first.popup(), Qt::Key_Left, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    QCOMPARE(first.heading(), "Velmorath");
    QTest::keyClick(first.popup(), Qt::Key_Right, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Page /aura"), kWebTimeoutMs);
    QCOMPARE(first.heading(), "Aura");
    QCOMPARE(first.historyKeywords(), QStringList({"Aura", "Orvane", "Velmorath"}));
    QCOMPARE(recorded.size(), 1);
}

void PopupWindowTest::copyBeingReadKeepsItsPlace_data()
{
    QTest::addColumn<QString>("reading");
    QTest::newRow("untouched") << "";
    QTest::newRow("scrolled") << "scroll";
    QTest::newRow("typed in") << "key";
    QTest::newRow("selected") << "select";
}

void PopupWindowTest::copyBeingReadKeepsItsPlace()
{
    QFETCH(QString, reading);

    Program first;
    QVERIFY(first.start());
    const QString address = first.server.address("/velmorath");
    // A copy long enough to scroll in.
    first.plantCopy(address,
                    savedVelmorath(QByteArray("<p>Velmorath, as saved</p>").repeated(200)));
    first.server.hold("/velmorath");
    first.program->popup->lookUp("Velmorath");
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Saved Velmorath"), kWebTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(first.server.waiting("/velmorath"), 1, kWebTimeoutMs);
    waitUntilDrawn(first.pane(), QWebEngineScript::ApplicationWorld);
    QWidget* target = first.pane().focusProxy() ? first.pane().focusProxy() : &first.pane();
    if (reading == "scroll") {
        const QPoint middle = first.pane().rect().center();
        QWheelEvent wheel(middle, first.pane().mapToGlobal(middle), {}, QPoint(0, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &wheel);
        QTRY_VERIFY_WITH_TIMEOUT(first.pane().page()->scrollPosition().y() > 0, kWebTimeoutMs);
    } else if (reading == "key") {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_End);
    } else if (reading == "select") {
        // The first paragraph marked, as a reader marks what they copy.
        runScript(first.pane(), "getSelection().selectAllChildren(document.querySelector('p'))",
                  QWebEngineScript::ApplicationWorld);
        QTRY_VERIFY_WITH_TIMEOUT(first.pane().hasSelection(), kWebTimeoutMs);
    }
    const auto& bar = first.control<SavedCopyBar>("savedCopyBar");
    first.server.release("/velmorath");
    if (reading.isEmpty()) {
        // Nobody reads it: the live page takes its place.
        QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
        QVERIFY(!bar.isVisible());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(bar.text().contains("The live page is ready"), kWebTimeoutMs);
    QVERIFY(first.showsWebPage("Saved Velmorath"));
    auto& button = first.control<QPushButton>("savedCopyButton");
    QCOMPARE(button.text(), "Show the Live Page");
    button.click();
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    QVERIFY(!bar.isVisible());
    // Still one page of the trail, read once.
    QVERIFY(!first.program->popup->shown().canGoBack());
    QCOMPARE(first.historyKeywords(), QStringList{"Velmorath"});
    QCOMPARE(first.program->popup->shown().page()->kind, ShownPage::Kind::LiveEntry);
}

void PopupWindowTest::popupEntrySavedForOfflineReading()
{
    Program first;
    QVERIFY(first.start());
    SavedPages& saved = first.program->savedPages;
    QSignalSpy stored(&saved, &SavedPages::stored);
    first.program->popup->lookUp("Velmorath");
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(savedCopyOf(saved, first.server.address("/velmorath")).has_value(),
                             kWebTimeoutMs);
    const auto copy = savedCopyOf(saved, first.server.address("/velmorath"));
    QCOMPARE(copy->keywords, QStringList{"Velmorath"});

    // The next look-up shows that copy first, and its live page takes over.
    first.popup()->close();
    first.server.stop();
    first.program->popup->lookUp("Velmorath");
    QTRY_VERIFY_WITH_TIMEOUT(
        first.showsWebPage("Velmorath page") && first.pane().url().isLocalFile(), kWebTimeoutMs);
    QVERIFY(paneText(first.pane()).contains("Velmorath, the live entry"));
}

void PopupWindowTest::openInLexivaneHandsOverTheLinkedEntry()
{
    Program cold;
    cold.server.setPage("/velmorath", pageWithLink("Velmorath page", cold.server.address("/aura")));
    QVERIFY(cold.start("velmorath", true));
    QTRY_VERIFY_WITH_TIMEOUT(cold.showsWebPage("Velmorath page"), kWebTimeoutMs);
    followLink(cold.pane(), "Go");
    QTRY_VERIFY_WITH_TIMEOUT(cold.showsWebPage("Page /aura"), kWebTimeoutMs);

    cold.control<QPushButton>("openInMainButton").click();
    QTRY_VERIFY(cold.program->mainWindow.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(cold.homeShows("Page /aura"), kWebTimeoutMs);
    QCOMPARE(cold.keywordOnScreen(false), "Aura");
    QCOMPARE(MainWindowControls(cold.program->mainWindow).searchBox->text(), "Aura");
}

void PopupWindowTest::sizeHoldsWhateverItShows()
{
    Program first;
    QVERIFY(first.start());
    const QString address = first.server.address("/velmorath");
    first.plantCopy(address);
    first.server.stop();
    first.program->popup->lookUp("Aura");
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    const QSize size = first.popup()->size();
    QCOMPARE(size, QSize(480, 360));

    // A selection of 93 characters: cut short in the header and the title.
    const QString longTerm = QString("Velmorath ").repeated(9) + "xyz";
    QCOMPARE(longTerm.size(), 93);
    first.program->popup->lookUp(longTerm);
    QTRY_VERIFY_WITH_TIMEOUT(first.showsOwnPageWith("was not found"), kWebTimeoutMs);
    QCOMPARE(first.popup()->size(), size);
    QVERIFY(first.heading().endsWith(QChar(0x2026)));
    QVERIFY(first.heading().size() < longTerm.size());
    QCOMPARE(first.popup()->header().heading(), longTerm);
    QVERIFY(first.popup()->windowTitle().contains(QChar(0x2026)));
    QVERIFY(first.popup()->windowTitle().size() < longTerm.size());
    const auto& header = first.control<QWidget>("popupHeader");
    QVERIFY(header.width() <= first.popup()->width());
    QVERIFY(first.control<QToolButton>("pinButton").geometry().right() <= header.width());

    // The saved-copy note and the failure after it wrap in the same width.
    first.program->popup->lookUp("Velmorath");
    const auto& bar = first.control<SavedCopyBar>("savedCopyBar");
    QTRY_VERIFY_WITH_TIMEOUT(bar.text().contains("could not be loaded now"), kWebTimeoutMs);
    QVERIFY(bar.isVisible());
    QCOMPARE(first.popup()->size(), size);
    QVERIFY(bar.width() <= first.popup()->width());

    // Nothing the user did: no size is kept.
    first.popup()->close();
    QCOMPARE(first.program->settings->popupSize(), std::nullopt);
}

void PopupWindowTest::neverLargerThanTheScreenTakes()
{
    // A size kept on a larger screen.
    Settings("lexivane").setPopupSize(QSize(5000, 4000));
    Program first;
    QVERIFY(first.start());
    first.program->popup->lookUp("Aura");
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    const QRect screen = first.popup()->screen()->availableGeometry();
    const QRect framed = first.popup()->frameGeometry();
    QVERIFY(screen.contains(framed));
    QVERIFY(framed.width() <= screen.width() * 9 / 10);
    QVERIFY(framed.height() <= screen.height() * 9 / 10);
    first.popup()->close();
    // What was cut to this screen is not kept: the larger screen's size stays.
    QCOMPARE(first.program->settings->popupSize(), QSize(5000, 4000));

    // The user cannot make it larger either.
    first.program->popup->lookUp("Orvane");
    first.popup()->resize(5000, 4000);
    QVERIFY(first.popup()->width() <= screen.width() * 9 / 10);
    QVERIFY(first.popup()->height() <= screen.height() * 9 / 10);
}

void PopupWindowTest::closingUnpins()
{
    Program first;
    QVERIFY(first.start());
    first.program->popup->lookUp("Aura");
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    first.control<QToolButton>("pinButton").click();
    QVERIFY(first.popup()->isPinned());
    QTest::keyClick(first.popup(), Qt::Key_Escape);
    QTRY_VERIFY(!first.popup()->isVisible());

    first.program->popup->lookUp("Orvane");
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    QVERIFY(!first.popup()->isPinned());
    QVERIFY(!first.control<QToolButton>("pinButton").isChecked());
    // Unpinned, it goes when the focus does.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QTRY_VERIFY(!first.popup()->isVisible());
}

void PopupWindowTest::headerControlsByKeyboard()
{
    Program first;
    QVERIFY(first.start());
    first.program->popup->lookUp("Aura");
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    auto& favorite = first.control<QToolButton>("favoriteButton");
    auto& openInMain = first.control<QPushButton>("openInMainButton");
    auto& pin = first.control<QToolButton>("pinButton");
    // Each says its keys.
    QVERIFY2(favorite.toolTip().contains("Ctrl+D"), qPrintable(favorite.toolTip()));
    QVERIFY2(pin.toolTip().contains("Ctrl+P"), qPrintable(pin.toolTip()));
    QVERIFY2(openInMain.toolTip().contains("Ctrl+O"), qPrintable(openInMain.toolTip()));

    // Tab goes from one to the next, Space works the one with the focus.
    favorite.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(favorite.hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(openInMain.hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(pin.hasFocus());
    QTest::keyClick(&pin, Qt::Key_Space);
    QVERIFY(first.popup()->isPinned());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(favorite.hasFocus());
    QTest::keyClick(&favorite, Qt::Key_Space);
    QVERIFY(first.program->history.isFavorite("Aura"));

    // The keys, from the page.
    first.pane().setFocus();
    // A button's key clicks it as the mouse would, shown pressed for a moment.
    QTest::keyClick(first.popup(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(!first.popup()->isPinned());
    QTest::keyClick(first.popup(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(first.popup()->isPinned());
    QVERIFY(MainWindowControls(first.program->mainWindow).searchBox->text().isEmpty());
    QTest::keyClick(first.popup(), Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(MainWindowControls(first.program->mainWindow).searchBox->text(), "Aura");
}

void PopupWindowTest::focusComesBackAfterAMainWindowDialog_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("message box") << "message";
    QTest::newRow("file dialog (Import Favorites)") << "file";
}

void PopupWindowTest::focusComesBackAfterAMainWindowDialog()
{
    QFETCH(QString, dialog);
    Program first;
    QVERIFY(first.start());
    MainWindow& main = first.program->mainWindow;
    QTRY_VERIFY(main.isVisible());
    first.program->popup->lookUp("Aura");
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    // Pinned, it stays on top while the user turns to the main window's dialog.
    first.control<QToolButton>("pinButton").click();
    std::unique_ptr<QDialog> box;
    if (dialog == "message") {
        box = std::make_unique<QMessageBox>(QMessageBox::Question, "Lexivane", "Clear history?",
                                            QMessageBox::Yes | QMessageBox::No, &main);
    } else {
        auto* files = new QFileDialog(&main, "Import Favorites");
        files->setOption(QFileDialog::DontUseNativeDialog);
        box.reset(files);
    }
    // Modal to the whole program, as a message box's or file dialog's run is.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    box->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), box.get());
    QVERIFY(first.popup()->isVisible());

    box->done(QDialog::Rejected);
    QTRY_COMPARE(QApplication::activeWindow(), first.popup());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : first.popup(),
                    Qt::Key_Escape);
    QTRY_VERIFY(!first.popup()->isVisible());
}

void PopupWindowTest::openInLexivaneForAMissingTermAsksNothing()
{
    Program cold;
    QVERIFY(cold.start("\u201cVelmorat\u201d", true));
    QCOMPARE(cold.heading(), "Velmorat");
    QTRY_VERIFY_WITH_TIMEOUT(cold.showsOwnPageWith("Velmorath"), kWebTimeoutMs);
    cold.control<QPushButton>("openInMainButton").click();
    QTRY_VERIFY(cold.program->mainWindow.isVisible());
    QCOMPARE(MainWindowControls(cold.program->mainWindow).searchBox->text(), "Velmorat");
    // The page after "not found", in the home pane, and no message box.
    QWebEngineView& home = *cold.program->browsers.home().findChild<QWebEngineView*>();
    QTRY_VERIFY_WITH_TIMEOUT(home.url().scheme() == u"lexivane" && !home.page()->isLoading() &&
                                 paneText(home).contains("was not found"),
                             kWebTimeoutMs);
    QVERIFY(paneText(home).contains("Velmorath"));
    QVERIFY(cold.desktop.messages.isEmpty());
}

void PopupWindowTest::otherFormOfAKeyword()
{
    Program first;
    QVERIFY(first.start());
    first.program->popup->lookUp("\u201cVelmoraths.\u201d");
    QCOMPARE(first.heading(), "Velmorath");
    QCOMPARE(first.control<QLabel>("popupNote").text(),
             QString::fromUtf8("Showing \u201cVelmorath\u201d for \u201cVelmoraths\u201d"));
    QVERIFY(first.control<QLabel>("popupNote").isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(first.showsWebPage("Velmorath page"), kWebTimeoutMs);
    // The next entry, found as it is, has no such line.
    first.program->popup->lookUp("Aura");
    QVERIFY(!first.control<QLabel>("popupNote").isVisible());
}

void PopupWindowTest::lateCopyOfAnEntryLeftIsNotShown_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("another term looked up") << false;
    QTest::newRow("popup closed") << true;
}

// The saved copy is looked up on the disk worker: its answer, should it come
// after the popup moved on to another term or was closed, shows nothing.
void PopupWindowTest::lateCopyOfAnEntryLeftIsNotShown()
{
    QFETCH(bool, closed);
    Program first;
    QVERIFY(first.start());
    const QString address = first.server.address("/velmorath");
    first.plantCopy(address, "<html><head><title>Saved Velmorath</title></head>"
                             "<body><p>Velmorath, as saved</p></body></html>");
    // The worker is held until the popup has moved on.
    HeldWorker held(first.program->diskWorker);
    first.program->popup->lookUp("Velmorath");
    QCOMPARE(first.heading(), "Velmorath");
    if (closed)
        first.popup()->close();
    else
        first.program->popup->lookUp("Zzyzx");
    held.release();

    // A look-up asked after it is answered after it, on this thread too.
    bool later = false;
    first.program->savedPages.find(address).then(
        first.program->popup.get(), [&later](const std::optional<SavedCopy>&) { later = true; });
    QTRY_VERIFY(later);
    if (closed) {
        QVERIFY(!first.popup()->isVisible());
        QVERIFY(!first.pane().url().isLocalFile());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(first.showsOwnPageWith("was not found"), kWebTimeoutMs);
        QCOMPARE(first.heading(), "Zzyzx");
        QVERIFY(!first.control<SavedCopyBar>("savedCopyBar").isVisible());
    }
}

LEXIVANE_WEBENGINE_TEST_MAIN(PopupWindowTest)
#include "tst_popup_window.moc"
