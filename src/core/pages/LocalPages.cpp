/*
 * Builds the program's own HTML pages (start, help, keyword-not-found and load-failure pages) and
 * the internal links they carry. Every page goes through page(), which wraps a body in one
 * document with the palette's colours and a content policy that allows inline style only. Text
 * from the user or the dictionary is passed through htmlEscaped, and where it sits in running
 * text, through isolated. Links point at addresses of kLocalScheme built by localCommandAddress;
 * parseLocalCommand turns such an address back into its command, argument and start number. The
 * public wrappers near the end give other page builders the same helpers.
 */
#include "LocalPages.h"

#include "SizeText.h"

#include <QUrlQuery>
#include <algorithm>

namespace lexivane {

namespace {

// Name of the query item that carries a link's argument; parseLocalCommand refuses an address
// without it, even when its value would be empty.
const QString kTextItem = QStringLiteral("text");

// Lower-case letters and hyphens, at least one letter.
bool isCommandName(QStringView name)
{
    // With the empty case and a leading hyphen refused, the first character must be a letter: "-x"
    // fails, while "save-all-" passes.
    if (name.isEmpty() || name.startsWith(u'-'))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return (c >= u'a' && c <= u'z') || c == u'-'; });
}
// Name of the optional query item that holds a start number; localCommandAddress leaves it out
// when the number is 0.
const QString kFromItem = QStringLiteral("from");

// Typed or dictionary text inside running text: isolated, so that right-to-left
// text keeps its own direction without turning the sentence around it.
QString isolated(const QString& text)
{
    // Escaped before it is wrapped, so a keyword such as "<b>" shows as typed instead of becoming
    // markup.
    return u"<bdi>" + htmlEscaped(text) + u"</bdi>";
}

QString link(QStringView command, const QString& argument, const QString& caption, int from = 0)
{
    // Only the address is escaped here, which turns the "&" between query items into "&amp;"
    // inside the attribute. The caption goes in as it is, so callers pass HTML and escape or
    // isolate any typed text themselves.
    return u"<a href=\"" + htmlEscaped(localCommandAddress(command, argument, from).toString()) +
           u"\">" + caption + u"</a>";
}

QString quoted(const QString& text)
{
    // Curly double quotes around the escaped, isolated text: ab becomes “<bdi>ab</bdi>”.
    return u"\u201C" + isolated(text) + u"\u201D";
}

// One page: relative sizes only, so that it reads at any zoom; the palette's
// colours; nothing loaded from anywhere.
QString page(const QString& title, const QString& body, const PageColours& colours)
{
    // default-src 'none' with only inline style allowed stops the page from fetching scripts,
    // images or style sheets. The colour values sit inside the style element, so they are escaped
    // too. The body goes in unescaped because callers build it as HTML.
    return u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           u"<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           u"style-src 'unsafe-inline'\">"
           u"<title>" +
           htmlEscaped(title) +
           u"</title><style>"
           u"body{background:" +
           htmlEscaped(colours.background) + u";color:" + htmlEscaped(colours.text) +
           u";font-family:sans-serif;font-size:100%;line-height:1.5;margin:1.5em;"
           u"max-width:40em;overflow-wrap:anywhere}"
           u"a{color:" +
           htmlEscaped(colours.link) +
           u"}"
           u"h1{font-size:1.5em;margin:0 0 .5em}"
           u"h2{font-size:1.15em;margin:1.2em 0 .3em}"
           u".note{color:" +
           htmlEscaped(colours.muted) +
           u"}"
           u"ul{padding-left:1.5em}li{margin:.2em 0}"
           u"</style></head><body>\n" +
           body + u"\n</body></html>\n";
}

QString webSearchLink(const QString& term, const QString& captionStart)
{
    // The term is the link's argument and, quoted, the end of its caption; captionStart is HTML as
    // given.
    return link(kSearchWebCommand, term, captionStart + quoted(term));
}

// How to search, the keys and the menus: the help page, and the start page when
// the maker's site is out of reach.
QString helpSections()
{
    // Fixed markup that holds no caller text, so nothing in it is escaped.
    return QStringLiteral(
        u"<h2>How to search</h2><ul>"
        u"<li><b>Exact</b> lists the keywords that begin with the term.</li>"
        u"<li><b>WildCard</b> lists the keywords that contain it anywhere.</li>"
        u"<li><b>Google</b> searches the web for it.</li>"
        u"<li>Type the term and press Enter, or choose Search, to list the matches.</li>"
        u"<li>Choose Display, or double-click a keyword, to show its entry.</li></ul>"
        u"<h2>Keys</h2><ul>"
        u"<li>Down in the search box: into the keyword list.</li>"
        u"<li>Enter in the keyword list: show the selected keyword's entry.</li>"
        u"<li>Letters typed in the keyword list: added to the search box.</li>"
        u"<li>Escape in the keyword list: back to the search box; in the search box: empty "
        u"it.</li>"
        u"<li>Ctrl+L: to the search box.</li>"
        u"<li>Ctrl+F: find in the page.</li>"
        u"<li>F5 or Ctrl+R: load the page again.</li>"
        u"<li>Ctrl+W or Ctrl+F4: close the window in front.</li>"
        u"<li>F1: this help.</li></ul>"
        u"<h2>View menu</h2><ul>"
        u"<li>Filter as You Type: list the matches while you type.</li>"
        u"<li>Show Entry on Selection: show an entry as soon as its keyword is "
        u"selected.</li>"
        u"<li>Enter Shows the Entry: Enter lists the matches and, when one of them is the "
        u"term itself, shows its entry too.</li>"
        u"<li>Pages Fill the Window: the pages take the whole room beside the search and "
        u"follow the window as it is made larger or smaller; off, they keep their size.</li>"
        u"<li>Keep History: record the entries you read.</li>"
        u"<li>Read Saved Copies First: show an entry from its saved copy, without the "
        u"network.</li>"
        u"<li>Reader View (F9): the article of each entry alone, without the site around "
        u"it, saved copies included; a page without an article is shown as it is.</li>"
        u"<li>Search Inside Saved Entries (Ctrl+Shift+F): find the search box's words in "
        u"the entries saved for offline reading; with the box empty, list them all.</li>"
        u"<li>Zoom In, Zoom Out and Actual Size: the page's text size.</li></ul>"
        u"<h2>Other menus</h2><ul>"
        u"<li>File, Update: add the entries of an update file to the dictionary.</li>"
        u"<li>File, Save All Entries for Offline Reading: save every entry's page so that "
        u"it can be read without the network.</li>"
        u"<li>History: Back (Alt+Left) and Forward (Alt+Right), the keywords read last, and "
        u"Show All History (Ctrl+H).</li>"
        u"<li>Favorites: Add to Favorites or Remove from Favorites (Ctrl+D), the favorites, "
        u"Show All Favorites, Export Favorites and Import Favorites.</li>"
        u"<li>File, Exit: leave the program.</li>"
        u"<li>Help: Online Help, Visit Us Online, Check for Software Update and About "
        u"Software.</li></ul>");
}

// Title shared by the three load-failure pages.
const QString kNotLoadedTitle = QStringLiteral("Page not loaded");
// Longer addresses are shown cut in the middle; the links keep them whole.
constexpr qsizetype kShownAddressLength = 120;

// The two ways on from a page that did not load, as list items.
QString retryLinks(const QString& address)
{
    // Both links carry the full address as their argument, however shortened the page shows it.
    return u"<li>" + link(kTryAgainCommand, address, QStringLiteral("Try Again")) + u"</li><li>" +
           link(kOpenInBrowserCommand, address, QStringLiteral("Open in Default Browser")) +
           u"</li>";
}

} // namespace

// Gives kLocalScheme:/command?text=<argument>, plus &from=N when from is not 0. For example,
// argument "a&b" with from 3 gives the query "text=a%26b&from=3".
QUrl localCommandAddress(QStringView command, const QString& argument, int from)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kLocalScheme));
    // An absolute path: a page under lexivane: resolves a link of its own scheme
    // against its own address, which leaves this one as it is.
    url.setPath(u'/' + command.toString());
    // Encoded in full: "+", "&", "=" and "#" in a keyword must come back as typed.
    QString query = kTextItem + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(argument));
    // parseLocalCommand reads an absent from item as 0, so leaving it out still reads back the
    // same.
    if (from != 0)
        query += u'&' + kFromItem + u'=' + QString::number(from);
    // Every character of the query is already a valid query character, so StrictMode takes the
    // text as it stands.
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

std::optional<LocalCommandLink> parseLocalCommand(const QUrl& url)
{
    // Any other scheme, web addresses included, is no command.
    if (url.scheme() != QLatin1StringView(kLocalScheme))
        return std::nullopt;
    // A path without its leading "/" yields an empty name, which isCommandName refuses.
    const QString path = url.path().startsWith(u'/') ? url.path().mid(1) : QString();
    if (!isCommandName(path))
        return std::nullopt;
    const QUrlQuery query(url);
    // The text item must be present even when empty, as in the links of the commands that take no
    // argument.
    if (!query.hasQueryItem(kTextItem))
        return std::nullopt;
    // Starts true so that an absent from item, read as 0 without toInt, passes the check below.
    bool fromIsANumber = true;
    const int from =
        query.hasQueryItem(kFromItem) ? query.queryItemValue(kFromItem).toInt(&fromIsANumber) : 0;
    // A from value that is no whole number ("x", "1.5") or is below zero refuses the whole
    // address; it does not fall back to 0.
    if (!fromIsANumber || from < 0)
        return std::nullopt;
    // FullyDecoded undoes the encoding of localCommandAddress, so "a%26b" comes back as "a&b".
    return LocalCommandLink{path, query.queryItemValue(kTextItem, QUrl::FullyDecoded), from};
}

// Replaces the five characters that have a meaning in HTML text and in quoted attribute values.
// Every other UTF-16 unit, surrogates included, is copied unchanged: Tom's <a> becomes Tom&#39;s
// &lt;a&gt;.
QString htmlEscaped(QStringView text)
{
    QString escaped;
    // Reserves an eighth more than the input as a guess at the growth from entities; a longer
    // result still grows as needed.
    escaped.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += u"&amp;";
            break;
        case u'<':
            escaped += u"&lt;";
            break;
        case u'>':
            escaped += u"&gt;";
            break;
        case u'"':
            escaped += u"&quot;";
            break;
        case u'\'':
            escaped += u"&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Gives other page builders the same frame as page(); the body is HTML and is not escaped.
QString localPage(const QString& title, const QString& body, const PageColours& colours)
{
    return page(title, body, colours);
}

// The argument becomes the address's text item; the caption is HTML as given.
QString localCommandLink(QStringView command, const QString& argument, const QString& caption,
                         int from)
{
    return link(command, argument, caption, from);
}

// Escaped, isolated and in curly quotes, for running text on other pages.
QString quotedText(const QString& text)
{
    return quoted(text);
}

// Escaped and wrapped in <bdi>, without quotes.
QString isolatedText(const QString& text)
{
    return isolated(text);
}

// Shown when the maker's site does not load: the name and version, a link to try the site again, a
// note for each history field that is not empty, the dictionary's size and file, the saved copies,
// then the help sections.
QString startPageHtml(const StartPageFacts& facts, const PageColours& colours)
{
    const QString name = htmlEscaped(facts.programName);
    QString body = u"<h1>" + name + u' ' + htmlEscaped(facts.version) + u"</h1>";
    body += u"<p class=\"note\">The maker's site could not be loaded. " +
            link(kTryAgainCommand, facts.makerSite, QStringLiteral("Try the maker's site again")) +
            u".</p>";
    if (!facts.historyKeptAs.isEmpty())
        // The favorites live in the same file: they went aside with it.
        body += u"<p class=\"note\">Your history file could not be read; it was kept as " +
                isolated(facts.historyKeptAs) +
                u" and a new one started. The favorites kept in it were set aside with it.</p>";
    if (!facts.historyNotKept.isEmpty())
        body += u"<p class=\"note\">" + htmlEscaped(facts.historyNotKept) +
                u". What you do now may not be there when the program starts again.</p>";
    // Singular only for exactly 1, so 0 reads "0 keywords".
    body += u"<p>The dictionary holds " + QString::number(facts.keywordCount) +
            (facts.keywordCount == 1 ? u" keyword" : u" keywords") + u". Its file is <bdi>" +
            htmlEscaped(facts.dictionaryPath) + u"</bdi>.</p>";
    // A negative savedCount adds neither paragraph, and the page then says nothing about saved
    // copies.
    if (facts.savedCount == 0) {
        body += u"<p>No entry is saved for offline reading yet. " +
                link(kSaveAllEntriesCommand, {},
                     QStringLiteral("Save All Entries for Offline Reading")) +
                u"</p>";
    } else if (facts.savedCount > 0) {
        // The count and savedBytes, written by sizeText, go with a link that offers to remove the
        // copies.
        body += u"<p>" + QString::number(facts.savedCount) +
                (facts.savedCount == 1 ? u" entry" : u" entries") +
                u" saved for offline reading (" + sizeText(facts.savedBytes) + u"). " +
                link(kRemoveSavedCopiesCommand, {}, QStringLiteral("Remove Saved Copies...")) +
                u"</p>";
    }
    body += helpSections();
    // The title is the raw program name; page() escapes it.
    return page(facts.programName, body, colours);
}

// The same help sections as the start page, under a heading of name and version; " Help" is added
// to the title before page() escapes it.
QString helpPageHtml(const QString& programName, const QString& version, const PageColours& colours)
{
    const QString title = programName + u" Help";
    return page(title,
                u"<h1>" + htmlEscaped(programName) + u' ' + htmlEscaped(version) + u" Help</h1>" +
                    helpSections(),
                colours);
}

QString suggestionsPageHtml(const QString& term, const SuggestedKeywords& keywords,
                            const PageColours& colours)
{
    // Each keyword is both the link's argument and, isolated, its caption.
    const auto entryLinks = [](const QStringList& list) -> QString {
        QString items = QStringLiteral("<ul>");
        for (const QString& keyword : list)
            items += u"<li>" + link(kShowEntryCommand, keyword, isolated(keyword)) + u"</li>";
        return items + u"</ul>";
    };
    QString body = u"<h1>" + quoted(term) + u" was not found in the dictionary</h1>";
    if (!keywords.otherForms.isEmpty())
        body += u"<h2>Other forms of " + quoted(term) + u"</h2>" + entryLinks(keywords.otherForms);
    if (!keywords.beginning.isEmpty()) {
        body += u"<h2>Keywords that begin with " + quoted(term) + u"</h2>" +
                entryLinks(keywords.beginning);
        // Counts keywords that begin with the term beyond those listed; 0 or less adds no note.
        if (keywords.moreBeginning > 0)
            body +=
                u"<p class=\"note\">and " + QString::number(keywords.moreBeginning) + u" more</p>";
    }
    if (!keywords.similar.isEmpty())
        body += u"<h2>Similar keywords</h2>" + entryLinks(keywords.similar);
    // Only when all three lists are empty does this sentence stand in for the sections.
    if (keywords.otherForms.isEmpty() && keywords.beginning.isEmpty() && keywords.similar.isEmpty())
        body += QStringLiteral("<p>No keyword in the dictionary is similar to it.</p>");
    // The web search is offered in every case, with or without lists.
    body += u"<p>" + webSearchLink(term, QStringLiteral("Search the web for ")) + u"</p>";
    return page(QStringLiteral("Keyword not found"), body, colours);
}

QString entryNotLoadedHtml(const QString& keyword, const QString& address,
                           const PageColours& colours, SavedCopyNote note)
{
    // The address is shown in full here, whereas pageNotLoadedHtml cuts it in the middle.
    QString body = u"<h1>The page of " + quoted(keyword) + u" could not be loaded</h1>";
    body += u"<p class=\"note\">Its address: <bdi>" + htmlEscaped(address) + u"</bdi></p>";
    // Only NoneSaved adds the offer to save; every other note value leaves saved copies
    // unmentioned.
    if (note == SavedCopyNote::NoneSaved)
        body += u"<p>No copy of this entry is saved for offline reading. " +
                link(kSaveAllEntriesCommand, {},
                     QStringLiteral("Save All Entries for Offline Reading")) +
                u"</p>";
    // Try Again, Open in Default Browser, then a web search for the keyword, in that order.
    body += u"<ul>" + retryLinks(address) + u"<li>" +
            webSearchLink(keyword, QStringLiteral("Search the Web for ")) + u"</li></ul>";
    return page(kNotLoadedTitle, body, colours);
}

QString pageNotLoadedHtml(const QString& address, const PageColours& colours)
{
    QString body = QStringLiteral("<h1>This page could not be loaded</h1>");
    // Only the shown text is shortened; retryLinks still gets the whole address.
    body += u"<p class=\"note\">Its address: <bdi>" +
            htmlEscaped(shortenedInTheMiddle(address, kShownAddressLength)) + u"</bdi></p>";
    body += u"<ul>" + retryLinks(address) + u"</ul>";
    return page(kNotLoadedTitle, body, colours);
}

QString webSearchNotLoadedHtml(const QString& term, const QString& address,
                               const PageColours& colours)
{
    // The address is not shown, though the links use it; the third link searches the saved entries
    // for the term.
    QString body = u"<h1>The web search for " + quoted(term) + u" could not be loaded</h1>";
    body += u"<ul>" + retryLinks(address) + u"<li>" +
            link(kSearchSavedCommand, term, u"Search Inside Saved Entries for " + quoted(term)) +
            u"</li></ul>";
    return page(kNotLoadedTitle, body, colours);
}

// Returns the text unchanged when it fits, or when maxLength is below 1.
QString shortenedInTheMiddle(const QString& text, qsizetype maxLength)
{
    if (text.size() <= maxLength || maxLength < 1)
        return text;
    // The ellipsis takes one character; the start keeps the odd one left over.
    qsizetype tail = (maxLength - 1) / 2;
    qsizetype head = maxLength - 1 - tail;
    // Neither cut splits a character written as two UTF-16 units.
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    // The text is longer than maxLength here, so the index is in range. A tail that begins on the
    // second half of a pair loses that unit, so both cuts together can make the result two
    // shorter.
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + u'\u2026' + text.right(tail);
}

// Says the dictionary has no page for the keyword yet and offers a web search; the keyword is
// quoted and escaped in the heading and in the sentence.
QString noPageYetHtml(const QString& keyword, const PageColours& colours)
{
    QString body = u"<h1>" + quoted(keyword) + u"</h1>";
    body += u"<p>" + quoted(keyword) + u": this dictionary has no page for it yet.</p>";
    body += u"<p>" + webSearchLink(keyword, QStringLiteral("Search the web for ")) + u"</p>";
    return page(QStringLiteral("No page yet"), body, colours);
}

// Gives the same result as isolatedText: escaped text in <bdi>.
QString isolatedHtml(const QString& text)
{
    return isolated(text);
}

// Like localCommandLink with no from item; the caption is HTML as given.
QString localCommandLinkHtml(QStringView command, const QString& argument,
                             const QString& captionHtml)
{
    return link(command, argument, captionHtml);
}

// Gives the same result as localPage.
QString localPageHtml(const QString& title, const QString& bodyHtml, const PageColours& colours)
{
    return page(title, bodyHtml, colours);
}

} // namespace lexivane
