#pragma once

#include "LookupDictionary.h"

#include <QString>
#include <optional>
#include <vector>

namespace lexivane {

// The search box's modes, one radio button each.
enum class SearchMode
{
    Exact,
    WildCard,
    WebSearch
};

// What started a lookup.
enum class LookupTrigger
{
    SearchButton,
    Enter,
    DisplayButton,
    DoubleClick,
    // The list's selection moved, with "Show Entry on Selection" on.
    Selection,
    // A keyword chosen on one of the program's pages.
    ChosenOnPage
};

// The selected row of the keyword list: its record and its keyword as listed.
struct SelectedKeyword
{
    qsizetype record = -1;
    QString keyword;
};

// The main window as a lookup finds it, read once.
struct LookupRequest
{
    LookupTrigger trigger = LookupTrigger::SearchButton;
    SearchMode mode = SearchMode::Exact;
    // The search box's text; for ChosenOnPage, the chosen keyword; for a term
    // handed over, that term.
    QString boxText;
    // The term came from elsewhere (a later start, the popup) rather than from the
    // box: the box takes it.
    bool termHandedOver = false;
    // How many keywords the list shows, and which one is selected.
    qsizetype listedCount = 0;
    std::optional<SelectedKeyword> selected;
    // The dictionary file could not be read: it finds nothing.
    bool dictionaryUnreadable = false;
    bool showEntryOnSelection = false;
    // Enter and Search also show the entry of a listed keyword that is the term.
    bool enterShowsEntry = false;
    // Exact and WildCard read "e" and "é" alike.
    bool matchWithoutAccents = false;
};

// What a lookup does, written back in this order: the question for a term or a
// web search end it; otherwise the box and the list change, then either the term
// was not found or the home pane moves.
struct LookupOutcome
{
    enum class List
    {
        Keep,
        Rows,
        Clear,
        Everything
    };

    bool askForTerm = false;
    // The text a new web-search window searches for.
    std::optional<QString> webSearch;
    // The text the search box takes.
    std::optional<QString> boxText;
    List list = List::Keep;
    std::vector<qsizetype> rows;
    // The term reported as not found, as the suggestions name it.
    std::optional<QString> notFound;
    // The record whose entry the home pane shows, and whether the user asked to
    // read it (moving through the list with Show Entry on Selection is no request).
    std::optional<qsizetype> entry;
    bool entryIsRead = true;
    // The text the home pane is sent to (the Search button's found term).
    std::optional<QString> homeNavigation;
    // The home window comes to the front and the web-search window goes.
    bool homeToFront = false;
    // What the home window loads should this lookup have to open it anew.
    QString homeAddress;
};

// The lookup commands' one rule, over the dictionary as it is now.
LookupOutcome lookUp(const LookupRequest& request, const DictionaryView& view);

// The rows listed for a keyword chosen on a page: its Exact matches, and its own
// record in its place in record order should blanks before it keep it out.
std::vector<qsizetype> chosenKeywordRows(const DictionaryView& view, const QString& keyword);

} // namespace lexivane
