#include "DisplayCommand.h"

#include "LookupMessages.h"
#include "MainWindow.h"
#include "browser/BrowserWindows.h"

namespace lexivane {

DisplayCommand::DisplayCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    connect(&mainWindow, &MainWindow::displayClicked, this, &DisplayCommand::runFromButton);
    connect(&mainWindow, &MainWindow::keywordListDoubleClicked, this,
            &DisplayCommand::runFromDoubleClick);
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

void DisplayCommand::runFromSelection()
{
    if (!mainWindow_.context().preferences.showEntryOnSelection)
        return;
    const int row = mainWindow_.selectedKeywordRow();
    if (row < 0)
        return;
    // A keyword without an entry leaves the pane where it is, without a word.
    const std::optional<QString> link = entryLink(exactTerm(mainWindow_.listedKeyword(row)));
    if (!link)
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

    const std::optional<QString> link = entryLink(term);
    if (link)
        context.pendingHomeAddress = *link;

    // An empty list means not found. So does a list that holds no record of the
    // term, or a record with no address: the term itself is not sent to the pane.
    if (mainWindow_.listedKeywordCount() == 0 || !link) {
        reportKeywordNotFound(mainWindow_);
        return;
    }
    showEntry(context.pendingHomeAddress);
}

} // namespace lexivane
