#pragma once

namespace lexivane {

struct AppContext;
struct RunningProgram;

// Connects the commands of every part of the program to the main window's
// controls and menus and to the browser windows it holds, giving each what it
// uses of the running program: the dictionary, the settings, the history and
// favorites, the saved pages entries are saved to and read from, the desktop.
void wireCommands(RunningProgram& program, const AppContext& context);

} // namespace lexivane
