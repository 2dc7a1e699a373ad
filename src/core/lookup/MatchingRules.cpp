#include "MatchingRules.h"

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

void appendLowered(QByteArrayView keyUtf8, QByteArray& out)
{
    const qsizetype at = out.size();
    out.resize(at + keyUtf8.size());
    char* target = out.data() + at;
    for (qsizetype i = 0; i < keyUtf8.size(); ++i) {
        const char c = keyUtf8[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Not ASCII: the whole key goes through Unicode lower-casing.
            out.truncate(at);
            out.append(textFromUtf8(keyUtf8).toLower().toUtf8());
            return;
        }
        target[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
    }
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
        lowered.starts_.push_back(lowered.text_.size());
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
    return lowerAll(snapshot.size(), [&](qsizetype i) { return snapshot.keyUtf8(i); });
}

std::vector<qsizetype> exactMatches(const LoweredKeys& keys, QStringView term)
{
    const QByteArray prefix = term.toUtf8();
    std::vector<qsizetype> matches;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.key(i).startsWith(prefix))
            matches.push_back(i);
    }
    return matches;
}

std::vector<qsizetype> wildCardMatches(const LoweredKeys& keys, QStringView pattern)
{
    constexpr qsizetype kNearKeys = 16;
    std::vector<qsizetype> matches;
    const auto& starts = keys.starts();
    const QByteArray needle = pattern.toUtf8();
    // The empty pattern, and one holding the separator (which could match across
    // two keys), go key by key.
    if (needle.isEmpty() || needle.contains('\0')) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QByteArrayView key = keys.key(i);
            if (needle.isEmpty() ? !key.isEmpty() : key.contains(needle))
                matches.push_back(i);
        }
        return matches;
    }

    const char* base = keys.text().constData();
    const qsizetype total = keys.text().size();
    qsizetype from = 0;
    qsizetype key = 0;
    while (from + needle.size() <= total) {
        const void* hit =
            memmem(base + from, size_t(total - from), needle.constData(), size_t(needle.size()));
        if (!hit)
            break;
        const qsizetype offset = static_cast<const char*>(hit) - base;
        // The hit lies in the key searched from or a later one. A short pattern hits
        // nearly every key, where stepping on through the starts beats a bisection
        // over all of them; a farther hit is bracketed by doubling steps and then
        // bisected, so it costs the logarithm of its distance, not of the whole list.
        auto next = starts.begin() + key + 1;
        if (starts.end() - next > kNearKeys && *(next + kNearKeys) > offset) {
            while (*next <= offset)
                ++next;
        } else {
            auto low = next;
            qsizetype step = kNearKeys;
            while (starts.end() - low > step && *(low + step) <= offset) {
                low += step;
                step *= 2;
            }
            const auto high = starts.end() - low > step ? low + step : starts.end();
            next = std::upper_bound(low, high, offset);
        }
        key = qsizetype(next - starts.begin()) - 1;
        matches.push_back(key);
        // Each key is listed once: go on with the next one.
        from = starts[size_t(key) + 1];
    }
    return matches;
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
