#include "Wiring.h"

#include "browser/BrowserWindows.h"
#include "history/HistoryCommand.h"
#include "lookup/LookupCommands.h"
#include "lookup/SavedEntriesCommand.h"
#include "mainwindow/MainWindow.h"
#include "offline/SavedPages.h"
#include "outreach/OutreachCommands.h"
#include "update/UpdateCommand.h"

#include <memory>

namespace lexivane {

void wireCommands(MainWindow& mainWindow, AppContext& context, BrowserWindows& browsers,
                  EntryOnScreen& shown, HistoryAndFavorites& history, SavedPages* saved)
{
    DisplayCommand& display = wireLookupCommands(mainWindow, browsers);
    wireHistoryCommands(mainWindow, browsers, shown, display, history);
    wireUpdateCommand(mainWindow, context);
    wireOutreachCommands(mainWindow, context, browsers);
    // Read when the maker's site fails, so the count is the dictionary's as it is then.
    if (saved) {
        browsers.setSavedPages(*saved);
        new SavedEntriesCommand(mainWindow, browsers, *saved);
    }
    // The saved space reads every saved file's size, so it is counted on the saved
    // pages' worker: from start, when the page is most often shown, and again at
    // each showing. The page shows the last count finished, or leaves the line out.
    auto savedSpace = std::make_shared<QFuture<SavedSpace>>();
    if (saved)
        *savedSpace = saved->space();
    browsers.setStartPageFacts([&mainWindow, &context, saved, savedSpace] {
        StartPageFacts facts{kApplicationTitle, QStringLiteral(LEXIVANE_VERSION),
                             mainWindow.dictionary().current().size(),
                             mainWindow.dictionary().path(), context.endpoints.makerSite};
        if (saved && savedSpace->isFinished()) {
            const SavedSpace space = savedSpace->result();
            facts.savedCount = space.count;
            facts.savedBytes = space.bytes;
            *savedSpace = saved->space();
        }
        return facts;
    });
}

} // namespace lexivane
