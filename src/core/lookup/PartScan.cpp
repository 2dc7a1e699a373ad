#include "PartScan.h"

#include "LoweredKeys.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexivane {

namespace {

// The places a key is looked at in at once, one bit each in a mask: keywords
// are short, so nearly every key fits in one look.
constexpr qsizetype kWindow = 32;
// How many keys a scan goes through between two looks at its stop flag.
constexpr qsizetype kKeysBetweenStopLooks = 4096;

// How much of the needle a look compares by itself: a needle of up to three bytes
// is matched by the look alone, a longer one compared in full where it passed.
enum class Look
{
    First,
    FirstAndLast,
    FirstSecondAndLast,
    ThenCompare
};

// The places at which the needle may begin: its first byte there, and its second
// and its last byte where they would follow.
class EndsFilter
{
public:
    explicit EndsFilter(QByteArrayView needle)
        : first_(needle.front()), second_(needle.size() > 1 ? needle[1] : '\0'),
          last_(needle.back()), lastAt_(needle.size() - 1)
    {
    }

    // Bit i: a candidate at `at + i`, for i below kWindow. Reads up to
    // `at + kWindow - 1 + lastAt`.
    template <Look How> quint32 window(const char* at) const
    {
        quint32 mask = 0;
#if defined(__SSE2__)
        for (int half = 0; half < 2; ++half) {
            const char* from = at + 16 * half;
            __m128i found = _mm_cmpeq_epi8(load(from), _mm_set1_epi8(first_));
            if constexpr (How != Look::First)
                found = _mm_and_si128(found,
                                      _mm_cmpeq_epi8(load(from + lastAt_), _mm_set1_epi8(last_)));
            if constexpr (How == Look::FirstSecondAndLast || How == Look::ThenCompare)
                found =
                    _mm_and_si128(found, _mm_cmpeq_epi8(load(from + 1), _mm_set1_epi8(second_)));
            mask |= quint32(_mm_movemask_epi8(found)) << (16 * half);
        }
#else
        for (qsizetype i = 0; i < kWindow; ++i) {
            bool found = at[i] == first_;
            if constexpr (How != Look::First)
                found = found && at[i + lastAt_] == last_;
            if constexpr (How == Look::FirstSecondAndLast || How == Look::ThenCompare)
                found = found && at[i + 1] == second_;
            mask |= quint32(found) << i;
        }
#endif
        return mask;
    }

private:
#if defined(__SSE2__)
    static __m128i load(const char* at)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    }
#endif
    char first_;
    char second_;
    char last_;
    qsizetype lastAt_;
};

// The first `places` bits, all of them from kWindow on, none below 1.
quint32 firstBits(qsizetype places)
{
    if (places <= 0)
        return 0;
    return places >= kWindow ? ~quint32(0) : (quint32(1) << places) - 1;
}

// Scans the keys [begin, end), looking at each as `How` says.
template <Look How>
quint32* scanKeys(const LoweredKeys& keys, QByteArrayView needle, qsizetype begin, qsizetype end,
                  const StopFlag* stop, quint32* out)
{
    const quint32* starts = keys.starts().constData();
    const char* text = keys.text().constData();
    const qsizetype textSize = keys.text().size();
    const qsizetype length = needle.size();
    // What a look leaves to compare: the bytes between the second and the last.
    const char* rest = needle.data() + 2;
    const size_t middle = size_t(std::max<qsizetype>(length - 3, 0));
    // A key's look reads this far from its start, into the keys after it.
    const qsizetype reach = kWindow + length - 1;
    const EndsFilter filter(needle);
    const auto holdsAt = [&](const char* key, quint32 candidates) {
        if constexpr (How == Look::ThenCompare) {
            for (; candidates; candidates &= candidates - 1) {
                if (std::memcmp(key + std::countr_zero(candidates) + 2, rest, middle) == 0)
                    return true;
            }
            return false;
        } else {
            return candidates != 0;
        }
    };
    for (qsizetype from = begin; from < end; from += kKeysBetweenStopLooks) {
        if (stop && stop->load(std::memory_order_relaxed))
            return out;
        const qsizetype to = std::min(end, from + kKeysBetweenStopLooks);
        for (qsizetype i = from; i < to; ++i) {
            const qsizetype start = starts[i];
            // Where the needle may begin and still end inside the key.
            const qsizetype places = qsizetype(starts[i + 1]) - start - length;
            bool holds;
            if (places <= kWindow && start + reach <= textSize) [[likely]] {
                holds = holdsAt(text + start, filter.window<How>(text + start) & firstBits(places));
            } else {
                // A key longer than one look, or one too near the end of the keys.
                holds = places > 0 && keys.key(i).contains(needle);
            }
            // Written whether it matched or not, without a branch: the next key
            // writes over a key that did not.
            *out = quint32(i);
            out += holds;
        }
    }
    return out;
}

} // namespace

quint32* scanForPart(const LoweredKeys& keys, QByteArrayView needle, qsizetype begin, qsizetype end,
                     const StopFlag* stop, quint32* out)
{
    switch (needle.size()) {
    case 1:
        return scanKeys<Look::First>(keys, needle, begin, end, stop, out);
    case 2:
        return scanKeys<Look::FirstAndLast>(keys, needle, begin, end, stop, out);
    case 3:
        return scanKeys<Look::FirstSecondAndLast>(keys, needle, begin, end, stop, out);
    default:
        return scanKeys<Look::ThenCompare>(keys, needle, begin, end, stop, out);
    }
}

} // namespace lexivane
