/*
 * Builds what is offered after a keyword is not found. First come keys that begin with the
 * trimmed, lower-cased term, capped at kMostBeginningShown while the full count is kept. Then come
 * the keys from similarKeys that are not already among those shown. suggestedKeywords turns these
 * positions into the snapshot's keywords and drops any that were given as other forms;
 * similarKeywords joins the two lists.
 */
#include "NotFoundSuggestions.h"

#include "LookupDictionary.h"
#include "MatchingRules.h"
#include "SimilarKeys.h"

#include <algorithm>

namespace lexivane {

NotFoundSuggestions notFoundSuggestions(const LoweredKeys& keys, const QString& term)
{
    NotFoundSuggestions suggestions;
    const QString prefix = exactTerm(term);
    // Every keyword begins with nothing; naming ten of them would help no one.
    if (!prefix.isEmpty()) {
        std::vector<qsizetype> beginning = exactMatches(keys, prefix);
        // The count is taken before the cut: with 25 matches, beginningCount is 25 and 10 are
        // kept, so suggestedKeywords reports 15 more.
        suggestions.beginningCount = qsizetype(beginning.size());
        beginning.resize(std::min(beginning.size(), size_t(kMostBeginningShown)));
        suggestions.beginning = std::move(beginning);
    }
    for (const qsizetype similar : similarKeys(keys, term)) {
        // Only the shown beginning keys are excluded, so a similar key past the first ten can
        // still appear here.
        if (std::find(suggestions.beginning.begin(), suggestions.beginning.end(), similar) ==
            suggestions.beginning.end())
            suggestions.similar.push_back(similar);
    }
    return suggestions;
}

SuggestedKeywords suggestedKeywords(const DictionaryView& view, const QString& term,
                                    const QStringList& otherForms)
{
    const NotFoundSuggestions found = notFoundSuggestions(*view.lowered, term);
    // A keyword offered as another form of the term is offered once.
    const auto keys = [&view, &otherForms](const std::vector<qsizetype>& positions) {
        QStringList keywords;
        for (const qsizetype position : positions)
            if (!otherForms.contains(view.snapshot->key(position)))
                keywords.append(view.snapshot->key(position));
        return keywords;
    };
    SuggestedKeywords suggested{keys(found.beginning),
                                found.beginningCount - qsizetype(found.beginning.size()),
                                keys(found.similar)};
    suggested.otherForms = otherForms;
    return suggested;
}

QStringList similarKeywords(const DictionaryView& view, const QString& term)
{
    const SuggestedKeywords suggested = suggestedKeywords(view, term);
    // No other forms are passed, so nothing is filtered out.
    return suggested.beginning + suggested.similar;
}

} // namespace lexivane
