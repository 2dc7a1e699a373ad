#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QMenu;
class QWebEngineView;

namespace lexivane {

class Desktop;

// What a right click in a pane was on: a link, the page, selected text.
struct PaneContextTarget
{
    QUrl link;
    QUrl page;
    QString selectedText;
};

// Hands selected text to a new web search, as the search box's web mode would.
using WebSearchRequest = std::function<void(const QString& text)>;

// The caption that offers a web search for the selected text, shortened to its
// first words when the selection is long.
QString webSearchCaption(const QString& selectedText);

// Adds the program's own items after the engine's: "Copy Link Address" on a link,
// "Open in Default Browser" for the link or else the page, and a web search for
// the selected text. The clipboard and the browser are the desktop's.
void addPaneActions(QMenu& menu, const PaneContextTarget& target, Desktop& desktop,
                    const WebSearchRequest& searchWeb);

// Gives the pane a context menu of the engine's items and the program's own.
void installPaneContextMenu(QWebEngineView& pane, Desktop& desktop, WebSearchRequest searchWeb);

} // namespace lexivane
