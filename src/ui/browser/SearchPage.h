#pragma once

#include "core/platform/WebEndpoints.h"

#include <QString>

class QWebEngineView;

namespace lexivane {

// The two windows carry their own copy of the search page. They differ only in
// the end of the body: the home window's shares the closing comment's line, the
// web-search window's stands on a line of its own.
enum class SearchPageCopy
{
    Home,
    WebSearch
};

// The search page: a form that sends the query to the search engine's
// custom-search endpoint. Lines end with CR LF, the last one too.
QString searchPageText(const WebEndpoints& endpoints, SearchPageCopy copy);

// The query a new web search runs: the search box's text as it stands, or
// nothing when the box holds only blanks.
QString webSearchQuery(const QString& searchBoxText);

// Writes the page into the pane's blank document, puts the query into its query
// field and presses its search button; the engine's answer then replaces the page.
// The query travels as data, so no text typed into the search box can change the
// page or the script. Missing pieces are skipped.
void fillSearchPage(QWebEngineView& pane, const QString& pageText, const QString& query);

} // namespace lexivane
