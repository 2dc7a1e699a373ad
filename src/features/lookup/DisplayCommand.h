#pragma once

#include "core/lookup/LookupRule.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

namespace lexivane {

class BrowserWindows;
class Desktop;
class LookupDictionary;
class MainWindow;
class Settings;

// Shows the entry of the keyword selected in the list: the Display button and a
// double click on the list. The selected keyword goes into the search box, the
// first record whose keyword equals it (letter case aside) gives the address, and
// the home pane opens it (the selected row's own record; with nothing selected,
// the first whose keyword equals the box's text). In web-search mode the Display button runs a new
// web search instead; a double click always looks the keyword up. A keyword whose record holds no
// address shows a page that says so. With "Show Entry on Selection" on, a selected keyword shows
// its entry the same way once the selection has rested a moment, but leaves the search box as it is
// and shows no message. The lookup rule decides; the command reads the window and writes the
// outcome back.
class DisplayCommand final : public QObject
{
    Q_OBJECT
public:
    DisplayCommand(MainWindow& mainWindow, BrowserWindows& browsers, LookupDictionary& dictionary,
                   const Settings& settings, Desktop& desktop);

    void runFromButton();
    void runFromDoubleClick();
    void runFromSelection();

    // How long the selection must rest before its entry loads: arrows held down
    // or pressed in a row pass keywords without loading each one.
    static constexpr std::chrono::milliseconds kSelectionRest{150};
    // A keyword chosen on one of the program's pages: into the search box, listed
    // with its Exact matches, and its entry shown as the Display button would.
    void showChosenKeyword(const QString& keyword);

Q_SIGNALS:
    // A lookup has been written back.
    void lookedUp(const lexivane::LookupOutcome& outcome);

private:
    void run(LookupRequest request);

    MainWindow& mainWindow_;
    BrowserWindows& browsers_;
    LookupDictionary& dictionary_;
    const Settings& settings_;
    Desktop& desktop_;
    QTimer selectionRest_;
};

} // namespace lexivane
