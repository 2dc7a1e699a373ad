#pragma once

#include "core/lookup/LookupRule.h"

#include <QObject>

namespace lexivane {

class BrowserWindows;
class Desktop;
class LookupDictionary;
class MainWindow;
class Settings;

// The search box's command, run by the Search button and by Enter in the box.
// The two triggers share the dictionary searches and differ where the user
// sees it: Enter goes to the web search first whatever the box holds, reloads the
// list for an empty box, and shows the home window instead of sending its pane
// the search text. The lookup rule decides; the command reads the window and
// writes the outcome back.
class SearchCommand final : public QObject
{
    Q_OBJECT
public:
    SearchCommand(MainWindow& mainWindow, BrowserWindows& browsers, LookupDictionary& dictionary,
                  const Settings& settings, Desktop& desktop);

    void runFromButton();
    void runFromEnter();
    // A term from elsewhere (a later start, the popup), looked up as Enter would
    // look it up in the box; the box takes it.
    void lookUpHandedOver(const QString& term);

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
};

} // namespace lexivane
