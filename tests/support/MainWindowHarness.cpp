/*
 * Builds the main window as the program does and gathers its controls for tests. Each control is
 * found by object name, and a missing one ends the program. The harness then joins settings,
 * dictionary, window and browser windows, loads the keyword list and shows the window on request.
 */
#include "MainWindowHarness.h"

#include "Controls.h"
#include "ListedKeywords.h"
#include "features/lookup/KeywordListing.h"
#include "ui/widgets/ClickableLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

namespace lexivane::testing {

MainWindowControls::MainWindowControls(const MainWindow& w)
    : browserToolbar(controlNamed<QToolBar>(w, "browserToolbar")),
      topBand(controlNamed<QWidget>(w, "topBand")),
      bottomBand(controlNamed<QWidget>(w, "bottomBand")),
      searchPane(controlNamed<QWidget>(w, "searchPane")),
      childArea(controlNamed<QMdiArea>(w, "childArea")),
      exactOption(controlNamed<QRadioButton>(w, "exactOption")),
      wildcardOption(controlNamed<QRadioButton>(w, "wildcardOption")),
      webSearchOption(controlNamed<QRadioButton>(w, "webSearchOption")),
      searchBoxLabel(controlNamed<QLabel>(w, "searchBoxLabel")),
      searchBox(controlNamed<QLineEdit>(w, "searchBox")),
      searchButton(controlNamed<QPushButton>(w, "searchButton")),
      keywordList(controlNamed<QTableView>(w, "keywordList")),
      keywordListModel(qobject_cast<KeywordListModel*>(keywordList->model())),
      displayButton(controlNamed<QPushButton>(w, "displayButton")),
      donateButton(controlNamed<QPushButton>(w, "donateButton")),
      exitButton(controlNamed<QPushButton>(w, "exitButton")),
      fullBrandingOfferLink(controlNamed<ClickableLabel>(w, "fullBrandingOfferLink")),
      coBrandingOfferLink(controlNamed<ClickableLabel>(w, "coBrandingOfferLink")),
      forumAdLink(controlNamed<ClickableLabel>(w, "forumAdLink")),
      otherProgramAdLink(controlNamed<ClickableLabel>(w, "otherProgramAdLink"))
{
    // qobject_cast gives null when the model is absent or of another type, which the lookup by
    // name cannot catch.
    if (!keywordListModel)
        qFatal("the keyword list has no keyword model");
}

// Members are built in declaration order: the main window exists before browsers asks for its
// child area, and the online answer is fetched once and shared.
MainWindowHarness::MainWindowHarness(const AppContext& context, const QString& dictionaryPath)
    : settings(context.applicationName), dictionary(dictionaryPath),
      onlineAtStart(context.desktop.isOnline()), loadDesktop(context.desktop),
      browsers(mainWindow.childArea(), context, settings, entryOnScreen, onlineAtStart,
               [this] { return mainWindow.hostDimensions(); }),
      ui(mainWindow)
{
}

void MainWindowHarness::load()
{
    loadKeywordList(mainWindow, dictionary, loadDesktop);
}

void MainWindowHarness::loadAndShow(Home home)
{
    load();
    // The home window goes into place before the main window is shown, as at program start.
    if (home == Home::Shown)
        browsers.showHome();
    mainWindow.show();
    mainWindow.activateWindow();
    // A window that never becomes active within QTest's default time-out ends the test program.
    if (!QTest::qWaitForWindowActive(&mainWindow))
        qFatal("the main window did not become active");
}

QStringList MainWindowHarness::listed() const
{
    return listedKeywords(*ui.keywordListModel);
}

} // namespace lexivane::testing
