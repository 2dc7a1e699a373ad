/*
 * Runs the Display command from three starts: the window's lookupAsked signal, page links carrying
 * kShowEntryCommand, and selection changes. Each start reads the window into a LookupRequest with
 * its own trigger, and run passes it to runLookup and emits lookedUp with the outcome. A selection
 * change only restarts the single-shot selectionRest_ timer, so a burst of changes ends in one
 * lookup.
 */
#include "DisplayCommand.h"

#include "LookupWriteBack.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

DisplayCommand::DisplayCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                               LookupDictionary& dictionary, const Settings& settings,
                               Desktop& desktop)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers), dictionary_(dictionary),
      settings_(settings), desktop_(desktop)
{
    connect(&mainWindow, &MainWindow::lookupAsked, this, [this](LookupTrigger trigger) {
        // Any other trigger does nothing here.
        if (trigger == LookupTrigger::DisplayButton)
            runFromButton();
        else if (trigger == LookupTrigger::DoubleClick)
            runFromDoubleClick();
    });
    browsers.handleLocalCommand(kShowEntryCommand, this, [this](const QString& keyword, int) {
        // The link's int argument is not used.
        showChosenKeyword(keyword);
    });
    // Restarting pushes the timeout back: three selection changes 100 ms apart give a single
    // lookup 150 ms after the third.
    selectionRest_.setSingleShot(true);
    selectionRest_.setInterval(kSelectionRest);
    connect(&selectionRest_, &QTimer::timeout, this, &DisplayCommand::runFromSelection);
    connect(&mainWindow, &MainWindow::selectedKeywordChanged, this, [this] {
        // Checked here and again at timeout, so turning the preference off in between cancels the
        // pending lookup.
        if (settings_.showEntryOnSelection())
            selectionRest_.start();
    });
}

void DisplayCommand::runFromButton()
{
    run(readLookupRequest(mainWindow_, settings_, LookupTrigger::DisplayButton));
}

void DisplayCommand::runFromDoubleClick()
{
    run(readLookupRequest(mainWindow_, settings_, LookupTrigger::DoubleClick));
}

void DisplayCommand::runFromSelection()
{
    // The preference is checked first: with it off, moving through the list reads nothing.
    if (!settings_.showEntryOnSelection())
        return;
    run(readLookupRequest(mainWindow_, settings_, LookupTrigger::Selection));
}

void DisplayCommand::showChosenKeyword(const QString& keyword)
{
    LookupRequest request = readLookupRequest(mainWindow_, settings_, LookupTrigger::ChosenOnPage);
    // Only the box text is replaced; every other field comes from the window as it is.
    request.boxText = keyword;
    run(std::move(request));
}

void DisplayCommand::run(LookupRequest request)
{
    // A command that shows an entry now makes the selection's pending one moot.
    if (request.trigger != LookupTrigger::Selection)
        selectionRest_.stop();
    Q_EMIT lookedUp(runLookup(std::move(request), dictionary_, mainWindow_, browsers_, desktop_));
}

} // namespace lexivane
