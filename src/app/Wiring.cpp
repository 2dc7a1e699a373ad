#include "Wiring.h"

#include "browser/BrowserWindows.h"
#include "history/HistoryCommand.h"
#include "lookup/LookupCommands.h"
#include "lookup/SavedEntriesCommand.h"
#include "mainwindow/MainWindow.h"
#include "offline/SavedPages.h"
#include "outreach/OutreachCommands.h"
#include "update/UpdateCommand.h"

namespace lexivane {

void wireCommands(MainWindow& mainWindow, AppContext& context, BrowserWindows& browsers,
                  Settings& settings, HistoryAndFavorites& history, SavedPages* saved)
{
    DisplayCommand& display = wireLookupCommands(mainWindow, browsers, settings);
    wireHistoryCommands(mainWindow, browsers, display, history, settings);
    wireUpdateCommand(mainWindow, context);
    wireOutreachCommands(mainWindow, context, browsers);
    // Read when the maker's site fails, so the count is the dictionary's as it is then.
    if (saved) {
        browsers.setSavedPages(*saved);
        new SavedEntriesCommand(mainWindow, browsers, *saved);
    }
    browsers.setStartPageFacts([&mainWindow, &context, saved] {
        StartPageFacts facts{kApplicationTitle, QStringLiteral(LEXIVANE_VERSION),
                             mainWindow.dictionary().current().size(),
                             mainWindow.dictionary().path(), context.endpoints.makerSite};
        if (saved) {
            const SavedSpace space = saved->space();
            facts.savedCount = space.count;
            facts.savedBytes = space.bytes;
        }
        return facts;
    });
}

} // namespace lexivane
