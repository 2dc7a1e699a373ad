#include "KeyQuery.h"

#include "PartScan.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace lexivane {

namespace {

// How many keys a scan goes through between two looks at its stop flag.
constexpr qsizetype kStopCheckKeys = 1 << 14;

bool stopped(const StopFlag* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// The scans below write the rows they match from `out` on and return where they
// end; `out` has room for every key of the range.

// Prefix over the keys [begin, end): the first byte is compared in the loop
// itself, so that most keys cost one load and one compare, not a call.
quint32* prefixRange(const LoweredKeys& keys, QByteArrayView needle, qsizetype begin, qsizetype end,
                     const StopFlag* stop, quint32* out)
{
    const char* text = keys.text().constData();
    const quint32* starts = keys.starts().data();
    const qsizetype n = needle.size();
    if (n == 0) {
        for (qsizetype i = begin; i < end; ++i)
            *out++ = quint32(i);
        return out;
    }
    const char first = needle[0];
    const char* rest = needle.data() + 1;
    for (qsizetype i = begin; i < end; ++i) {
        if (((i - begin) & (kStopCheckKeys - 1)) == 0 && stopped(stop))
            return out;
        const qsizetype at = starts[i];
        // An empty key shows its terminating NUL here, which never passes the
        // length check below.
        if (text[at] != first || starts[i + 1] - at - 1 < n)
            continue;
        if (n == 1 || std::memcmp(text + at + 1, rest, size_t(n - 1)) == 0)
            *out++ = quint32(i);
    }
    return out;
}

// Part over the keys [begin, end).
quint32* partRange(const LoweredKeys& keys, QByteArrayView needle, qsizetype begin, qsizetype end,
                   const StopFlag* stop, quint32* out)
{
    // The empty needle, and one holding the separator (which could match across
    // two keys), go key by key.
    if (needle.isEmpty() || needle.contains('\0')) {
        for (qsizetype i = begin; i < end; ++i) {
            if (((i - begin) & (kStopCheckKeys - 1)) == 0 && stopped(stop))
                return out;
            const QByteArrayView key = keys.key(i);
            if (needle.isEmpty() ? !key.isEmpty() : key.contains(needle))
                *out++ = quint32(i);
        }
        return out;
    }
    return scanForPart(keys, needle, begin, end, stop, out);
}

quint32* matchRange(const LoweredKeys& keys, const KeyQuery& query, qsizetype begin, qsizetype end,
                    const StopFlag* stop, quint32* out)
{
    if (query.kind == KeyQuery::Kind::Prefix)
        return prefixRange(keys, query.needle, begin, end, stop, out);
    return partRange(keys, query.needle, begin, end, stop, out);
}

// A vector reserved for the worst case gives back what a short result left unused.
void fit(KeyRows& rows)
{
    if (rows.size() < rows.capacity() / 2)
        rows.shrink_to_fit();
}

// Pieces a scan split among threads is cut into, for each thread.
constexpr qsizetype kPiecesPerThread = 4;

// Threads kept for scans split among the cores: one started for each scan may
// not run until milliseconds later, long after its part could have been done.
QThreadPool& scanHelpers()
{
    struct Helpers : QThreadPool
    {
        Helpers()
        {
            setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
            setExpiryTimeout(-1);
        }
    };
    static Helpers pool;
    return pool;
}

// The keys cut into pieces that threads take in turn, each piece's rows written
// where its own keys' rows would stand in the result, and moved together after.
// Shared with the helpers: one may only start after the scan is over, and then
// finds no piece left.
struct SplitScan
{
    SplitScan(const LoweredKeys& keys, const KeyQuery& query, const StopFlag* stop,
              qsizetype pieces, quint32* rows)
        : keys(keys), query(query), stop(stop), pieces(pieces), rows(rows), found(size_t(pieces))
    {
    }

    qsizetype begin(qsizetype piece) const { return keys.size() * piece / pieces; }

    void takePieces()
    {
        for (qsizetype p; (p = next.fetch_add(1)) < pieces;) {
            quint32* const out = rows + begin(p);
            found[size_t(p)] = matchRange(keys, query, begin(p), begin(p + 1), stop, out) - out;
            {
                const std::lock_guard lock(mutex);
                ++finished;
            }
            done.notify_one();
        }
    }

    // The rows of every piece one after the other; returns where they end.
    quint32* joined()
    {
        {
            std::unique_lock lock(mutex);
            done.wait(lock, [this] { return finished == pieces; });
        }
        quint32* end = rows;
        for (qsizetype p = 0; p < pieces; ++p) {
            std::memmove(end, rows + begin(p), size_t(found[size_t(p)]) * sizeof(quint32));
            end += found[size_t(p)];
        }
        return end;
    }

    const LoweredKeys& keys;
    const KeyQuery& query;
    const StopFlag* stop;
    const qsizetype pieces;
    quint32* const rows;
    std::vector<qsizetype> found;
    std::atomic<qsizetype> next{0};
    std::mutex mutex;
    std::condition_variable done;
    qsizetype finished = 0;
};

} // namespace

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

KeyRows matchKeys(const LoweredKeys& keys, const KeyQuery& query, const StopFlag* stop,
                  qsizetype partSize)
{
    const qsizetype count = keys.size();
    const qsizetype cores = std::max(1, QThread::idealThreadCount());
    const qsizetype threads =
        std::clamp(count / std::max<qsizetype>(partSize, 1), qsizetype(1), cores);
    // Room for every key, not written to: only the pages the matches are written
    // to are ever touched.
    KeyRows rows(static_cast<size_t>(count));
    if (threads == 1) {
        rows.resize(size_t(matchRange(keys, query, 0, count, stop, rows.data()) - rows.data()));
        fit(rows);
        return rows;
    }
    // A few pieces a thread, taken in turn: a helper that starts late, or shares
    // its core with another program, leaves its pieces to the others instead of
    // holding up the answer.
    auto split =
        std::make_shared<SplitScan>(keys, query, stop, threads * kPiecesPerThread, rows.data());
    for (qsizetype t = 1; t < threads; ++t)
        scanHelpers().start([split] { split->takePieces(); });
    split->takePieces();
    rows.resize(size_t(split->joined() - rows.data()));
    fit(rows);
    return rows;
}

KeyRows matchAmong(const LoweredKeys& keys, const KeyQuery& query, const KeyRows& among,
                   const StopFlag* stop)
{
    KeyRows rows(among.size());
    quint32* out = rows.data();
    // Runs of neighbouring rows are scanned as one stretch of the packed keys.
    for (size_t i = 0; i < among.size() && !stopped(stop);) {
        size_t j = i + 1;
        while (j < among.size() && among[j] == among[j - 1] + 1)
            ++j;
        out = matchRange(keys, query, among[i], qsizetype(among[j - 1]) + 1, stop, out);
        i = j;
    }
    rows.resize(size_t(out - rows.data()));
    fit(rows);
    return rows;
}

} // namespace lexivane
