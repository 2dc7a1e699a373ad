#include "LookupCommands.h"

#include "DisplayCommand.h"
#include "SearchCommand.h"
#include "ToolbarCommand.h"
#include "TypingFilter.h"
#include "ViewCommand.h"
#include "WindowKeysCommand.h"
#include "mainwindow/MainWindow.h"

namespace lexivane {

DisplayCommand& wireLookupCommands(MainWindow& mainWindow, BrowserWindows& browsers)
{
    new SearchCommand(mainWindow, browsers);
    auto* display = new DisplayCommand(mainWindow, browsers);
    new ToolbarCommand(mainWindow, browsers);
    new TypingFilter(mainWindow);
    new ViewCommand(mainWindow, browsers);
    new WindowKeysCommand(mainWindow, browsers);
    return *display;
}

} // namespace lexivane
