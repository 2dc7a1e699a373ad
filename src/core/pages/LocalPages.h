#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace lexivane {

// The program's own scheme: the pages it generates and the commands their links run.
inline constexpr char kLocalScheme[] = "lexivane";

// The colours a local page is drawn in, as CSS colours, taken from the palette so
// that a page follows a light or a dark desktop.
struct PageColours
{
    QString background = QStringLiteral("#ffffff");
    QString text = QStringLiteral("#000000");
    QString link = QStringLiteral("#0000ee");
    QString muted = QStringLiteral("#5a5a5a");
};

// What a link on a local page asks the program to do, with the one text it needs.
// A command is a name (lower-case letters and hyphens): the part of the program
// that puts the link on a page declares it and registers its handler by that name
// with the windows that show program pages; a window runs its own (Try Again, Open
// in Default Browser) and ignores a name no one registered.
struct LocalCommandLink
{
    QString command;
    QString argument;
    int from = 0;
};

// The windows' own: load the address again in the pane that failed; hand the
// address to the default browser.
inline constexpr QStringView kTryAgainCommand = u"try-again";
inline constexpr QStringView kOpenInBrowserCommand = u"open-in-browser";
// The commands the pages made here link to. Put the keyword in the search box,
// list it and show its entry; open the web-search window for the text.
inline constexpr QStringView kShowEntryCommand = u"show-entry";
inline constexpr QStringView kSearchWebCommand = u"search-web";
// Search the saved entries for the text, from the match at position `from` on;
// save every entry's page for offline reading (asks first); remove every saved
// copy (asks first).
inline constexpr QStringView kSearchSavedCommand = u"search-saved";
inline constexpr QStringView kSaveAllEntriesCommand = u"save-all-entries";
inline constexpr QStringView kRemoveSavedCopiesCommand = u"remove-saved-copies";

// "lexivane:/show-entry?text=..." and the like; the text percent-encoded, and a
// position other than 0 as "&from=N".
QUrl localCommandAddress(QStringView command, const QString& argument, int from = 0);
// The command a lexivane: address stands for, whatever its name; nullopt for
// anything else.
std::optional<LocalCommandLink> parseLocalCommand(const QUrl& url);

// Text made safe to stand anywhere in an element or an attribute value.
QString htmlEscaped(QStringView text);
// Typed or dictionary text inside running text, escaped and isolated, so that
// right-to-left text keeps its own direction without turning the sentence around it.
QString isolatedHtml(const QString& text);
// A link that runs the command; the caption is markup already.
QString localCommandLinkHtml(QStringView command, const QString& argument,
                             const QString& captionHtml);
// A whole local page around the body's markup: the palette's colours, relative
// sizes, nothing loaded from anywhere.
QString localPageHtml(const QString& title, const QString& bodyHtml, const PageColours& colours);

// The pieces every local page is made of, for pages generated elsewhere.
// A whole page: its title, its body (HTML), the palette's colours.
QString localPage(const QString& title, const QString& body, const PageColours& colours);
// A link running a command; the caption is HTML.
QString localCommandLink(QStringView command, const QString& argument, const QString& caption,
                         int from = 0);
// Typed or dictionary text, escaped and isolated, inside typographic quotes.
QString quotedText(const QString& text);
// The same without the quotes.
QString isolatedText(const QString& text);

struct StartPageFacts
{
    QString programName;
    QString version;
    qsizetype keywordCount = 0;
    QString dictionaryPath;
    QString makerSite;
    // The entries saved for offline reading and the space they take; a count
    // below 0 leaves the line out (no saved folder).
    qsizetype savedCount = -1;
    qint64 savedBytes = 0;
    // The name an unreadable history file was kept under in this run, for a line
    // that says so; empty when none was.
    QString historyKeptAs{};
};

// The home pane's page when the maker's site cannot be loaded at start.
QString startPageHtml(const StartPageFacts& facts, const PageColours& colours);
// The keywords the page after "Keyword not found" offers.
struct SuggestedKeywords
{
    // The first of those that begin with the term, and how many more there are.
    QStringList beginning;
    qsizetype moreBeginning = 0;
    // Similar keywords not among those, best first.
    QStringList similar;
    // Keywords that are other forms of the term ("Charm" and "Charming" for
    // "charms"), offered first.
    QStringList otherForms{};
};

// After "Keyword not found": the term, the keywords that begin with it, the
// similar ones, each a link to its entry, then the web search.
QString suggestionsPageHtml(const QString& term, const SuggestedKeywords& keywords,
                            const PageColours& colours);
// F1: how to search, the keys and the menus.
QString helpPageHtml(const QString& programName, const QString& version,
                     const PageColours& colours);
// Whether an entry that failed to load could have been read from a saved copy.
enum class SavedCopyNote
{
    None,
    // No saved copy of it exists: the page says so and offers to save them all.
    NoneSaved
};
// An entry's page that failed to load for a network reason: it names the keyword
// and offers a web search for it.
QString entryNotLoadedHtml(const QString& keyword, const QString& address,
                           const PageColours& colours, SavedCopyNote note = SavedCopyNote::None);
// Any other page that failed to load for a network reason (a result page, a link
// followed inside a page, the toolbar's Home or Search): it has no keyword to name.
QString pageNotLoadedHtml(const QString& address, const PageColours& colours);
// The web search for a term that failed to load for a network reason: it names the
// term and offers to look for it inside the saved entries; the address, the search
// engine's, is only in the links.
QString webSearchNotLoadedHtml(const QString& term, const QString& address,
                               const PageColours& colours);
// The text whole up to `maxLength` characters; past it, its start and its end
// with an ellipsis between them, `maxLength` characters in all.
QString shortenedInTheMiddle(const QString& text, qsizetype maxLength);
// A listed keyword whose record holds no address.
QString noPageYetHtml(const QString& keyword, const PageColours& colours);

} // namespace lexivane
