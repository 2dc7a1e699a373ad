/*
 * Finds keywords by the stems of their words. stemmedWords splits lower-cased UTF-8 into words and
 * stems each with Xapian's English stemmer. KeyStemIndex::of stems every key, on several threads
 * for large lists, into sorted hash-and-row entries; rowsOf stems a term, binary-searches its hash
 * and stems each candidate again to confirm it. StemmedKeys keeps one index per accent rule, built
 * once: prepare() starts it on the pool, and get() waits for it or builds it.
 */
#include "KeyStems.h"

#include "LoweredKeys.h"

#include <QHash>
#include <QThreadPool>
#include <algorithm>
#include <thread>
#include <xapian.h>

namespace lexivane {

namespace {

// The saved pages' full-text index stems with this language's stemmer too.
constexpr char kStemmerLanguage[] = "english";

bool isWordByte(char c)
{
    // Bytes of a non-ASCII character count as letters: keys are words of many
    // languages, and the stemmer leaves words it does not know as they are.
    const auto byte = static_cast<unsigned char>(c);
    // The apostrophe counts as part of a word, so "moon's" stays one word.
    return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '\'';
}

std::string stemmedWords(QByteArrayView text, const Xapian::Stem& stem)
{
    std::string stemmed;
    std::string word;
    qsizetype i = 0;
    while (i < text.size()) {
        // Any run of separators gives a single space between stems: "a, b" becomes stem("a") + " "
        // + stem("b").
        if (!isWordByte(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && isWordByte(text[i]))
            ++i;
        word.assign(text.data() + start, size_t(i - start));
        if (!stemmed.empty())
            stemmed += ' ';
        stemmed += stem(word);
    }
    return stemmed;
}

quint64 hashOf(const std::string& stemmed)
{
    // Only the low 32 bits of the hash survive the shift, leaving the low half free for the row.
    return quint64(qHash(QByteArrayView(stemmed.data(), qsizetype(stemmed.size())), 0)) << 32;
}

} // namespace

std::string stemmedWords(QByteArrayView loweredUtf8)
{
    const Xapian::Stem stem(kStemmerLanguage);
    return stemmedWords(loweredUtf8, stem);
}

KeyStemIndex KeyStemIndex::of(const LoweredKeys& keys, unsigned threads)
{
    // Zero means one thread per hardware thread; hardware_concurrency may report 0, hence the max
    // with 1.
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype count = keys.size();
    // Small dictionaries are not worth a thread.
    threads = unsigned(std::clamp<qsizetype>(count / 50'000, 1, threads));
    KeyStemIndex index;
    // Sized up front so that each thread writes only its own rows' slots, with no lock.
    index.entries_.resize(size_t(count));
    const auto stemPart = [&keys, &index](qsizetype from, qsizetype to) {
        // A stemmer is not for two threads at once.
        const Xapian::Stem stem(kStemmerLanguage);
        for (qsizetype row = from; row < to; ++row) {
            const std::string stemmed = stemmedWords(keys.key(row), stem);
            // A key without a word has no stem; its entry sorts to the end.
            index.entries_[size_t(row)] =
                stemmed.empty() ? ~quint64(0) : hashOf(stemmed) | quint64(row);
        }
    };
    std::vector<std::thread> helpers;
    // Parts are rounded up and clamped to count: 10 keys on 3 threads give [0,4), [4,8) and
    // [8,10).
    const qsizetype part = (count + threads - 1) / threads;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(stemPart, std::min(count, t * part), std::min(count, (t + 1) * part));
    // The calling thread takes the first part itself.
    stemPart(0, std::min(count, part));
    for (std::thread& helper : helpers)
        helper.join();
    // After sorting, equal hashes lie together in row order.
    std::sort(index.entries_.begin(), index.entries_.end());
    while (!index.entries_.empty() && index.entries_.back() == ~quint64(0))
        index.entries_.pop_back();
    return index;
}

std::vector<qsizetype> KeyStemIndex::rowsOf(const LoweredKeys& keys, QStringView loweredTerm) const
{
    const Xapian::Stem stem(kStemmerLanguage);
    const QByteArray term = loweredTerm.toUtf8();
    const std::string stemmed = stemmedWords(term, stem);
    std::vector<qsizetype> rows;
    if (stemmed.empty())
        return rows;
    const quint64 hash = hashOf(stemmed);
    auto at = std::lower_bound(entries_.begin(), entries_.end(), hash);
    // The high halves are compared; different stems with the same hash share a run, which is why
    // each candidate is checked again below.
    for (; at != entries_.end() && (*at & ~quint64(0xffffffff)) == hash; ++at) {
        const auto row = qsizetype(*at & 0xffffffff);
        // The row is checked against the size of the keys passed in, since those keys are not tied
        // to the index.
        if (row < keys.size() && stemmedWords(keys.key(row), stem) == stemmed)
            rows.push_back(row);
    }
    return rows;
}

StemmedKeys::StemmedKeys(std::shared_ptr<const LoweredKeys> lowered,
                         std::shared_ptr<const AccentFreeKeys> accentFree)
    : lowered_(std::move(lowered)), accentFree_(std::move(accentFree)), made_(new Made[2])
{
}

const LoweredKeys& StemmedKeys::keysFor(bool ignoreAccents) const
{
    return ignoreAccents ? accentFree_->get() : *lowered_;
}

void StemmedKeys::prepare(bool ignoreAccents) const
{
    Made& made = made_[ignoreAccents ? 1 : 0];
    // Only the first prepare() for a rule queues a job; get() also sets started, so a prepare()
    // after it queues nothing.
    if (made.started.exchange(true))
        return;
    // The job holds a shared pointer to this object, which keeps it alive until the job ends;
    // shared_from_this requires the object to be owned by a shared_ptr.
    QThreadPool::globalInstance()->start(
        [self = shared_from_this(), ignoreAccents] { self->get(ignoreAccents); });
}

const KeyStemIndex& StemmedKeys::get(bool ignoreAccents) const
{
    Made& made = made_[ignoreAccents ? 1 : 0];
    made.started = true;
    // call_once lets the pool job and a caller race: one builds the index, and the other waits for
    // it.
    std::call_once(made.once, [&] { made.index = KeyStemIndex::of(keysFor(ignoreAccents)); });
    return made.index;
}

} // namespace lexivane
