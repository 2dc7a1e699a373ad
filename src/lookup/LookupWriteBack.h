#pragma once

#include "LookupRule.h"

namespace lexivane {

class BrowserWindows;
class MainWindow;

// The main window as the lookup rule reads it, once, for this trigger.
LookupRequest readLookupRequest(MainWindow& mainWindow, LookupTrigger trigger);

// Writes a lookup's outcome back: the box, the list, the messages and the home
// pane, in the order the user sees them.
void writeLookupOutcome(MainWindow& mainWindow, BrowserWindows& browsers,
                        const DictionaryView& view, const LookupOutcome& outcome);

} // namespace lexivane
