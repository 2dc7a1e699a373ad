#pragma once

namespace lexivane {

class BrowserWindows;
class MainWindow;

// Connects the search, display, toolbar and View menu commands and the typing
// filter to the main window's controls; they live as long as the window.
void wireLookupCommands(MainWindow& mainWindow, BrowserWindows& browsers);

} // namespace lexivane
