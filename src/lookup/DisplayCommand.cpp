#include "DisplayCommand.h"

#include "LookupMessages.h"
#include "MainWindow.h"
#include "browser/BrowserWindows.h"
#include "browser/LocalPageServer.h"

#include <algorithm>

namespace lexivane {

DisplayCommand::DisplayCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    connect(&mainWindow, &MainWindow::displayClicked, this, &DisplayCommand::runFromButton);
    connect(&mainWindow, &MainWindow::keywordListDoubleClicked, this,
            &DisplayCommand::runFromDoubleClick);
    connect(&browsers, &BrowserWindows::entryChosen, this, &DisplayCommand::showChosenKeyword);
    connect(&mainWindow, &MainWindow::selectedKeywordChanged, this,
            &DisplayCommand::runFromSelection);
}

void DisplayCommand::runFromButton()
{
    if (mainWindow_.searchMode() == SearchMode::WebSearch) {
        browsers_.openWebSearch(mainWindow_.searchText());
        return;
    }
    // Only a box with nothing at all in it counts as empty here.
    if (mainWindow_.searchText().isEmpty()) {
        mainWindow_.listAllKeywords();
        askForSearchTerm(mainWindow_);
        return;
    }
    showSelectedEntry(Trigger::Button);
}

void DisplayCommand::runFromDoubleClick()
{
    showSelectedEntry(Trigger::DoubleClick);
}

void DisplayCommand::showChosenKeyword(const QString& keyword)
{
    mainWindow_.setSearchText(keyword);
    const DictionaryView view = mainWindow_.dictionary().current();
    const QString term = exactTerm(keyword);
    std::vector<qsizetype> rows = exactMatches(*view.lowered, term);
    // A key with blanks before it does not begin with its trimmed text; it is
    // listed all the same, in its place in record order.
    const qsizetype found = firstEqualKey(*view.lowered, term);
    if (found >= 0) {
        const auto at = std::lower_bound(rows.begin(), rows.end(), found);
        if (at == rows.end() || *at != found)
            rows.insert(at, found);
    }
    mainWindow_.showKeywords(view, std::move(rows));
    // Nothing is selected in the new list: the box's text decides the entry.
    showSelectedEntry(Trigger::Button);
}

void DisplayCommand::runFromSelection()
{
    if (!mainWindow_.context().preferences.showEntryOnSelection)
        return;
    const int row = mainWindow_.selectedKeywordRow();
    if (row < 0)
        return;
    // A keyword without an entry leaves the pane where it is, without a word.
    const std::optional<QString> link = entryLink(exactTerm(mainWindow_.listedKeyword(row)));
    if (!link || link->isEmpty())
        return;
    mainWindow_.context().pendingHomeAddress = *link;
    showEntry(*link);
}

std::optional<QString> DisplayCommand::entryLink(const QString& term)
{
    const DictionaryView view = mainWindow_.dictionary().current();
    const qsizetype found = firstEqualKey(*view.lowered, term);
    return found >= 0 ? view.snapshot->link(found) : std::optional<QString>();
}

void DisplayCommand::showEntry(const QString& address)
{
    browsers_.navigateHome(address);
    browsers_.showHome();
    browsers_.hideWebSearch();
}

void DisplayCommand::showSelectedEntry(Trigger trigger)
{
    // The selection, not the typed text, decides the entry.
    const int row = mainWindow_.selectedKeywordRow();
    if (row >= 0)
        mainWindow_.setSearchText(mainWindow_.listedKeyword(row));

    const QString text = mainWindow_.searchText();
    const QString term = exactTerm(text);
    AppContext& context = mainWindow_.context();
    context.pendingHomeAddress = trigger == Trigger::Button ? term : trimSpaces(text).toString();

    const DictionaryView view = mainWindow_.dictionary().current();
    const qsizetype found = firstEqualKey(*view.lowered, term);
    const std::optional<QString> link =
        found >= 0 ? view.snapshot->link(found) : std::optional<QString>();
    if (link)
        context.pendingHomeAddress = *link;

    // An empty list means not found. So does a list that holds no record of the
    // term: the term itself is not sent to the pane.
    if (mainWindow_.listedKeywordCount() == 0 || found < 0) {
        reportKeywordNotFound(mainWindow_, browsers_, trimSpaces(text).toString());
        return;
    }
    // A listed keyword whose record has no address gets a page that says so.
    if (!link || link->isEmpty()) {
        browsers_.showLocalPageInHome(noPageYetHtml(
            trimSpaces(view.snapshot->key(found)).toString(), pageColours(mainWindow_.palette())));
        browsers_.showHome();
        browsers_.hideWebSearch();
        return;
    }
    showEntry(*link);
}

} // namespace lexivane
