#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace lexivane {

// A term given on the command line, ready for the search box: the words joined by
// single spaces, cut at the first control character and after
// kMaxLookupTermLength characters (code points; a surrogate pair is never split).
// Empty when nothing but white space is left: a start without a term.
QString lookupTermFromWords(const QStringList& words);
QString cleanLookupTerm(const QString& term);

inline constexpr qsizetype kMaxLookupTermLength = 1000;

// What the running program is asked to do with a term: look it up in the main
// window, or show it in the look-up popup.
enum class LookupRequestKind
{
    Lookup,
    Popup
};

// The request one start of the program sends to the running one: a single line of
// compact JSON, {"version":1,"lookup":TERM} or {"version":1,"popup":TERM}, ended
// by a line feed. A line longer than kMaxLookupRequestBytes is never read to its
// end.
inline constexpr qsizetype kMaxLookupRequestBytes = 8192;
QByteArray encodeLookupRequest(const QString& term,
                               LookupRequestKind kind = LookupRequestKind::Lookup);

// The term of a request line (without its line feed), or why the line is no
// request: anything but those exact forms, or a term that is not already clean, is
// refused. A lookup's term is never blank; a popup's may be empty (the popup then
// asks for a term).
struct DecodedLookupRequest
{
    std::optional<QString> term;
    QString problem;
    LookupRequestKind kind = LookupRequestKind::Lookup;
};
DecodedLookupRequest decodeLookupRequest(const QByteArray& line);

} // namespace lexivane
