#pragma once

namespace lexivane {

class BrowserWindows;
class HistoryAndFavorites;
class MainWindow;
struct AppContext;

// Connects the commands of every part of the program to the main window's
// controls and menus, and to the browser windows it holds.
void wireCommands(MainWindow& mainWindow, AppContext& context, BrowserWindows& browsers,
                  HistoryAndFavorites& history);

} // namespace lexivane
