#include "SavedSearchPage.h"

#include <QLocale>

namespace lexivane {

namespace {

QString hitHtml(const SavedHit& hit)
{
    const SavedCopy& copy = hit.copy;
    const QString name = copy.keywords.isEmpty()
                             ? (copy.title.isEmpty() ? copy.address : copy.title)
                             : copy.keywords.join(QStringLiteral(", "));
    QString html =
        u"<li><a href=\"" +
        htmlEscaped(localCommandAddress(LocalCommand::ShowSavedCopy, copy.address).toString()) +
        u"\"><b>" + isolatedText(name) + u"</b></a>";
    if (!copy.title.isEmpty() && copy.title != name)
        html += u" \u2014 " + isolatedText(copy.title);
    html +=
        u"<br><span class=\"note\">Saved " + htmlEscaped(savedTimeText(copy.savedAt)) + u"</span>";
    // The snippet comes escaped, with <mark> around the matched words.
    if (!hit.snippetHtml.isEmpty())
        html += u"<br><bdi>" + hit.snippetHtml + u"</bdi>";
    return html + u"</li>";
}

QString nothingFoundHtml(const SavedSearchFacts& facts)
{
    QString body;
    if (facts.savedCount == 0) {
        body += u"<p>No entry is saved for offline reading yet. " +
                localCommandLink(LocalCommand::SaveAllEntries, {},
                                 QStringLiteral("Save All Entries for Offline Reading")) +
                u"</p>";
    } else {
        body += u"<p>No saved entry contains " + quotedText(facts.query) + u".</p>";
    }
    if (!facts.similarKeywords.isEmpty()) {
        body += QStringLiteral("<h2>Similar keywords</h2><ul>");
        for (const QString& keyword : facts.similarKeywords)
            body += u"<li>" +
                    localCommandLink(LocalCommand::ShowEntry, keyword, isolatedText(keyword)) +
                    u"</li>";
        body += u"</ul>";
    }
    body += u"<p>" +
            localCommandLink(LocalCommand::SearchWeb, facts.query,
                             u"Search the web for " + quotedText(facts.query)) +
            u"</p>";
    return body;
}

} // namespace

QString savedTimeText(const QDateTime& savedAt)
{
    return QLocale().toString(savedAt.toLocalTime(), QLocale::ShortFormat);
}

QString savedSearchPageHtml(const SavedSearchFacts& facts, const PageColours& colours)
{
    const QString title = u"Inside saved entries: \u201C" + facts.query + u"\u201D";
    QString body = u"<h1>Inside saved entries: " + quotedText(facts.query) + u"</h1>";
    const SavedSearchResult& result = facts.result;
    if (!facts.failure.isEmpty()) {
        body +=
            u"<p>The saved entries cannot be searched: " + htmlEscaped(facts.failure) + u".</p>";
    } else if (result.hits.isEmpty() && result.first == 0) {
        body += nothingFoundHtml(facts);
    } else {
        const int last = result.first + int(result.hits.size());
        body += u"<p class=\"note\">Matches " + QString::number(result.first + 1) + u" to " +
                QString::number(last) + u", best first.</p>";
        body += u"<ol start=\"" + QString::number(result.first + 1) + u"\">";
        for (const SavedHit& hit : result.hits)
            body += hitHtml(hit);
        body += u"</ol><p>";
        if (result.first > 0)
            body += localCommandLink(LocalCommand::SearchSaved, facts.query,
                                     QStringLiteral("Previous matches"),
                                     std::max(0, result.first - kSavedResultsPerPage)) +
                    u' ';
        if (result.more)
            body += localCommandLink(LocalCommand::SearchSaved, facts.query,
                                     QStringLiteral("More matches"), last);
        body += u"</p>";
    }
    return localPage(title, body, colours);
}

} // namespace lexivane
