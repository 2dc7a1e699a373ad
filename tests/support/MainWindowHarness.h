#pragma once

#include "core/platform/SerialWorker.h"
#include "support/RecordingDesktop.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/mainwindow/MainWindow.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QToolBar;
class QTableView;

namespace lexivane {
class ClickableLabel;
}

namespace lexivane::testing {

// The main window's controls, found by their object names: tests drive the window
// through them as a user would, while the program's own code goes through the
// window's methods and signals. A control that is missing ends the test program.
// The menus' items belong to the features that place them: a test finds those by
// name once it has wired their feature.
struct MainWindowControls
{
    explicit MainWindowControls(const MainWindow& window);

    QToolBar* browserToolbar;
    QWidget* topBand;
    QWidget* bottomBand;
    QWidget* searchPane;
    QMdiArea* childArea;
    QRadioButton* exactOption;
    QRadioButton* wildcardOption;
    QRadioButton* webSearchOption;
    QLabel* searchBoxLabel;
    QLineEdit* searchBox;
    QPushButton* searchButton;
    QTableView* keywordList;
    KeywordListModel* keywordListModel;
    QPushButton* displayButton;
    QPushButton* donateButton;
    QPushButton* exitButton;
    ClickableLabel* fullBrandingOfferLink;
    ClickableLabel* coBrandingOfferLink;
    ClickableLabel* forumAdLink;
    ClickableLabel* otherProgramAdLink;
};

// A recording desktop and the program-wide values over a dictionary file; with no
// application name, the settings are kept in no file.
struct TestContext
{
    explicit TestContext(const QString& dictionaryPath = {})
        : dictionaryPath(dictionaryPath), context{.desktop = desktop}
    {
    }
    QString dictionaryPath;
    RecordingDesktop desktop;
    AppContext context;
};

// The settings, the dictionary, the main window and its browser windows, as the
// program builds them, with the connection checked once at the start; each test
// wires the commands it is about.
struct MainWindowHarness
{
    MainWindowHarness(const AppContext& context, const QString& dictionaryPath);

    // The window's load, then the main window shown and active; with the home window
    // inside it when asked, as the program starts.
    enum class Home
    {
        Shown,
        NotShown
    };
    void loadAndShow(Home home = Home::NotShown);
    // The window's load, as the program does it.
    void load();
    // Every keyword the list shows, in list order.
    QStringList listed() const;

    // The disk worker the program lends its commands; first made, last ended.
    SerialWorker diskWorker;
    Settings settings;
    LookupDictionary dictionary;
    const bool onlineAtStart;
    // Where the load reports a dictionary that cannot be read.
    Desktop& loadDesktop;
    EntryOnScreen entryOnScreen;
    MainWindow mainWindow;
    BrowserWindows browsers;
    MainWindowControls ui;
};

} // namespace lexivane::testing
