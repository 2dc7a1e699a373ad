#pragma once

#include "LookupDictionary.h"

#include <QString>
#include <optional>

namespace lexivane {

// What the look-up popup shows for a term: it looks the term up as Enter does in
// Exact mode with "Enter Shows the Entry" on, and answers with no message box.
struct PopupAnswer
{
    enum class Kind
    {
        // Nothing but blanks was given: the popup asks for a term.
        AskForTerm,
        // The keyword's entry, from its address.
        Entry,
        // A listed keyword whose record holds no address.
        NoPage,
        // No keyword is the term: the keywords that begin with it and the similar
        // ones are offered, with a web search.
        Suggestions
    };

    Kind kind = Kind::AskForTerm;
    // The keyword as listed (trimmed), or for Suggestions the term as the
    // suggestions name it.
    QString keyword;
    QString address;
    std::optional<qsizetype> record;
};

PopupAnswer popupLookup(const DictionaryView& view, const QString& term);

// The popup's title for what it shows.
QString popupTitle(const PopupAnswer& answer);

} // namespace lexivane
