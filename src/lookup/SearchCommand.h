#pragma once

#include "MainWindow.h"

#include <QObject>

namespace lexivane {

class BrowserWindows;

// The search box's command, run by the Search button and by Enter in the box.
// The two triggers share the dictionary searches and differ where the user
// sees it: Enter goes to the web search first whatever the box holds, reloads the
// list for an empty box, and shows the home window instead of sending its pane
// the search text.
class SearchCommand final : public QObject
{
    Q_OBJECT
public:
    SearchCommand(MainWindow& mainWindow, BrowserWindows& browsers);

    void runFromButton();
    void runFromEnter();

private:
    enum class Trigger
    {
        Button,
        Enter
    };
    // Lists the matches of the box's text under the mode (Exact or WildCard).
    void listMatches(SearchMode mode, Trigger trigger);

    MainWindow& mainWindow_;
    BrowserWindows& browsers_;
};

} // namespace lexivane
