#include "PopupLookup.h"

#include "KeyQuery.h"
#include "LookupRule.h"
#include "SelectionTerm.h"
#include "core/platform/Desktop.h"

#include <QStringList>

namespace lexivane {

namespace {

// The matching rule's form of a term: lower-cased, and without its accents when
// matching ignores them.
QString matchingForm(const QString& term, bool matchWithoutAccents)
{
    const QString lowered = exactTerm(term);
    return matchWithoutAccents ? withoutAccents(lowered) : lowered;
}

// The record of the keyword the term is, as Enter finds it, or -1.
qsizetype keywordOfTerm(const DictionaryView& view, const QString& term, bool matchWithoutAccents,
                        std::optional<QString>* notFound)
{
    // The same rule as Enter in the main window, so both find the same entry.
    LookupRequest request;
    request.trigger = LookupTrigger::Enter;
    request.mode = SearchMode::Exact;
    request.boxText = term;
    request.enterShowsEntry = true;
    request.matchWithoutAccents = matchWithoutAccents;
    const LookupOutcome outcome = lookUp(request, view);
    if (notFound)
        *notFound = outcome.notFound;
    if (outcome.entry)
        return *outcome.entry;
    // A keyword listed with blanks before it begins with no term, so Enter never
    // lists it; the popup finds it as Display finds a typed keyword, or its own
    // link among the suggestions would lead back to them. Without accents, "seance"
    // is the keyword "Séance" as Enter lists it.
    return firstEqualKey(view.matchingKeys(matchWithoutAccents),
                         matchingForm(term, matchWithoutAccents));
}

// The keywords whose words stem as the term's do, one record for each keyword
// however its letters are cased (the first, as Display would pick).
std::vector<qsizetype> keywordsOfStem(const DictionaryView& view, const QString& term,
                                      bool matchWithoutAccents)
{
    const LoweredKeys& keys = view.matchingKeys(matchWithoutAccents);
    const std::vector<qsizetype> rows =
        view.stems->get(matchWithoutAccents).rowsOf(keys, matchingForm(term, matchWithoutAccents));
    std::vector<qsizetype> keywords;
    QStringList seen;
    for (const qsizetype row : rows) {
        const QString folded = exactTerm(view.snapshot->key(row));
        if (seen.contains(folded))
            continue;
        seen.append(folded);
        keywords.push_back(row);
    }
    return keywords;
}

void answerWithRecord(const DictionaryView& view, qsizetype found, PopupAnswer& answer)
{
    answer.record = found;
    answer.keyword = trimSpaces(view.snapshot->key(found)).toString();
    const std::optional<QString> link = view.snapshot->link(found);
    answer.kind = link && !link->isEmpty() ? PopupAnswer::Kind::Entry : PopupAnswer::Kind::NoPage;
    answer.address = link.value_or(QString());
}

} // namespace

PopupAnswer popupLookup(const DictionaryView& view, const QString& selection,
                        bool matchWithoutAccents)
{
    PopupAnswer answer;
    const QString term = termOfSelection(selection);
    if (term.isEmpty())
        return answer;
    std::optional<QString> notFound;
    qsizetype found = keywordOfTerm(view, term, matchWithoutAccents, &notFound);
    // A keyword that is punctuation at its end ("A.A.") is found as selected.
    if (found < 0) {
        const QString plain = selection.simplified();
        if (plain != term && !plain.isEmpty())
            found = firstEqualKey(view.matchingKeys(matchWithoutAccents),
                                  matchingForm(plain, matchWithoutAccents));
    }
    if (found >= 0) {
        answerWithRecord(view, found, answer);
        return answer;
    }
    const std::vector<qsizetype> sameStem = keywordsOfStem(view, term, matchWithoutAccents);
    if (sameStem.size() == 1) {
        answerWithRecord(view, sameStem.front(), answer);
        answer.formOf = term;
        return answer;
    }
    answer.kind = PopupAnswer::Kind::Suggestions;
    answer.keyword = notFound.value_or(term);
    for (const qsizetype row : sameStem)
        answer.sameStem.append(view.snapshot->key(row));
    return answer;
}

QString popupFormNote(const PopupAnswer& answer)
{
    if (answer.formOf.isEmpty())
        return {};
    return u"Showing \u201c" + answer.keyword + u"\u201d for \u201c" + answer.formOf + u"\u201d";
}

QString popupTitle(const PopupAnswer& answer)
{
    if (answer.kind == PopupAnswer::Kind::AskForTerm)
        return kApplicationTitle;
    QString keyword = answer.keyword;
    if (keyword.size() > kPopupTitleKeywordLength) {
        keyword.truncate(kPopupTitleKeywordLength - 1);
        // Not half of a character outside the Basic Multilingual Plane.
        if (keyword.back().isHighSurrogate())
            keyword.chop(1);
        keyword += u'\u2026';
    }
    return keyword + u" \u2013 " + kApplicationTitle;
}

} // namespace lexivane
