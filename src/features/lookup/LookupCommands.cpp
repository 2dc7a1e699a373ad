/*
 * Creates the lookup commands and the typing filter with new, each given the main window it works
 * with, and returns the search and display commands for other parts to use.
 */
#include "LookupCommands.h"

#include "DisplayCommand.h"
#include "KeywordListing.h"
#include "SearchCommand.h"
#include "ToolbarCommand.h"
#include "TypingFilter.h"
#include "ViewCommand.h"
#include "WindowKeysCommand.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

LookupCommands wireLookupCommands(MainWindow& mainWindow, BrowserWindows& browsers,
                                  LookupDictionary& dictionary, Settings& settings,
                                  Desktop& desktop)
{
    auto* search = new SearchCommand(mainWindow, browsers, dictionary, settings, desktop);
    // DisplayCommand makes the main window its parent; afterwards it is reached only through the
    // returned reference.
    auto* display = new DisplayCommand(mainWindow, browsers, dictionary, settings, desktop);
    new ToolbarCommand(mainWindow, browsers);
    new TypingFilter(mainWindow, dictionary, settings);
    new ViewCommand(mainWindow, browsers, settings);
    new WindowKeysCommand(mainWindow, browsers);
    listEveryKeywordForABlankBox(mainWindow, dictionary);
    return {*search, *display};
}

} // namespace lexivane
