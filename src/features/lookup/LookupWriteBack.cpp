/*
 * Moves a lookup between the window and the lookup rule: readLookupRequest copies the window's and
 * settings' state, and runLookup passes it to lookUp with the dictionary's current view, then
 * writeLookupOutcome applies the result. The write-back order matters: search box text first, then
 * a web search, which ends it; then the list; then the two messages, either of which ends it; then
 * navigation, the entry, and bringing the home window to the front.
 */
#include "LookupWriteBack.h"

#include "LookupMessages.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

LookupRequest readLookupRequest(MainWindow& mainWindow, const Settings& settings,
                                LookupTrigger trigger)
{
    LookupRequest request;
    request.trigger = trigger;
    request.mode = mainWindow.searchMode();
    request.boxText = mainWindow.searchText();
    request.listedCount = mainWindow.listedKeywordCount();
    request.selected = mainWindow.selectedKeyword();
    request.showEntryOnSelection = settings.showEntryOnSelection();
    request.enterShowsEntry = settings.enterShowsEntry();
    request.matchWithoutAccents = settings.matchWithoutAccents();
    return request;
}

void writeLookupOutcome(MainWindow& mainWindow, BrowserWindows& browsers, Desktop& desktop,
                        const DictionaryView& view, const LookupOutcome& outcome)
{
    // The search box changes only when the outcome sets new text.
    if (outcome.boxText)
        mainWindow.setSearchText(*outcome.boxText);
    if (outcome.webSearch) {
        browsers.openWebSearch(*outcome.webSearch);
        // A web search leaves the list, messages and home window untouched.
        return;
    }
    switch (outcome.list) {
    case LookupOutcome::List::Keep:
        break;
    case LookupOutcome::List::Rows:
        mainWindow.showKeywords(view, outcome.rows);
        break;
    case LookupOutcome::List::Clear:
        mainWindow.clearKeywords();
        break;
    case LookupOutcome::List::Everything:
        mainWindow.showAllKeywords(view);
        break;
    }
    // A message returns before any navigation, so the home window shows no entry for an empty term
    // or a missing keyword.
    if (outcome.askForTerm) {
        askForSearchTerm(desktop, mainWindow);
        return;
    }
    if (outcome.notFound) {
        reportKeywordNotFound(desktop, mainWindow, browsers, view, *outcome.notFound,
                              outcome.homeAddress);
        return;
    }
    if (outcome.homeNavigation)
        browsers.home(outcome.homeAddress).navigate(*outcome.homeNavigation);
    if (outcome.entry) {
        HomeWindow& home = browsers.home(outcome.homeAddress);
        const std::optional<QString> link = view.snapshot->link(*outcome.entry);
        const QString keyword = trimSpaces(view.snapshot->key(*outcome.entry)).toString();
        // A listed keyword whose record has no address gets a page that says so.
        if (!link || link->isEmpty()) {
            home.showLocalPage(noPageYetHtml(keyword, pageColours(mainWindow.palette())));
        } else {
            // As an entry: it is saved when it loads, and its saved copy stands in
            // when the network fails.
            home.openEntry(liveEntry(keyword, *link, *outcome.entry),
                           outcome.entryIsRead ? EntryOnScreen::Showing::Read
                                               : EntryOnScreen::Showing::Passed);
        }
    }
    if (outcome.homeToFront) {
        // Called for its effect of making the home window when needed; the returned window is not
        // used.
        browsers.home(outcome.homeAddress);
        browsers.showHome();
        browsers.hideWebSearch();
    }
}

LookupOutcome runLookup(LookupRequest request, LookupDictionary& dictionary, MainWindow& mainWindow,
                        BrowserWindows& browsers, Desktop& desktop)
{
    // One view serves both the rule and the write-back, so row and entry indexes refer to the same
    // snapshot.
    const DictionaryView view = dictionary.current();
    // Set here rather than in readLookupRequest because readability comes from the dictionary, not
    // the window.
    request.dictionaryUnreadable = !dictionary.readable();
    LookupOutcome outcome = lookUp(request, view);
    writeLookupOutcome(mainWindow, browsers, desktop, view, outcome);
    return outcome;
}

} // namespace lexivane
