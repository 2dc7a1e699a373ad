#include "LookupRule.h"

#include "KeyQuery.h"

#include <algorithm>

namespace lexivane {

namespace {

QString trimmed(const QString& text)
{
    return trimSpaces(text).toString();
}

// The term a search did not find, as the suggestions name it: the trimmed text,
// and for WildCard the pattern without its asterisks.
QString missedTerm(SearchMode mode, const QString& boxText)
{
    return trimmed(mode == SearchMode::WildCard ? removeAsterisks(boxText) : boxText);
}

std::vector<qsizetype> matchedRows(const DictionaryView& view, const KeyQuery& query)
{
    const KeyRows rows = matchKeys(view.matchingKeys(query.ignoresAccents), query);
    return std::vector<qsizetype>(rows.begin(), rows.end());
}

// The Search button and Enter list the matches of the box's text under the mode,
// then report the term not found when the list ends up empty.
void listMatches(const LookupRequest& request, const DictionaryView& view, LookupOutcome& out)
{
    const QString& text = request.boxText;
    qsizetype listed = request.listedCount;
    if (request.mode == SearchMode::WildCard) {
        const QString pattern = wildCardPattern(text);
        out.homeAddress = pattern;
        out.list = LookupOutcome::List::Rows;
        out.rows = matchedRows(view, wildCardQuery(text, request.matchWithoutAccents));
        listed = qsizetype(out.rows.size());
    } else if (view.size() != 0) {
        out.list = LookupOutcome::List::Rows;
        out.rows = matchedRows(view, exactQuery(text, request.matchWithoutAccents));
        listed = qsizetype(out.rows.size());
    } else if (request.trigger == LookupTrigger::Enter || request.dictionaryUnreadable) {
        // With the Search button an empty dictionary leaves the list as it was;
        // the list then decides whether the term counts as found. A dictionary
        // that cannot be read finds nothing, whatever the list held before.
        out.list = LookupOutcome::List::Clear;
        listed = 0;
    }
    if (listed == 0)
        out.notFound = missedTerm(request.mode, text);
}

// The record of the row the user chose: its own, so that two keys equal but for
// letter case or blanks each stay reachable. Should the dictionary have changed
// under the list, the first record whose keyword equals the row's text.
qsizetype chosenRecord(const SelectedKeyword& selected, const DictionaryView& view)
{
    if (selected.record >= 0 && selected.record < view.size() &&
        view.snapshot->key(selected.record) == selected.keyword)
        return selected.record;
    return firstEqualKey(*view.lowered, exactTerm(selected.keyword));
}

// Display, a double click and a chosen keyword: the selected row's own record;
// with nothing selected, the first record whose keyword equals the box's text.
void showSelectedEntry(const LookupRequest& request, const DictionaryView& view,
                       qsizetype listedCount, LookupOutcome& out)
{
    QString text = request.boxText;
    if (request.selected) {
        text = request.selected->keyword;
        out.boxText = text;
    }
    const QString term = exactTerm(text);
    out.homeAddress = request.trigger == LookupTrigger::DoubleClick ? trimmed(text) : term;
    const qsizetype found = request.selected ? chosenRecord(*request.selected, view)
                                             : firstEqualKey(*view.lowered, term);
    if (found >= 0) {
        if (const std::optional<QString> link = view.snapshot->link(found))
            out.homeAddress = *link;
    }
    // An empty list means not found. So does a list that holds no record of the
    // term: the term itself is not sent to the pane.
    if (listedCount == 0 || found < 0) {
        out.notFound = trimmed(text);
        return;
    }
    out.entry = found;
    out.homeToFront = true;
}

// "Enter Shows the Entry": of the keywords just listed, the first that is the term
// itself (letter case and blanks at both ends aside) has its entry shown too.
void showListedEqualEntry(const LookupRequest& request, const DictionaryView& view,
                          LookupOutcome& out)
{
    if (!request.enterShowsEntry || out.notFound || out.list != LookupOutcome::List::Rows)
        return;
    const QString term = exactTerm(missedTerm(request.mode, request.boxText));
    const auto isTerm = [&](qsizetype row) {
        return exactTerm(view.snapshot->key(row)) == term;
    };
    // The first equal record of the whole dictionary is almost always the one
    // listed; the list is walked only when it is not.
    qsizetype found = firstEqualKey(*view.lowered, term);
    if (found < 0)
        return;
    if (!std::binary_search(out.rows.begin(), out.rows.end(), found)) {
        const auto listed = std::find_if(out.rows.begin(), out.rows.end(), isTerm);
        if (listed == out.rows.end())
            return;
        found = *listed;
    }
    out.entry = found;
    out.homeNavigation.reset();
    out.homeToFront = true;
    if (const std::optional<QString> link = view.snapshot->link(found))
        out.homeAddress = *link;
}

// Enter and Display: Web Search mode hands the text to the web, and a box with
// nothing at all in it (blanks count as text here) lists every keyword and asks
// for a term. True when either answered the request.
bool answeredWithoutTheList(const LookupRequest& request, LookupOutcome& out)
{
    if (request.mode == SearchMode::WebSearch) {
        out.webSearch = request.boxText;
        return true;
    }
    if (request.boxText.isEmpty()) {
        out.list = LookupOutcome::List::Everything;
        out.askForTerm = true;
        return true;
    }
    return false;
}

} // namespace

LookupOutcome lookUp(const LookupRequest& request, const DictionaryView& view)
{
    LookupOutcome out;
    out.entryIsRead = request.trigger != LookupTrigger::Selection;
    const QString& text = request.boxText;
    if (request.termHandedOver)
        out.boxText = text;
    switch (request.trigger) {
    case LookupTrigger::SearchButton:
        if (exactTerm(text).isEmpty()) {
            out.askForTerm = true;
            return out;
        }
        if (request.mode == SearchMode::WebSearch) {
            out.webSearch = text;
            return out;
        }
        listMatches(request, view, out);
        if (!out.notFound)
            out.homeNavigation = trimmed(text);
        showListedEqualEntry(request, view, out);
        return out;
    case LookupTrigger::Enter:
        if (answeredWithoutTheList(request, out))
            return out;
        listMatches(request, view, out);
        out.homeToFront = !out.notFound;
        showListedEqualEntry(request, view, out);
        return out;
    case LookupTrigger::DisplayButton:
        if (answeredWithoutTheList(request, out))
            return out;
        showSelectedEntry(request, view, request.listedCount, out);
        return out;
    case LookupTrigger::DoubleClick:
        // A double click looks the keyword up in every mode.
        showSelectedEntry(request, view, request.listedCount, out);
        return out;
    case LookupTrigger::Selection: {
        if (!request.showEntryOnSelection || !request.selected)
            return out;
        // A keyword without an entry leaves the pane where it is, without a word.
        const qsizetype found = chosenRecord(*request.selected, view);
        const std::optional<QString> link =
            found >= 0 ? view.snapshot->link(found) : std::optional<QString>();
        if (!link || link->isEmpty())
            return out;
        out.homeAddress = *link;
        out.entry = found;
        out.homeToFront = true;
        return out;
    }
    case LookupTrigger::ChosenOnPage: {
        out.boxText = text;
        out.list = LookupOutcome::List::Rows;
        out.rows = chosenKeywordRows(view, text);
        // Nothing is selected in the new list: the box's text decides the entry,
        // as with the Display button.
        LookupRequest display = request;
        display.trigger = LookupTrigger::DisplayButton;
        display.selected.reset();
        showSelectedEntry(display, view, qsizetype(out.rows.size()), out);
        return out;
    }
    }
    return out;
}

std::vector<qsizetype> chosenKeywordRows(const DictionaryView& view, const QString& keyword)
{
    const QString term = exactTerm(keyword);
    std::vector<qsizetype> rows = exactMatches(*view.lowered, term);
    // A key with blanks before it does not begin with its trimmed text; it is
    // listed all the same, in its place in record order.
    const qsizetype found = firstEqualKey(*view.lowered, term);
    if (found >= 0) {
        const auto at = std::lower_bound(rows.begin(), rows.end(), found);
        if (at == rows.end() || *at != found)
            rows.insert(at, found);
    }
    return rows;
}

} // namespace lexivane
