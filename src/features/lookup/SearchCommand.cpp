#include "SearchCommand.h"

#include "LookupWriteBack.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

SearchCommand::SearchCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                             LookupDictionary& dictionary, const Settings& settings,
                             Desktop& desktop)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers), dictionary_(dictionary),
      settings_(settings), desktop_(desktop)
{
    connect(&mainWindow, &MainWindow::searchClicked, this, &SearchCommand::runFromButton);
    connect(&mainWindow, &MainWindow::searchEntered, this, &SearchCommand::runFromEnter);
}

void SearchCommand::runFromButton()
{
    run(LookupTrigger::SearchButton);
}

void SearchCommand::runFromEnter()
{
    run(LookupTrigger::Enter);
}

void SearchCommand::run(LookupTrigger trigger)
{
    LookupRequest request = readLookupRequest(mainWindow_, settings_, trigger);
    const DictionaryView view = dictionary_.current();
    request.dictionaryUnreadable = !dictionary_.readable();
    const LookupOutcome outcome = lookUp(request, view);
    writeLookupOutcome(mainWindow_, browsers_, desktop_, view, outcome);
    Q_EMIT lookedUp(outcome);
}

} // namespace lexivane
