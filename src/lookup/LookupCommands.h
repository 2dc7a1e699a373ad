#pragma once

namespace lexivane {

class BrowserWindows;
class DisplayCommand;
class MainWindow;
class Settings;

// Connects the search, display, toolbar and View menu commands and the typing
// filter to the main window's controls; they live as long as the window. The
// display command is handed back for the commands that show entries through it.
DisplayCommand& wireLookupCommands(MainWindow& mainWindow, BrowserWindows& browsers,
                                   Settings& settings);

} // namespace lexivane
