#include "MatchingRules.h"

#include "KeyQuery.h"
#include "core/store/DictionarySnapshot.h"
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
    return trimSpaces(boxText).toString().toLower();
}

QString wildCardPattern(const QString& boxText)
{
    return removeAsterisks(boxText.toLower());
}

template <typename KeyAt> LoweredKeys LoweredKeys::lowerAll(qsizetype count, KeyAt keyAt)
{
    LoweredKeys lowered;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < count; ++i)
        bytes += keyAt(i).size() + 1;
    lowered.text_.reserve(bytes);
    lowered.starts_.reserve(size_t(count) + 1);
    for (qsizetype i = 0; i < count; ++i) {
        appendLowered(keyAt(i), lowered.text_);
        lowered.text_.append('\0');
        lowered.starts_.push_back(quint32(lowered.text_.size()));
    }
    return lowered;
}

LoweredKeys LoweredKeys::from(const QStringList& keys)
{
    std::vector<QByteArray> utf8;
    for (const QString& key : keys)
        utf8.push_back(key.toUtf8());
    return lowerAll(keys.size(), [&](qsizetype i) { return QByteArrayView(utf8[size_t(i)]); });
}

LoweredKeys LoweredKeys::from(const DictionarySnapshot& snapshot)
{
    // The snapshot keeps its keys in this very form: shared, not copied.
    LoweredKeys lowered;
    lowered.text_ = snapshot.loweredText();
    lowered.starts_ = snapshot.loweredStarts();
    return lowered;
}

LoweredKeys LoweredKeys::withoutAccents() const
{
    LoweredKeys folded;
    folded.text_.reserve(text_.size());
    folded.starts_.reserve(starts_.size());
    for (qsizetype i = 0; i < size(); ++i) {
        const QByteArrayView key = this->key(i);
        if (isAscii(key))
            folded.text_.append(key);
        else
            folded.text_.append(lexivane::withoutAccents(textFromUtf8(key)).toUtf8());
        folded.text_.append('\0');
        folded.starts_.push_back(quint32(folded.text_.size()));
    }
    return folded;
}

namespace {

std::vector<qsizetype> widened(const KeyRows& rows)
{
    return std::vector<qsizetype>(rows.begin(), rows.end());
}

} // namespace

std::vector<qsizetype> exactMatches(const LoweredKeys& keys, QStringView term)
{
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
    while (key.startsWith(' '))
        key = key.sliced(1);
    while (key.endsWith(' '))
        key.chop(1);
    return key;
}

} // namespace

qsizetype firstEqualKey(const LoweredKeys& keys, QStringView loweredTerm)
{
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
    for (qsizetype i = 0; i < keys.size() && found.size() < terms.size(); ++i) {
        const QByteArrayView key = keyAsTerm(keys.key(i));
        // Looked up without a copy: the key's bytes stay in the keys.
        const QByteArray probe = QByteArray::fromRawData(key.data(), key.size());
        if (const auto term = terms.constFind(probe); term != terms.cend())
            found.insert(*term);
    }
    QSet<QString> held;
    for (const QString& keyword : keywords)
        if (found.contains(exactTerm(keyword).toUtf8()))
            held.insert(keyword);
    return held;
}

} // namespace lexivane
