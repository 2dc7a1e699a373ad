#pragma once

namespace lexivane {

class BrowserWindows;
class Desktop;
class DisplayCommand;
class LookupDictionary;
class MainWindow;
class SearchCommand;
class Settings;

// The lookup commands other parts run: the search box's (what Enter runs) and
// the one that shows entries.
struct LookupCommands
{
    SearchCommand& search;
    DisplayCommand& display;
};

// Connects the search, display, toolbar and View menu commands and the typing
// filter to the main window's controls; they live as long as the window.
LookupCommands wireLookupCommands(MainWindow& mainWindow, BrowserWindows& browsers,
                                  LookupDictionary& dictionary, Settings& settings,
                                  Desktop& desktop);

} // namespace lexivane
