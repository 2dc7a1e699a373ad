#pragma once

namespace lexivane {

class MainWindow;
struct AppContext;

// Leaving the program: "E&xit" (menu and button) closes the main window, and
// however the main window closes, the refer-a-friend window takes its place. The
// program ends only when that window closes.
void wireExitSequence(MainWindow& mainWindow, const AppContext& context);

} // namespace lexivane
