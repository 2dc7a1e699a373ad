#include "SearchCommand.h"

#include "LookupMessages.h"
#include "MainWindow.h"
#include "browser/BrowserWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lexivane {

SearchCommand::SearchCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    connect(mainWindow.searchButton, &QPushButton::clicked, this, &SearchCommand::runFromButton);
    connect(mainWindow.searchBox, &QLineEdit::returnPressed, this, &SearchCommand::runFromEnter);
}

SearchCommand::Mode SearchCommand::mode() const
{
    if (mainWindow_.exactOption->isChecked())
        return Mode::Exact;
    if (mainWindow_.wildcardOption->isChecked())
        return Mode::WildCard;
    return Mode::Google;
}

void SearchCommand::runFromButton()
{
    const QString text = mainWindow_.searchBox->text();
    if (exactTerm(text).isEmpty()) {
        askForTerm();
        return;
    }
    const Mode selected = mode();
    if (selected == Mode::Google) {
        browsers_.openWebSearch(text);
        return;
    }
    listMatches(selected, Trigger::Button);
    if (mainWindow_.keywordListModel->count() == 0) {
        reportNotFound();
        return;
    }
    browsers_.navigateHome(trimSpaces(text).toString());
}

void SearchCommand::runFromEnter()
{
    const QString text = mainWindow_.searchBox->text();
    const Mode selected = mode();
    if (selected == Mode::Google) {
        browsers_.openWebSearch(text);
        return;
    }
    // Only a box with nothing at all in it counts as empty here.
    if (text.isEmpty()) {
        mainWindow_.listAllKeywords();
        askForTerm();
        return;
    }
    listMatches(selected, Trigger::Enter);
    if (mainWindow_.keywordListModel->count() == 0) {
        reportNotFound();
        return;
    }
    browsers_.showHome();
    browsers_.hideWebSearch();
}

void SearchCommand::listMatches(Mode mode, Trigger trigger)
{
    const QString text = mainWindow_.searchBox->text();
    const DictionaryView view = mainWindow_.dictionary().current();
    if (mode == Mode::WildCard) {
        const QString pattern = wildCardPattern(text);
        // The pattern stays behind in pendingHomeAddress, where the home window's next
        // load would read it.
        mainWindow_.context().pendingHomeAddress = pattern;
        mainWindow_.keywordListModel->setRows(view, wildCardMatches(*view.lowered, pattern));
        return;
    }
    // With the Search button an empty dictionary leaves the list as it was; the
    // list then decides whether the term counts as found.
    if (view.size() != 0)
        mainWindow_.keywordListModel->setRows(view, exactMatches(*view.lowered, exactTerm(text)));
    else if (trigger == Trigger::Enter)
        mainWindow_.keywordListModel->clear();
}

void SearchCommand::askForTerm()
{
    mainWindow_.context().desktop.showMessage(kEmptyTermMessage);
    mainWindow_.searchBox->setFocus();
}

void SearchCommand::reportNotFound()
{
    mainWindow_.context().desktop.showMessage(kKeywordNotFoundMessage);
    mainWindow_.searchBox->setFocus();
}

} // namespace lexivane
