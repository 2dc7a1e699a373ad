#pragma once

namespace lexivane {

class BrowserWindows;
class Desktop;
class DisplayCommand;
class LookupDictionary;
class MainWindow;
class Settings;

// Connects the search, display, toolbar and View menu commands and the typing
// filter to the main window's controls; they live as long as the window. The
// display command is handed back for the commands that show entries through it.
DisplayCommand& wireLookupCommands(MainWindow& mainWindow, BrowserWindows& browsers,
                                   LookupDictionary& dictionary, Settings& settings,
                                   Desktop& desktop);

} // namespace lexivane
