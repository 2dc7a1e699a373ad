#pragma once

#include "LookupDictionary.h"

#include <QString>
#include <optional>

namespace lexivane {

// What the look-up popup shows for a selection: it takes the term out of it
// (termOfSelection), looks it up as Enter does in Exact mode with "Enter Shows
// the Entry" on, and answers with no message box. A term that no keyword is may
// be another form of one ("talismans"): when exactly one keyword's words stem as
// the term's do, that keyword's entry is shown.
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
    // An entry found as another form of the term: the term, as the popup says
    // what it shows for it. Empty otherwise.
    QString formOf;
    // Suggestions: the keywords of the term's stem (several), in record order.
    QStringList sameStem;
};

PopupAnswer popupLookup(const DictionaryView& view, const QString& selection,
                        bool matchWithoutAccents = false);

// The line above an entry found as another form of the term, or empty.
QString popupFormNote(const PopupAnswer& answer);

// The popup's title for what it shows: the keyword or term, cut short with "…"
// past this many characters, and the program's name.
constexpr qsizetype kPopupTitleKeywordLength = 60;
QString popupTitle(const PopupAnswer& answer);

} // namespace lexivane
