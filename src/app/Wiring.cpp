#include "Wiring.h"

#include "StartUpSequence.h"
#include "browser/BrowserWindows.h"
#include "history/HistoryCommand.h"
#include "lookup/LookupCommands.h"
#include "lookup/SavedEntriesCommand.h"
#include "mainwindow/MainWindow.h"
#include "offline/SavedPages.h"
#include "outreach/OutreachCommands.h"
#include "update/UpdateCommand.h"

namespace lexivane {

SearchCommand& wireCommands(RunningProgram& program, const AppContext& context)
{
    MainWindow& mainWindow = program.mainWindow;
    BrowserWindows& browsers = program.browsers;
    LookupDictionary& dictionary = program.dictionary;
    Settings& settings = *program.settings;
    Desktop& desktop = context.desktop;
    const LookupCommands lookups =
        wireLookupCommands(mainWindow, browsers, dictionary, settings, desktop);
    wireHistoryCommands(mainWindow, browsers, lookups.display, program.history, dictionary,
                        settings, desktop);
    wireUpdateCommand(mainWindow, dictionary, desktop, context.dictionaryPlaces);
    wireOutreachCommands(mainWindow, context, browsers);
    SavedPages& saved = program.savedPages;
    browsers.setSavedPages(saved);
    new SavedEntriesCommand(mainWindow, browsers, saved, dictionary, desktop);
    // Read when the maker's site fails, so the count is the dictionary's as it is then.
    browsers.setStartPageFacts([&dictionary, &saved, &context] {
        StartPageFacts facts{kApplicationTitle, QStringLiteral(LEXIVANE_VERSION),
                             dictionary.current().size(), dictionary.path(),
                             context.endpoints.makerSite};
        const SavedSpace space = saved.space();
        facts.savedCount = space.count;
        facts.savedBytes = space.bytes;
        return facts;
    });
    return lookups.search;
}

} // namespace lexivane
