#include "LookupCommands.h"

#include "DisplayCommand.h"
#include "MainWindow.h"
#include "SearchCommand.h"
#include "ToolbarCommand.h"
#include "TypingFilter.h"
#include "ViewCommand.h"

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
