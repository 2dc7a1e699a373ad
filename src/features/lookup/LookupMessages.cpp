#include "LookupMessages.h"

#include "core/lookup/NotFoundSuggestions.h"
#include "core/platform/Desktop.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

SuggestedKeywords suggestedKeywords(const DictionaryView& view, const QString& term,
                                    const QStringList& otherForms)
{
    const NotFoundSuggestions found = notFoundSuggestions(*view.lowered, term);
    // A keyword offered as another form of the term is offered once.
    const auto keys = [&view, &otherForms](const std::vector<qsizetype>& positions) {
        QStringList keywords;
        for (const qsizetype position : positions)
            if (!otherForms.contains(view.snapshot->key(position)))
                keywords.append(view.snapshot->key(position));
        return keywords;
    };
    SuggestedKeywords suggested{keys(found.beginning),
                                found.beginningCount - qsizetype(found.beginning.size()),
                                keys(found.similar)};
    suggested.otherForms = otherForms;
    return suggested;
}

QStringList similarKeywords(const DictionaryView& view, const QString& term)
{
    const SuggestedKeywords suggested = suggestedKeywords(view, term);
    return suggested.beginning + suggested.similar;
}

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
    showKeywordNotFoundPage(mainWindow, browsers, view, term, {}, homeAddress);
}

void showKeywordNotFoundPage(MainWindow& mainWindow, BrowserWindows& browsers,
                             const DictionaryView& view, const QString& term,
                             const QStringList& otherForms, const QString& homeAddress)
{
    const SuggestedKeywords suggested = suggestedKeywords(view, term, otherForms);
    browsers.home(homeAddress)
        .showLocalPage(suggestionsPageHtml(term, suggested, pageColours(mainWindow.palette())));
    browsers.showHome();
    browsers.hideWebSearch();
    // The user most likely types the term again; the page stays in view beside it.
    mainWindow.focusSearchBox();
}

} // namespace lexivane
