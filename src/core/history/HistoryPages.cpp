/*
 * Builds the HTML of the local History and Favorites pages. Each keyword becomes a link that
 * carries a command name and the keyword as its argument, which the program acts on when clicked.
 * Text from records is escaped or isolated before it goes into the markup.
 */
#include "HistoryPages.h"

namespace lexivane {

namespace {

// The keyword is the command's argument and is also the link's visible text, passed through
// isolatedHtml.
QString entryLink(const QString& keyword)
{
    return localCommandLinkHtml(kShowEntryCommand, keyword, isolatedHtml(keyword));
}

// The html is inserted as given, so callers escape it first.
QString note(const QString& html)
{
    return u"<span class=\"note\">" + html + u"</span>";
}

} // namespace

QString historyPageHtml(const QList<HistoryDay>& days, bool keepHistory, const QLocale& locale,
                        const PageColours& colours)
{
    QString body = QStringLiteral("<h1>History</h1>");
    // This note comes before the empty check, so it appears even when there are no records.
    if (!keepHistory)
        body += QStringLiteral("<p class=\"note\">Keep History is off: the keywords you read "
                               "now are not recorded.</p>");
    // With no days, the page has no Clear History link.
    if (days.isEmpty()) {
        body += QStringLiteral("<p>No keyword has been recorded.</p>");
        return localPageHtml(QStringLiteral("History"), body, colours);
    }
    body += u"<p>" +
            localCommandLinkHtml(kClearHistoryCommand, {}, QStringLiteral("Clear History")) +
            u"</p>";
    for (const HistoryDay& day : days) {
        body += u"<h2>" + htmlEscaped(day.heading) + u"</h2><ul>";
        for (const HistoryRecord& record : day.records) {
            // Times are stored in UTC and shown in local time in the locale's short format; a
            // record at 16:40 UTC shows as 17:40 in a UTC+1 zone.
            const QString time =
                locale.toString(record.time.toLocalTime().time(), QLocale::ShortFormat);
            body += u"<li>" + entryLink(record.keyword) + u' ' + note(htmlEscaped(time)) + u"</li>";
        }
        body += u"</ul>";
    }
    return localPageHtml(QStringLiteral("History"), body, colours);
}

QString favoritesPageHtml(const FavoritesList& favorites,
                          const std::function<bool(const QString&)>& inDictionary,
                          const PageColours& colours)
{
    QString body = QStringLiteral("<h1>Favorites</h1>");
    if (favorites.isEmpty()) {
        body += QStringLiteral("<p>No favorites yet. Choose Add to Favorites (Ctrl+D) while an "
                               "entry is shown to keep its keyword here.</p>");
        return localPageHtml(QStringLiteral("Favorites"), body, colours);
    }
    body += u"<ul>";
    for (const Favorite& favorite : favorites) {
        body += u"<li>" + entryLink(favorite.keyword);
        // inDictionary is called once per favorite each time the page is built.
        if (!inDictionary(favorite.keyword))
            body += u' ' + note(QStringLiteral("(not in this dictionary)"));
        // The address line appears only when the favorite has an address.
        if (!favorite.address.isEmpty())
            body += u"<br>" + note(isolatedHtml(favorite.address));
        // The Remove link carries the same keyword, so the remove-favorite command removes that
        // keyword.
        body += u"<br>" +
                localCommandLinkHtml(kRemoveFavoriteCommand, favorite.keyword,
                                     QStringLiteral("Remove")) +
                u"</li>";
    }
    body += u"</ul>";
    return localPageHtml(QStringLiteral("Favorites"), body, colours);
}

} // namespace lexivane
