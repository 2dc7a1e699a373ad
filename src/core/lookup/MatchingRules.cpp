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

qsizetype firstEqualKey(const LoweredKeys& keys, QStringView loweredTerm)
{
    const QByteArray term = loweredTerm.toUtf8();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QByteArrayView key = keys.key(i);
        while (key.startsWith(' '))
            key = key.sliced(1);
        while (key.endsWith(' '))
            key.chop(1);
        if (key == term)
            return i;
    }
    return -1;
}

} // namespace lexivane
