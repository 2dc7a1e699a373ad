#pragma once

#include "KeyQuery.h"
#include "LoweredKeys.h"
#include "core/platform/BlankText.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace lexivane {

// The search box's text rules. Only the space character counts as a blank
// (trimSpaces, isBlank).
// The text with every "*" taken out; nothing else changes.
QString removeAsterisks(QString text);
// The Exact mode's term: trimmed, lower-cased.
QString exactTerm(const QString& boxText);
// The WildCard mode's pattern: lower-cased, not trimmed, every "*" removed.
QString wildCardPattern(const QString& boxText);
// The search box's text as each mode reads it, as a query of the keys.
KeyQuery exactQuery(const QString& boxText, bool ignoreAccents);
KeyQuery wildCardQuery(const QString& boxText, bool ignoreAccents);

// Matches in record order, each record at most once, as positions into the keys.
// Exact: the key begins with the term. WildCard: the key contains the pattern; the
// empty pattern matches every key that is not empty.
std::vector<qsizetype> exactMatches(const LoweredKeys& keys, QStringView term);
std::vector<qsizetype> wildCardMatches(const LoweredKeys& keys, QStringView pattern);
// The first key that, trimmed of blanks at both ends as the term is, equals the
// trimmed and lower-cased term as a whole, or -1. A key listed with blanks around
// it is so found by its own text.
qsizetype firstEqualKey(const LoweredKeys& keys, QStringView loweredTerm);
// Which of the keywords the dictionary holds, as firstEqualKey finds them (each
// keyword as a term), in one pass over the keys rather than one per keyword.
QSet<QString> keywordsHeld(const LoweredKeys& keys, const QStringList& keywords);

} // namespace lexivane
