#pragma once

#include "features/lookup/LookupCommands.h"

namespace lexivane {

struct AppContext;
struct RunningProgram;

// Connects the commands of every part of the program to the main window's
// controls and menus and to the browser windows it holds, giving each what it
// uses of the running program: the dictionary, the settings, the history and
// favorites, the entry on screen, the saved pages entries are saved to and read
// from, the desktop.
// Gives back the search box's command, which looks up the terms handed over too,
// and the command that shows entries, which "Open in Lexivane" runs.
LookupCommands wireCommands(RunningProgram& program, const AppContext& context);

} // namespace lexivane
