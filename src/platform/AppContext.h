#pragma once

#include "Desktop.h"
#include "Preferences.h"
#include "WebEndpoints.h"
#include "store/DictionaryPath.h"

namespace lexivane {

// The program-wide values every window reads, handed to each window instead of
// living in globals, so a test can build any window against its own fixture.
struct AppContext
{
    Desktop& desktop;
    // The dictionary file the lookup commands read and the update writes.
    QString dictionaryPath{};
    // Where dictionaries lie; an update of the system copy writes the user's copy.
    DictionaryPlaces dictionaryPlaces{};
    WebEndpoints endpoints{};
    // Whether the machine was online at start-up; taken once, by the main window's load.
    bool onlineAtStart = false;
    // The address the home pane opens the next time the home window loads.
    QString pendingHomeAddress{};
    // The name the settings are kept under (the program file's name).
    QString applicationName = QStringLiteral("lexivane");
    // The View menu's choices and the panes' zoom of the moment; the program reads
    // them from the settings file at start-up.
    Preferences preferences{};
};

} // namespace lexivane
