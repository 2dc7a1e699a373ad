#pragma once

namespace lexivane {

class BrowserWindows;
class HistoryAndFavorites;
class MainWindow;
class SavedPages;
class Settings;
struct AppContext;

// Connects the commands of every part of the program to the main window's
// controls and menus, and to the browser windows it holds; with the saved pages,
// entries are saved for offline reading and read from there.
void wireCommands(MainWindow& mainWindow, AppContext& context, BrowserWindows& browsers,
                  Settings& settings, HistoryAndFavorites& history, SavedPages* saved = nullptr);

} // namespace lexivane
