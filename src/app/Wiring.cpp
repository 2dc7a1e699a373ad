#include "Wiring.h"

#include "StartUpSequence.h"
#include "core/history/EntriesRead.h"
#include "core/lookup/LookupDictionary.h"
#include "core/offline/SavedPages.h"
#include "features/history/HistoryCommand.h"
#include "features/lookup/LookupCommands.h"
#include "features/outreach/OutreachCommands.h"
#include "features/saving/SavedEntriesCommand.h"
#include "features/update/UpdateCommand.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/mainwindow/MainWindow.h"

#include <memory>

namespace lexivane {

LookupCommands wireCommands(RunningProgram& program, const AppContext& context)
{
    MainWindow& mainWindow = program.mainWindow;
    BrowserWindows& browsers = program.browsers;
    LookupDictionary& dictionary = program.dictionary;
    Settings& settings = *program.settings;
    Desktop& desktop = context.desktop;
    const LookupCommands lookups =
        wireLookupCommands(mainWindow, browsers, dictionary, settings, desktop);
    SerialWorker& diskWorker = program.diskWorker;
    program.entriesRead =
        &wireHistoryCommands(mainWindow, browsers, program.entryOnScreen, lookups.display,
                             program.history, dictionary, diskWorker, settings, desktop);
    wireUpdateCommand(mainWindow, browsers, dictionary, diskWorker, desktop,
                      context.dictionaryPlaces);
    wireOutreachCommands(mainWindow, context, browsers);
    SavedPages& saved = program.savedPages;
    browsers.setSavedPages(saved);
    browsers.setEntryAtAddress([&dictionary](const QUrl& url) -> std::optional<ShownPage> {
        if (const auto entry = entryAt(dictionary.current(), url))
            return liveEntry(entry->keyword, entry->address, entry->record);
        return std::nullopt;
    });
    browsers.setEntryCheck(entryAddressFilter(dictionary));
    new SavedEntriesCommand(mainWindow, browsers, saved, dictionary, desktop);
    // The start page is asked for its facts when the maker's site fails, so the
    // keyword count is the dictionary's as it is then. The saved space reads every
    // saved file's size, so it is counted on the saved pages' worker: from start,
    // when the page is most often shown, and again at each showing. The page shows
    // the last count finished, or leaves the line out.
    auto savedSpace = std::make_shared<QFuture<SavedSpace>>(saved.space());
    browsers.setStartPageFacts(
        [&dictionary, &saved, &context, savedSpace, &history = program.history] {
            StartPageFacts facts{kApplicationTitle, QStringLiteral(LEXIVANE_VERSION),
                                 dictionary.current().size(), dictionary.path(),
                                 context.endpoints.makerSite};
            facts.historyKeptAs = history.keptAsideFileName();
            facts.historyNotKept = history.writeFailure();
            if (savedSpace->isFinished()) {
                const SavedSpace space = savedSpace->result();
                facts.savedCount = space.count;
                facts.savedBytes = space.bytes;
                *savedSpace = saved.space();
            }
            return facts;
        });
    return lookups;
}

} // namespace lexivane
