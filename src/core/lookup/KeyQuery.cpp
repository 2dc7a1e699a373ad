#include "KeyQuery.h"

#include "MatchingRules.h"

#include <QThread>
#include <algorithm>
#include <cstring>
#include <future>

namespace lexivane {

namespace {

// How many keys a scan goes through between two looks at its stop flag.
constexpr qsizetype kStopCheckKeys = 1 << 14;

bool stopped(const StopFlag* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Prefix over the keys [begin, end): the first byte is compared in the loop
// itself, so that most keys cost one load and one compare, not a call.
void prefixRange(const LoweredKeys& keys, QByteArrayView needle, qsizetype begin, qsizetype end,
                 const StopFlag* stop, KeyRows& out)
{
    const char* text = keys.text().constData();
    const quint32* starts = keys.starts().data();
    const qsizetype n = needle.size();
    if (n == 0) {
        for (qsizetype i = begin; i < end; ++i)
            out.push_back(quint32(i));
        return;
    }
    const char first = needle[0];
    const char* rest = needle.data() + 1;
    for (qsizetype i = begin; i < end; ++i) {
        if (((i - begin) & (kStopCheckKeys - 1)) == 0 && stopped(stop))
            return;
        const qsizetype at = starts[i];
        // An empty key shows its terminating NUL here, which never passes the
        // length check below.
        if (text[at] != first || starts[i + 1] - at - 1 < n)
            continue;
        if (n == 1 || std::memcmp(text + at + 1, rest, size_t(n - 1)) == 0)
            out.push_back(quint32(i));
    }
}

// Part over the keys [begin, end): one memmem over their packed text rather than
// one search per key; a hit is mapped back to its key through the starts.
void partRange(const LoweredKeys& keys, QByteArrayView needle, qsizetype begin, qsizetype end,
               const StopFlag* stop, KeyRows& out)
{
    // The empty needle, and one holding the separator (which could match across
    // two keys), go key by key.
    if (needle.isEmpty() || needle.contains('\0')) {
        for (qsizetype i = begin; i < end; ++i) {
            if (((i - begin) & (kStopCheckKeys - 1)) == 0 && stopped(stop))
                return;
            const QByteArrayView key = keys.key(i);
            if (needle.isEmpty() ? !key.isEmpty() : key.contains(needle))
                out.push_back(quint32(i));
        }
        return;
    }
    constexpr qsizetype kNearKeys = 16;
    const auto& starts = keys.starts();
    const char* base = keys.text().constData();
    const qsizetype total = starts[size_t(end)];
    qsizetype from = starts[size_t(begin)];
    qsizetype key = begin;
    qsizetype hits = -1;
    // The last start that a hit can lie before: the end of the range.
    const auto last = starts.begin() + end + 1;
    while (from + needle.size() <= total) {
        if ((++hits & (kStopCheckKeys - 1)) == 0 && stopped(stop))
            return;
        const void* hit =
            memmem(base + from, size_t(total - from), needle.data(), size_t(needle.size()));
        if (!hit)
            break;
        const qsizetype offset = static_cast<const char*>(hit) - base;
        // The hit lies in the key searched from or a later one. A short needle hits
        // nearly every key, where stepping on through the starts beats a bisection;
        // a farther hit is bracketed by doubling steps and then bisected, so it
        // costs the logarithm of its distance, not of the whole list.
        auto next = starts.begin() + key + 1;
        if (last - next > kNearKeys && *(next + kNearKeys) > offset) {
            while (*next <= offset)
                ++next;
        } else {
            auto low = next;
            qsizetype step = kNearKeys;
            while (last - low > step && *(low + step) <= offset) {
                low += step;
                step *= 2;
            }
            const auto high = last - low > step ? low + step : last;
            next = std::upper_bound(low, high, offset);
        }
        key = qsizetype(next - starts.begin()) - 1;
        out.push_back(quint32(key));
        // Each key is listed once: go on with the next one.
        from = starts[size_t(key) + 1];
    }
}

void matchRange(const LoweredKeys& keys, const KeyQuery& query, qsizetype begin, qsizetype end,
                const StopFlag* stop, KeyRows& out)
{
    if (query.kind == KeyQuery::Kind::Prefix)
        prefixRange(keys, query.needle, begin, end, stop, out);
    else
        partRange(keys, query.needle, begin, end, stop, out);
}

// A vector reserved for the worst case gives back what a short result left unused.
void fit(KeyRows& rows)
{
    if (rows.size() < rows.capacity() / 2)
        rows.shrink_to_fit();
}

} // namespace

QString withoutAccents(QStringView lowered)
{
    const QString decomposed = lowered.toString().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const char32_t c : decomposed.toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            folded.append(QChar::fromUcs4(c));
    }
    return folded;
}

bool KeyQuery::matches(QByteArrayView key) const
{
    if (kind == Kind::Prefix)
        return key.startsWith(needle);
    return needle.isEmpty() ? !key.isEmpty() : key.contains(needle);
}

bool KeyQuery::narrows(const KeyQuery& wider) const
{
    if (kind != wider.kind || ignoresAccents != wider.ignoresAccents)
        return false;
    return kind == Kind::Prefix ? needle.startsWith(wider.needle) : needle.contains(wider.needle);
}

KeyQuery exactQuery(const QString& boxText, bool ignoreAccents)
{
    const QString term = exactTerm(boxText);
    return {KeyQuery::Kind::Prefix, (ignoreAccents ? withoutAccents(term) : term).toUtf8(),
            ignoreAccents};
}

KeyQuery wildCardQuery(const QString& boxText, bool ignoreAccents)
{
    const QString pattern = wildCardPattern(boxText);
    return {KeyQuery::Kind::Part, (ignoreAccents ? withoutAccents(pattern) : pattern).toUtf8(),
            ignoreAccents};
}

KeyRows matchKeys(const LoweredKeys& keys, const KeyQuery& query, const StopFlag* stop,
                  qsizetype partSize)
{
    const qsizetype count = keys.size();
    const qsizetype cores = std::max(1, QThread::idealThreadCount());
    const qsizetype parts =
        std::clamp(count / std::max<qsizetype>(partSize, 1), qsizetype(1), cores);
    KeyRows rows;
    // Only the pages written to are ever touched: reserving for every key costs
    // no more than the matches, and the list never grows by copying itself.
    rows.reserve(size_t(count));
    std::vector<qsizetype> bounds;
    for (qsizetype p = 0; p <= parts; ++p)
        bounds.push_back(count * p / parts);
    std::vector<std::future<KeyRows>> others;
    for (qsizetype p = 1; p < parts; ++p) {
        others.push_back(std::async(std::launch::async,
                                    [&, begin = bounds[size_t(p)], end = bounds[size_t(p) + 1]] {
                                        KeyRows part;
                                        part.reserve(size_t(end - begin));
                                        matchRange(keys, query, begin, end, stop, part);
                                        return part;
                                    }));
    }
    matchRange(keys, query, 0, bounds[1], stop, rows);
    for (auto& other : others) {
        const KeyRows part = other.get();
        rows.insert(rows.end(), part.begin(), part.end());
    }
    fit(rows);
    return rows;
}

KeyRows matchAmong(const LoweredKeys& keys, const KeyQuery& query, const KeyRows& among,
                   const StopFlag* stop)
{
    KeyRows rows;
    rows.reserve(among.size());
    // Runs of neighbouring rows are scanned as one stretch of the packed keys.
    for (size_t i = 0; i < among.size() && !stopped(stop);) {
        size_t j = i + 1;
        while (j < among.size() && among[j] == among[j - 1] + 1)
            ++j;
        matchRange(keys, query, among[i], qsizetype(among[j - 1]) + 1, stop, rows);
        i = j;
    }
    fit(rows);
    return rows;
}

} // namespace lexivane
