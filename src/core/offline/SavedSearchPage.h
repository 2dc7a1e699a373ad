#pragma once

#include "SavedIndex.h"
#include "core/pages/LocalPages.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace lexivane {

// The command of a saved entry's link on these pages: show the saved copy of the
// address. The browser windows run it.
inline constexpr QStringView kShowSavedCopyCommand = u"show-saved-copy";

// A saved time as the user reads it: the locale's short date and time, local time.
QString savedTimeText(const QDateTime& savedAt);

// What a search inside the saved entries found, and what to offer when it found nothing.
struct SavedSearchFacts
{
    QString query;
    SavedSearchResult result;
    // Why the search could not be made; empty when it was.
    QString failure;
    // The query holds no word to search for (only markup or punctuation): no
    // search was made.
    bool noWords = false;
    // How many entries are saved at all.
    qsizetype savedCount = 0;
    // Keywords similar to the query, offered when nothing matched.
    QStringList similarKeywords;
};

// The page "Inside saved entries: “text”": the matches best first, each a link to
// its saved copy, with paging; or the reason nothing is listed.
QString savedSearchPageHtml(const SavedSearchFacts& facts, const PageColours& colours);

// The query as a heading shows it: longer than kShownQueryLength characters, its
// start and an ellipsis.
inline constexpr qsizetype kShownQueryLength = 80;
QString shownQuery(const QString& query);

// The page "Saved entries": every saved entry, the one saved last first, each
// with its keywords (a link to its saved copy), title, saved time and size, with
// paging as the search's; or the reason nothing is listed.
QString savedEntriesPageHtml(const Outcome<SavedSearchResult>& listed, qsizetype savedCount,
                             const PageColours& colours);

} // namespace lexivane
