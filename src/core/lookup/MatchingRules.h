#pragma once

#include "core/platform/BlankText.h"
#include "core/store/LowerCase.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace lexivane {

class DictionarySnapshot;

// The search box's text rules. Only the space character counts as a blank
// (trimSpaces, isBlank).
// The text with every "*" taken out; nothing else changes.
QString removeAsterisks(QString text);
// The Exact mode's term: trimmed, lower-cased.
QString exactTerm(const QString& boxText);
// The WildCard mode's pattern: lower-cased, not trimmed, every "*" removed.
QString wildCardPattern(const QString& boxText);

// Keys lower-cased once and packed into one UTF-8 buffer, each followed by a NUL,
// so that a substring search runs over a single block of memory. UTF-8 keeps the
// buffer half the size of UTF-16, and a whole-character pattern can only match at
// character boundaries.
class LoweredKeys
{
public:
    static LoweredKeys from(const QStringList& keys);
    static LoweredKeys from(const DictionarySnapshot& snapshot);
    // The same keys with their accents taken off (see withoutAccents in KeyQuery.h),
    // row for row.
    LoweredKeys withoutAccents() const;

    qsizetype size() const { return qsizetype(starts_.size()) - 1; }
    QByteArrayView key(qsizetype i) const
    {
        const quint32 start = starts_[i];
        return QByteArrayView(text_.constData() + start, starts_[i + 1] - start - 1);
    }
    const QByteArray& text() const { return text_; }
    const QList<quint32>& starts() const { return starts_; }

private:
    template <typename KeyAt> static LoweredKeys lowerAll(qsizetype count, KeyAt keyAt);
    // Both implicitly shared, so that the keys of a snapshot, which are already in
    // this form, are not copied. 32-bit: a snapshot refuses keys too long for it.
    QByteArray text_;
    QList<quint32> starts_{0};
};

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
