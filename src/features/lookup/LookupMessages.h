#pragma once

#include <QString>
#include <QStringList>

namespace lexivane {

class BrowserWindows;
class Desktop;
class MainWindow;
struct DictionaryView;

// The two messages of the lookup commands.
inline const QString kEmptyTermMessage = QStringLiteral("Please Enter Search Term");
inline const QString kKeywordNotFoundMessage =
    QStringLiteral("Keyword not found - Please search in google\r"
                   "Or write to us so that we can add the term in our dictionary");

// Each shows its message and hands the keyboard back to the search box.
void askForSearchTerm(Desktop& desktop, MainWindow& mainWindow);
// After its message, the home window comes to the front with a page of the
// keywords of the dictionary similar to the term, as links, and a web search for
// it. A home window that has to be made first opens homeAddress.
void reportKeywordNotFound(Desktop& desktop, MainWindow& mainWindow, BrowserWindows& browsers,
                           const DictionaryView& view, const QString& term,
                           const QString& homeAddress = {});
// The same page without the message, for a term looked up elsewhere (the popup);
// otherForms are the keywords offered first.
void showKeywordNotFoundPage(MainWindow& mainWindow, BrowserWindows& browsers,
                             const DictionaryView& view, const QString& term,
                             const QStringList& otherForms = {}, const QString& homeAddress = {});

} // namespace lexivane
