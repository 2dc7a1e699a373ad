#pragma once

#include "Desktop.h"
#include "Preferences.h"
#include "WebEndpoints.h"
#include "store/DictionaryPath.h"

namespace lexivane {

// The program-wide settings every window reads, handed to each window instead of
// living in globals, so a test can build any window against its own fixture. State
// that changes while the program runs has its own owner (the dictionary is the
// running program's) and travels as parameters.
struct AppContext
{
    Desktop& desktop;
    // Where dictionaries lie; an update of the system copy writes the user's copy.
    DictionaryPlaces dictionaryPlaces{};
    WebEndpoints endpoints{};
    // The name the settings are kept under (the program file's name).
    QString applicationName = QStringLiteral("lexivane");
    // The View menu's choices and the panes' zoom of the moment; the program reads
    // them from the settings file at start-up.
    Preferences preferences{};
};

} // namespace lexivane
