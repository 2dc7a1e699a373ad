/*
 * Turns a lookup request into a lookup. Lookups come from the main window's lookupAsked signal or
 * from a term handed over from elsewhere. Each path reads a fresh request from the window and
 * settings with readLookupRequest. run then passes it to runLookup, which applies the rule to the
 * dictionary and writes the outcome back, and afterwards emits lookedUp with that outcome.
 */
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
    connect(&mainWindow, &MainWindow::lookupAsked, this, [this](LookupTrigger trigger) {
        // Any trigger other than SearchButton or Enter is ignored here.
        if (trigger == LookupTrigger::SearchButton)
            runFromButton();
        else if (trigger == LookupTrigger::Enter)
            runFromEnter();
    });
}

void SearchCommand::runFromButton()
{
    run(readLookupRequest(mainWindow_, settings_, LookupTrigger::SearchButton));
}

void SearchCommand::runFromEnter()
{
    run(readLookupRequest(mainWindow_, settings_, LookupTrigger::Enter));
}

void SearchCommand::lookUpHandedOver(const QString& term)
{
    // The request is read as for Enter, then the handed term replaces the box text and the flag
    // marks it as not typed in the box.
    LookupRequest request = readLookupRequest(mainWindow_, settings_, LookupTrigger::Enter);
    request.boxText = term;
    request.termHandedOver = true;
    run(std::move(request));
}

void SearchCommand::run(LookupRequest request)
{
    Q_EMIT lookedUp(runLookup(std::move(request), dictionary_, mainWindow_, browsers_, desktop_));
}

} // namespace lexivane
