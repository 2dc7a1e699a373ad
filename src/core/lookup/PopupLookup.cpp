#include "PopupLookup.h"

#include "LookupRule.h"
#include "core/platform/Desktop.h"

namespace lexivane {

PopupAnswer popupLookup(const DictionaryView& view, const QString& term)
{
    PopupAnswer answer;
    // Blank in any way, as a selection of tabs or line ends would be.
    if (term.trimmed().isEmpty())
        return answer;
    const QString trimmed = trimSpaces(term).toString();
    // The same rule as Enter in the main window, so both find the same entry.
    LookupRequest request;
    request.trigger = LookupTrigger::Enter;
    request.mode = SearchMode::Exact;
    request.boxText = term;
    request.enterShowsEntry = true;
    const LookupOutcome outcome = lookUp(request, view);
    // A keyword listed with blanks before it begins with no term, so Enter never
    // lists it; the popup finds it as Display finds a typed keyword, or its own
    // link among the suggestions would lead back to them.
    const qsizetype found =
        outcome.entry ? *outcome.entry : firstEqualKey(*view.lowered, exactTerm(term));
    if (found < 0) {
        answer.kind = PopupAnswer::Kind::Suggestions;
        answer.keyword = outcome.notFound.value_or(trimmed);
        return answer;
    }
    answer.record = found;
    answer.keyword = trimSpaces(view.snapshot->key(found)).toString();
    const std::optional<QString> link = view.snapshot->link(found);
    answer.kind = link && !link->isEmpty() ? PopupAnswer::Kind::Entry : PopupAnswer::Kind::NoPage;
    answer.address = link.value_or(QString());
    return answer;
}

QString popupTitle(const PopupAnswer& answer)
{
    if (answer.kind == PopupAnswer::Kind::AskForTerm)
        return kApplicationTitle;
    return answer.keyword + u" \u2013 " + kApplicationTitle;
}

} // namespace lexivane
