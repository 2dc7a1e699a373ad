#pragma once

namespace lexivane {

class BrowserWindows;
class MainWindow;
struct AppContext;

// The main window's link commands, its About window and its exit sequence, and
// the forum advertisement of every web-search window.
void wireOutreachCommands(MainWindow& mainWindow, const AppContext& context,
                          BrowserWindows& browsers);

} // namespace lexivane
