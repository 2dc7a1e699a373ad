#include "SearchCommand.h"

#include "LookupMessages.h"
#include "MainWindow.h"
#include "browser/BrowserWindows.h"

namespace lexivane {

namespace {

// The term a search did not find, as the suggestions name it: the trimmed text,
// and for WildCard the pattern without its asterisks.
QString missedTerm(SearchMode mode, const QString& boxText)
{
    const QString text = mode == SearchMode::WildCard ? removeAsterisks(boxText) : boxText;
    return trimSpaces(text).toString();
}

} // namespace

SearchCommand::SearchCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    connect(&mainWindow, &MainWindow::searchClicked, this, &SearchCommand::runFromButton);
    connect(&mainWindow, &MainWindow::searchEntered, this, &SearchCommand::runFromEnter);
}

void SearchCommand::runFromButton()
{
    const QString text = mainWindow_.searchText();
    if (exactTerm(text).isEmpty()) {
        askForSearchTerm(mainWindow_);
        return;
    }
    const SearchMode selected = mainWindow_.searchMode();
    if (selected == SearchMode::WebSearch) {
        browsers_.openWebSearch(text);
        return;
    }
    listMatches(selected, Trigger::Button);
    if (mainWindow_.listedKeywordCount() == 0) {
        reportKeywordNotFound(mainWindow_, browsers_, missedTerm(selected, text));
        return;
    }
    browsers_.navigateHome(trimSpaces(text).toString());
}

void SearchCommand::runFromEnter()
{
    const QString text = mainWindow_.searchText();
    const SearchMode selected = mainWindow_.searchMode();
    if (selected == SearchMode::WebSearch) {
        browsers_.openWebSearch(text);
        return;
    }
    // Only a box with nothing at all in it counts as empty here.
    if (text.isEmpty()) {
        mainWindow_.listAllKeywords();
        askForSearchTerm(mainWindow_);
        return;
    }
    listMatches(selected, Trigger::Enter);
    if (mainWindow_.listedKeywordCount() == 0) {
        reportKeywordNotFound(mainWindow_, browsers_, missedTerm(selected, text));
        return;
    }
    browsers_.showHome();
    browsers_.hideWebSearch();
}

void SearchCommand::listMatches(SearchMode mode, Trigger trigger)
{
    const QString text = mainWindow_.searchText();
    const DictionaryView view = mainWindow_.dictionary().current();
    if (mode == SearchMode::WildCard) {
        const QString pattern = wildCardPattern(text);
        // The pattern stays behind in pendingHomeAddress, where the home window's next
        // load would read it.
        mainWindow_.context().pendingHomeAddress = pattern;
        mainWindow_.showKeywords(view, wildCardMatches(*view.lowered, pattern));
        return;
    }
    // With the Search button an empty dictionary leaves the list as it was; the
    // list then decides whether the term counts as found. A dictionary that cannot
    // be read finds nothing, whatever the list held before.
    const bool unreadable = !mainWindow_.dictionary().lastError().isEmpty();
    if (view.size() != 0)
        mainWindow_.showKeywords(view, exactMatches(*view.lowered, exactTerm(text)));
    else if (trigger == Trigger::Enter || unreadable)
        mainWindow_.clearKeywords();
}

} // namespace lexivane
