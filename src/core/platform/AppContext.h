#pragma once

#include "Desktop.h"
#include "WebEndpoints.h"
#include "core/store/DictionaryPath.h"

namespace lexivane {

// The program-wide values that stay as they are while the program runs, handed to
// the windows that read them instead of living in globals, so a test can build any
// window against its own fixture. The program's state (the dictionary, the
// settings, the history and favorites, the saved pages) has one owner, the running
// program, which hands each part what it uses.
struct AppContext
{
    Desktop& desktop;
    // Where dictionaries lie; an update of the system copy writes the user's copy.
    DictionaryPlaces dictionaryPlaces{};
    WebEndpoints endpoints{};
    // The name the settings are kept under (the program file's name); with none
    // they last for the run.
    QString applicationName{};
    // The file the history and the favorites are kept in; with none they last for
    // the run.
    QString historyFilePath{};
};

} // namespace lexivane
