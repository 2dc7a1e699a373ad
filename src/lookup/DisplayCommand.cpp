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
    // term, or a record with no address: the term itself is not sent to the pane.
    if (mainWindow_.listedKeywordCount() == 0 || !link) {
        reportKeywordNotFound(mainWindow_);
        return;
    }
    browsers_.navigateHome(context.pendingHomeAddress);
    browsers_.showHome();
    browsers_.hideWebSearch();
}

} // namespace lexivane
