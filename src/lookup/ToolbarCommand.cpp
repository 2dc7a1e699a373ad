#include "ToolbarCommand.h"

#include "browser/BrowserWindows.h"
#include "browser/HomeWindow.h"
#include "mainwindow/MainWindow.h"

namespace lexivane {

ToolbarCommand::ToolbarCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    connect(&mainWindow, &MainWindow::paneCommandTriggered, this, &ToolbarCommand::run);
}

void ToolbarCommand::run(PaneCommand command)
{
    browsers_.home().runPaneCommand(command);
}

} // namespace lexivane
