/*
 * Builds the HTML of two local pages about saved entries: a search inside them and a list of all
 * of them. savedSearchPageHtml picks one case: a query with no words, a search failure, nothing
 * found on the first page, or a list of hits. savedEntriesPageHtml lists the entries newest first.
 * Both number their ordered list from result.first + 1 and use pagingHtml, whose links run
 * kSearchSavedCommand again with a new offset; an empty query gives the entry-list labels.
 */
#include "SavedSearchPage.h"

#include "core/pages/SizeText.h"

#include <QLocale>

namespace lexivane {

namespace {

QString hitHtml(const SavedHit& hit)
{
    const SavedCopy& copy = hit.copy;
    // The shown name is the keywords joined by commas, for example "tarot, cards"; failing that,
    // the title; failing that, the address.
    const QString name = copy.keywords.isEmpty()
                             ? (copy.title.isEmpty() ? copy.address : copy.title)
                             : copy.keywords.join(QStringLiteral(", "));
    QString html =
        u"<li><a href=\"" +
        htmlEscaped(localCommandAddress(kShowSavedCopyCommand, copy.address).toString()) +
        u"\"><b>" + isolatedText(name) + u"</b></a>";
    // The title is added only when it differs from the name, so an entry without keywords does not
    // show its title twice.
    if (!copy.title.isEmpty() && copy.title != name)
        html += u" \u2014 " + isolatedText(copy.title);
    // What the entry is, when the snippet does not show it already.
    const QString sentence = copy.firstSentence.value_or(QString());
    if (!hit.snippetFromLead && !sentence.isEmpty())
        html += u"<br><i>" + isolatedText(sentence) + u"</i>";
    html +=
        u"<br><span class=\"note\">Saved " + htmlEscaped(savedTimeText(copy.savedAt)) + u"</span>";
    // The snippet comes escaped, with <mark> around the matched words.
    if (!hit.snippetHtml.isEmpty())
        html += u"<br><bdi>" + hit.snippetHtml + u"</bdi>";
    return html + u"</li>";
}

// Paging links: to the page before, and to the one after when more follow.
QString pagingHtml(const SavedSearchResult& result, const QString& query)
{
    // One past the last hit shown, and the offset of the following page: first 20 with 20 hits
    // gives 40.
    const int last = result.first + int(result.hits.size());
    QString html = QStringLiteral("<p>");
    // The earlier page's offset is clamped at 0, so an offset of less than a page goes back to the
    // first page.
    if (result.first > 0)
        html += localCommandLink(kSearchSavedCommand, query,
                                 query.isEmpty() ? QStringLiteral("Newer entries")
                                                 : QStringLiteral("Previous matches"),
                                 std::max(0, result.first - kSavedResultsPerPage)) +
                u' ';
    if (result.more)
        html += localCommandLink(kSearchSavedCommand, query,
                                 query.isEmpty() ? QStringLiteral("Older entries")
                                                 : QStringLiteral("More matches"),
                                 last);
    return html + u"</p>";
}

QString nothingFoundHtml(const SavedSearchFacts& facts)
{
    QString body;
    // An empty store offers to save everything; otherwise the page names the query that matched
    // nothing.
    if (facts.savedCount == 0) {
        body += u"<p>No entry is saved for offline reading yet. " +
                localCommandLink(kSaveAllEntriesCommand, {},
                                 QStringLiteral("Save All Entries for Offline Reading")) +
                u"</p>";
    } else {
        body += u"<p>No saved entry contains " + quotedText(facts.query) + u".</p>";
    }
    // Similar keywords are listed only when the caller supplied some, each as a link to that
    // entry.
    if (!facts.similarKeywords.isEmpty()) {
        body += QStringLiteral("<h2>Similar keywords</h2><ul>");
        for (const QString& keyword : facts.similarKeywords)
            body += u"<li>" + localCommandLink(kShowEntryCommand, keyword, isolatedText(keyword)) +
                    u"</li>";
        body += u"</ul>";
    }
    // Whichever case applies, the page ends with a link to search the web for the same query.
    body += u"<p>" +
            localCommandLink(kSearchWebCommand, facts.query,
                             u"Search the web for " + quotedText(facts.query)) +
            u"</p>";
    return body;
}

} // namespace

QString savedTimeText(const QDateTime& savedAt)
{
    // The time is converted to local time and formatted in the default locale's short format.
    return QLocale().toString(savedAt.toLocalTime(), QLocale::ShortFormat);
}

QString shownQuery(const QString& query)
{
    if (query.size() <= kShownQueryLength)
        return query;
    // Counted in UTF-16 units: when unit 79 (index cut - 1) is a high surrogate, the cut moves to
    // 79 so the pair stays whole, and 79 units plus the ellipsis are shown.
    qsizetype cut = kShownQueryLength;
    // Never between the two halves of a character written as two UTF-16 units.
    if (query.at(cut - 1).isHighSurrogate())
        --cut;
    return query.left(cut) + u'\u2026';
}

QString savedSearchPageHtml(const SavedSearchFacts& facts, const PageColours& colours)
{
    // The heading and title show the shortened query, while the paging and web links carry the
    // full one.
    const QString shown = shownQuery(facts.query);
    const QString title = u"Inside saved entries: \u201C" + shown + u"\u201D";
    QString body = u"<h1>Inside saved entries: " + quotedText(shown) + u"</h1>";
    const SavedSearchResult& result = facts.result;
    // The query having no words is checked before any failure, so such a query never reports a
    // search error.
    if (facts.noWords) {
        body += u"<p>" + quotedText(shown) +
                u" holds no word to search for: markup and punctuation are left out. Type "
                u"the words the saved entries should contain.</p>";
    } else if (!facts.failure.isEmpty()) {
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
        body += u"</ol>" + pagingHtml(result, facts.query);
    }
    return localPage(title, body, colours);
}

QString savedEntriesPageHtml(const Outcome<SavedSearchResult>& listed, qsizetype savedCount,
                             const PageColours& colours)
{
    const QString title = QStringLiteral("Saved entries");
    QString body = u"<h1>" + title + u"</h1>";
    // A listing failure shows only its reason, with no list and no paging.
    if (!listed) {
        body += u"<p>The saved entries cannot be listed: " + htmlEscaped(listed.error()) + u".</p>";
        return localPage(title, body, colours);
    }
    const SavedSearchResult& result = *listed;
    // The first page being empty means nothing is saved, so the page offers to save all entries.
    if (result.hits.isEmpty() && result.first == 0) {
        body += u"<p>No entry is saved for offline reading yet. " +
                localCommandLink(kSaveAllEntriesCommand, {},
                                 QStringLiteral("Save All Entries for Offline Reading")) +
                u"</p>";
        return localPage(title, body, colours);
    }
    const int last = result.first + int(result.hits.size());
    // The total comes from the caller's savedCount, not from the result, so it may lag a store
    // that has just finished.
    body += u"<p class=\"note\">Entries " + QString::number(result.first + 1) + u" to " +
            QString::number(last) + u" of " + QString::number(savedCount) +
            u", the one saved last first.</p>";
    body += u"<ol start=\"" + QString::number(result.first + 1) + u"\">";
    for (const SavedHit& hit : result.hits) {
        const SavedCopy& copy = hit.copy;
        const QString name = copy.keywords.isEmpty()
                                 ? (copy.title.isEmpty() ? copy.address : copy.title)
                                 : copy.keywords.join(QStringLiteral(", "));
        body += u"<li>" + localCommandLink(kShowSavedCopyCommand, copy.address,
                                           u"<b>" + isolatedText(name) + u"</b>");
        if (!copy.title.isEmpty() && copy.title != name)
            body += u" \u2014 " + isolatedText(copy.title);
        body += u"<br><span class=\"note\">Saved " + htmlEscaped(savedTimeText(copy.savedAt)) +
                u", " + sizeText(copy.size) + u"</span></li>";
    }
    // An empty query makes pagingHtml label its links as newer and older entries.
    body += u"</ol>" + pagingHtml(result, {});
    return localPage(title, body, colours);
}

} // namespace lexivane
