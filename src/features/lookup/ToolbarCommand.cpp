/*
 * Forwards the toolbar's pane commands to the home browser pane. It also keeps Back and Forward
 * enabled only while the home pane can go that way.
 */
#include "ToolbarCommand.h"

#include "ui/browser/BrowserWindows.h"
#include "ui/browser/HomeWindow.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

ToolbarCommand::ToolbarCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    connect(&mainWindow, &MainWindow::paneCommandTriggered, this, &ToolbarCommand::run);
    // Back and Forward are there when the home pane has somewhere to go.
    const auto followNavigation = [this] {
        mainWindow_.setBackForwardEnabled(browsers_.homeCanGoBack(), browsers_.homeCanGoForward());
    };
    connect(&browsers, &BrowserWindows::homeNavigationChanged, this, followNavigation);
    // Run once at construction, so the buttons start in the right state before any navigation
    // change is signalled.
    followNavigation();
}

void ToolbarCommand::run(PaneCommand command)
{
    browsers_.home().runPaneCommand(command);
}

} // namespace lexivane
