/*
 * Shows the lookup messages through Desktop and then focuses the search box; for a missing keyword
 * it builds a page of suggested keywords from the dictionary view and shows it in the home window.
 */
#include "LookupMessages.h"

#include "core/lookup/NotFoundSuggestions.h"
#include "core/platform/Desktop.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

void askForSearchTerm(Desktop& desktop, MainWindow& mainWindow)
{
    desktop.showMessage(kEmptyTermMessage);
    mainWindow.focusSearchBox();
}

void reportKeywordNotFound(Desktop& desktop, MainWindow& mainWindow, BrowserWindows& browsers,
                           const DictionaryView& view, const QString& term,
                           const QString& homeAddress)
{
    desktop.showMessage(kKeywordNotFoundMessage);
    // No other forms are passed, so the suggestions come from the term alone.
    showKeywordNotFoundPage(mainWindow, browsers, view, term, {}, homeAddress);
}

void showKeywordNotFoundPage(MainWindow& mainWindow, BrowserWindows& browsers,
                             const DictionaryView& view, const QString& term,
                             const QStringList& otherForms, const QString& homeAddress)
{
    const SuggestedKeywords suggested = suggestedKeywords(view, term, otherForms);
    // The page's colours come from the window's palette.
    browsers.home(homeAddress)
        .showLocalPage(suggestionsPageHtml(term, suggested, pageColours(mainWindow.palette())));
    browsers.showHome();
    // The home window is shown before the web-search window is hidden.
    browsers.hideWebSearch();
    // The user most likely types the term again; the page stays in view beside it.
    mainWindow.focusSearchBox();
}

} // namespace lexivane
