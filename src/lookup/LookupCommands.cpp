#include "LookupCommands.h"

#include "DisplayCommand.h"
#include "SearchCommand.h"
#include "ToolbarCommand.h"
#include "TypingFilter.h"
#include "ViewCommand.h"
#include "WindowKeysCommand.h"
#include "mainwindow/MainWindow.h"

namespace lexivane {

DisplayCommand& wireLookupCommands(MainWindow& mainWindow, BrowserWindows& browsers,
                                   Settings& settings)
{
    new SearchCommand(mainWindow, browsers, settings);
    auto* display = new DisplayCommand(mainWindow, browsers, settings);
    new ToolbarCommand(mainWindow, browsers);
    new TypingFilter(mainWindow, settings);
    new ViewCommand(mainWindow, browsers, settings);
    new WindowKeysCommand(mainWindow, browsers);
    return *display;
}

} // namespace lexivane
