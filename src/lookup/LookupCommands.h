#pragma once

#include "browser/ChildLayouts.h"

namespace lexivane {

class BrowserWindows;
class MainWindow;

// The main window's sizes, in twips, as the browser windows lay themselves out
// from them.
HostDimensions mainWindowDimensions(const MainWindow& mainWindow);

// Connects the search, display and toolbar commands to the main window's
// controls; they live as long as the window.
void wireLookupCommands(MainWindow& mainWindow, BrowserWindows& browsers);

} // namespace lexivane
