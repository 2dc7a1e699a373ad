#pragma once

#include "core/lookup/LookupRule.h"

namespace lexivane {

class BrowserWindows;
class Desktop;
class LookupDictionary;
class MainWindow;
class Settings;

// The main window and the View choices as the lookup rule reads them, once, for
// this trigger.
LookupRequest readLookupRequest(MainWindow& mainWindow, const Settings& settings,
                                LookupTrigger trigger);

// Writes back the outcome of a lookup in the view: the box, the list, the
// messages and the home pane, in the order the user sees them.
void writeLookupOutcome(MainWindow& mainWindow, BrowserWindows& browsers, Desktop& desktop,
                        const DictionaryView& view, const LookupOutcome& outcome);

// The step every lookup command runs: the rule over the dictionary as the file
// holds it now, and its outcome written back. Returns the outcome.
LookupOutcome runLookup(LookupRequest request, LookupDictionary& dictionary, MainWindow& mainWindow,
                        BrowserWindows& browsers, Desktop& desktop);

} // namespace lexivane
