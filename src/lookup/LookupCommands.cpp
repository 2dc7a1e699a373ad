#include "LookupCommands.h"

#include "DisplayCommand.h"
#include "SearchCommand.h"
#include "ToolbarCommand.h"
#include "TypingFilter.h"
#include "ViewCommand.h"
#include "mainwindow/MainWindow.h"

namespace lexivane {

void wireLookupCommands(MainWindow& mainWindow, BrowserWindows& browsers)
{
    new SearchCommand(mainWindow, browsers);
    new DisplayCommand(mainWindow, browsers);
    new ToolbarCommand(mainWindow, browsers);
    new TypingFilter(mainWindow);
    new ViewCommand(mainWindow, browsers);
}

} // namespace lexivane
