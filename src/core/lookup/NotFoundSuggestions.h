#pragma once

#include "core/pages/LocalPages.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lexivane {

class LoweredKeys;
struct DictionaryView;

// At most this many of the keywords that begin with a term are named; the rest
// are counted.
constexpr qsizetype kMostBeginningShown = 10;

// What the page after "Keyword not found" offers, as positions into the keys.
struct NotFoundSuggestions
{
    // The first keywords that begin with the term, in record order, as Exact lists
    // them, and how many begin with it in all.
    std::vector<qsizetype> beginning;
    qsizetype beginningCount = 0;
    // The similar keywords not already among those, best first.
    std::vector<qsizetype> similar;

    bool isEmpty() const { return beginning.empty() && similar.empty(); }
};

// The suggestions for a term that was not found (the box's text trimmed, and for
// WildCard without its asterisks).
NotFoundSuggestions notFoundSuggestions(const LoweredKeys& keys, const QString& term);

// The same as keywords, as the dictionary lists them, for the page after "Keyword
// not found", after the given keywords that are other forms of the term (each
// keyword offered once).
SuggestedKeywords suggestedKeywords(const DictionaryView& view, const QString& term,
                                    const QStringList& otherForms = {});
// The keywords to offer for a term the dictionary lacks, in one list: those that
// begin with it, then the similar ones, best first.
QStringList similarKeywords(const DictionaryView& view, const QString& term);

} // namespace lexivane
