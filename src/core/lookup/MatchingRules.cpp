/*
 * Turns the search box's text into each mode's term or pattern and into KeyQuery values, which
 * matchKeys runs over LoweredKeys, and finds keys equal to a term. Exact reads the text as a
 * trimmed, lower-cased prefix. WildCard reads it as an untrimmed part with its asterisks removed.
 * With accents ignored, the term is folded the same way as the accent-free keys.
 */
#include "MatchingRules.h"

#include "core/store/Utf8Text.h"

#include <algorithm>
#include <cstring>

namespace lexivane {

QString removeAsterisks(QString text)
{
    text.remove(u'*');
    return text;
}

QString exactTerm(const QString& boxText)
{
    // For example, "  Apple " becomes "apple".
    return trimSpaces(boxText).toString().toLower();
}

QString wildCardPattern(const QString& boxText)
{
    // Blanks stay: "Ap* " becomes "ap ", so only keys containing "ap " match.
    return removeAsterisks(boxText.toLower());
}

KeyQuery exactQuery(const QString& boxText, bool ignoreAccents)
{
    const QString term = exactTerm(boxText);
    // The flag goes into the query beside the folded term, so term and keys are read alike.
    return {KeyQuery::Kind::Prefix, (ignoreAccents ? withoutAccents(term) : term).toUtf8(),
            ignoreAccents};
}

KeyQuery wildCardQuery(const QString& boxText, bool ignoreAccents)
{
    const QString pattern = wildCardPattern(boxText);
    return {KeyQuery::Kind::Part, (ignoreAccents ? withoutAccents(pattern) : pattern).toUtf8(),
            ignoreAccents};
}

namespace {

std::vector<qsizetype> widened(const KeyRows& rows)
{
    return std::vector<qsizetype>(rows.begin(), rows.end());
}

} // namespace

std::vector<qsizetype> exactMatches(const LoweredKeys& keys, QStringView term)
{
    // No accent flag is passed here, so the term is matched against the keys exactly as given.
    return widened(matchKeys(keys, {KeyQuery::Kind::Prefix, term.toUtf8()}));
}

std::vector<qsizetype> wildCardMatches(const LoweredKeys& keys, QStringView pattern)
{
    return widened(matchKeys(keys, {KeyQuery::Kind::Part, pattern.toUtf8()}));
}

namespace {

// A lower-cased key as a term compares with it: trimmed of spaces at both ends.
QByteArrayView keyAsTerm(QByteArrayView key)
{
    // Only the space byte is stripped: the key " tea " compares equal to the term "tea".
    while (key.startsWith(' '))
        key = key.sliced(1);
    while (key.endsWith(' '))
        key.chop(1);
    return key;
}

} // namespace

qsizetype firstEqualKey(const LoweredKeys& keys, QStringView loweredTerm)
{
    // The term is encoded once, then the keys are compared byte for byte in record order; the
    // first equal key wins.
    const QByteArray term = loweredTerm.toUtf8();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keyAsTerm(keys.key(i)) == term)
            return i;
    }
    return -1;
}

QSet<QString> keywordsHeld(const LoweredKeys& keys, const QStringList& keywords)
{
    QSet<QByteArray> terms;
    for (const QString& keyword : keywords)
        terms.insert(exactTerm(keyword).toUtf8());
    QSet<QByteArray> found;
    // The scan stops as soon as every distinct term has been found.
    for (qsizetype i = 0; i < keys.size() && found.size() < terms.size(); ++i) {
        const QByteArrayView key = keyAsTerm(keys.key(i));
        // Looked up without a copy: the key's bytes stay in the keys.
        const QByteArray probe = QByteArray::fromRawData(key.data(), key.size());
        if (const auto term = terms.constFind(probe); term != terms.cend())
            found.insert(*term);
    }
    QSet<QString> held;
    // Keywords that differ only in case or outer blanks share one term, so each of them is
    // returned: "Tea" and " tea" both are.
    for (const QString& keyword : keywords)
        if (found.contains(exactTerm(keyword).toUtf8()))
            held.insert(keyword);
    return held;
}

} // namespace lexivane
