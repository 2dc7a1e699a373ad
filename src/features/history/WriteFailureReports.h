#pragma once

namespace lexivane {

class HistoryAndFavorites;
class MainWindow;

// A change to the history or the favorites that the file did not take is said in
// the main window's status line, once, by its cause.
void reportWriteFailures(HistoryAndFavorites& lists, MainWindow& mainWindow);

} // namespace lexivane
