#pragma once

#include "TermHandOver.h"
#include "core/history/HistoryAndFavorites.h"
#include "core/offline/SavedPages.h"
#include "core/platform/SerialWorker.h"
#include "core/platform/Settings.h"
#include "features/lookup/LookupCommands.h"
#include "features/popup/PopupCommand.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/mainwindow/MainWindow.h"

#include <memory>

namespace lexivane {

struct AppContext;
class SingleInstance;

// What a start leaves running: the one owner of the program's state (the
// settings, the dictionary, the history and favorites, the saved pages), the main
// window and the browser windows in its child area. The parts are handed what
// they use of it as they are made. online is whether the machine was online at
// start-up, taken once.
struct RunningProgram
{
    RunningProgram(const AppContext& context, std::unique_ptr<Settings> kept,
                   const QString& dictionaryPath, bool online);

    // The one thread for the disk work after start (the history file, the saved
    // pages, imports, the update), lent to those that do it. Made first and ended
    // last: what they asked for just before the end still reaches the disk.
    SerialWorker diskWorker{QThread::LowPriority};
    // The one owner of the values kept across runs, made before the program to
    // serve the update reminder.
    const std::unique_ptr<Settings> settings;
    // The one owner of the dictionary; the windows and commands borrow it.
    LookupDictionary dictionary;
    // The one owner of the history and the favorites, read from their file at start.
    HistoryAndFavorites history;
    const bool onlineAtStart;
    // The entries saved for offline reading, in the user's data folder; they
    // outlive the windows that save and show them.
    SavedPages savedPages;
    // What the user is reading: the page on screen in the home pane, and the ones
    // Back and Forward lead to.
    EntryOnScreen entryOnScreen;
    MainWindow mainWindow;
    BrowserWindows browsers;
    // The commands terms handed over and "Open in Lexivane" run; set once wired.
    std::optional<LookupCommands> lookups;
    // The look-up popup, for the terms of `lexivane --popup` and of later starts.
    std::unique_ptr<PopupCommand> popup;
    // A program started for the popup alone shows its main window only when asked,
    // and ends with the popup until then.
    bool mainWindowShown = false;
    // Goes first, while the main window it looks terms up in is still there.
    std::unique_ptr<TermHandOver> termHandOver;
};

// The start-up order: the single-instance check, the update reminder, then the
// main window with the home window inside it. A second start shows its message,
// ends the program through shutDownProgram and gives back nothing; no window,
// setting or dictionary has been touched then.
//
// A non-empty term (lookupTermFromWords) is looked up once the main window is up;
// a second start with a term hands it to the running program instead and ends
// without a message, unless no running program takes it. A program started with
// another runtime folder finds the data folder held (SingleInstance): it hands its
// term over likewise, or says that the program runs for this user, and ends. The
// first start takes the terms of later ones from the moment it holds the claim.
//
// With popup, the term (empty or not) goes to the look-up popup: a second start
// hands it over as above; a first start shows the popup alone, with no question
// and no main window until "Open in Lexivane" asks for it, and closing the popup
// before then ends the program.
std::unique_ptr<RunningProgram> startProgram(const AppContext& context,
                                             const QString& dictionaryPath,
                                             SingleInstance& instance, const QString& term = {},
                                             bool popup = false);

// The main window's usual start, once: the update reminder when the program
// started for the popup alone, the keywords and the home window, the place the
// user left it, and the terms handed over from then on.
void showMainWindow(RunningProgram& program, const AppContext& context);

} // namespace lexivane
