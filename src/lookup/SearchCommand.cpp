#include "SearchCommand.h"

#include "LookupWriteBack.h"
#include "mainwindow/MainWindow.h"

namespace lexivane {

SearchCommand::SearchCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                             const Settings& settings)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers), settings_(settings)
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
    const DictionaryView view = mainWindow_.dictionary().current();
    request.dictionaryUnreadable = !mainWindow_.dictionary().readable();
    const LookupOutcome outcome = lookUp(request, view);
    writeLookupOutcome(mainWindow_, browsers_, view, outcome);
    Q_EMIT lookedUp(outcome);
}

} // namespace lexivane
