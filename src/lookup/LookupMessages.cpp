#include "LookupMessages.h"

#include "SimilarKeys.h"
#include "browser/BrowserWindows.h"
#include "browser/LocalPageServer.h"
#include "mainwindow/MainWindow.h"

namespace lexivane {

QStringList similarKeywords(const DictionaryView& view, const QString& term)
{
    QStringList keywords;
    for (const qsizetype position : similarKeys(*view.lowered, term))
        keywords.append(view.snapshot->key(position));
    return keywords;
}

void askForSearchTerm(MainWindow& mainWindow)
{
    mainWindow.context().desktop.showMessage(kEmptyTermMessage);
    mainWindow.focusSearchBox();
}

void reportKeywordNotFound(MainWindow& mainWindow, BrowserWindows& browsers, const QString& term,
                           const QString& homeAddress)
{
    mainWindow.context().desktop.showMessage(kKeywordNotFoundMessage);
    const QStringList similar = similarKeywords(mainWindow.dictionary().current(), term);
    browsers.home(homeAddress)
        .showLocalPage(suggestionsPageHtml(term, similar, pageColours(mainWindow.palette())));
    browsers.showHome();
    browsers.hideWebSearch();
    // The user most likely types the term again; the page stays in view beside it.
    mainWindow.focusSearchBox();
}

} // namespace lexivane
