#include "ToolbarCommand.h"

#include "MainWindow.h"
#include "browser/BrowserWindows.h"
#include "browser/HomeWindow.h"
#include "browser/PaneCommands.h"

namespace lexivane {

ToolbarCommand::ToolbarCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    connect(&mainWindow, &MainWindow::toolbarButtonClicked, this, &ToolbarCommand::run);
}

void ToolbarCommand::run(const QString& key)
{
    runPaneCommand(*browsers_.home().homePane, key, mainWindow_.context().endpoints);
}

} // namespace lexivane
