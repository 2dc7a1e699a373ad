/*
 * Finds the keys closest to a search term by a bounded optimal string alignment distance.
 * similarKeys folds the term once in SimilarTerm, which also picks the largest allowed distance,
 * then walks the keys in record order. Each key is measured with the ranking's current bound, and
 * a key within it is offered, with its own folded form, to SimilarKeysRanking. The ranking
 * tightens that bound as its list fills, which prunes later keys sooner and ends the walk once the
 * bound drops below zero. Keys made only of ASCII bytes skip QString conversion and Unicode
 * decomposition.
 */
#include "SimilarKeys.h"

#include "MatchingRules.h"

#include <QChar>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lexivane {

namespace {

// Tests eight bytes at a time, copied with memcpy so no alignment is needed, then the remaining
// tail byte by byte; any byte with its high bit set makes the text non-ASCII.
bool isAsciiText(const char* bytes, qsizetype length)
{
    qsizetype i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

// Only 'A' to 'Z' change; every other byte is widened as it is, which for ASCII gives the same
// result as the full fold, since there are no marks to drop.
void appendLoweredAscii(const char* bytes, qsizetype length, std::u32string& out)
{
    for (qsizetype i = 0; i < length; ++i) {
        const char c = bytes[i];
        out.push_back(char32_t((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c));
    }
}

// Only the byte ' ' is trimmed, at both ends; "  ab " gives "ab".
QByteArrayView trimSpaceBytes(QByteArrayView utf8)
{
    qsizetype begin = 0, end = utf8.size();
    while (begin < end && utf8[begin] == ' ')
        ++begin;
    while (end > begin && utf8[end - 1] == ' ')
        --end;
    return utf8.sliced(begin, end - begin);
}

// The distance table kept to its band of width 2 * bound + 1 around the diagonal
// (a cell further out is more than bound), stopped as soon as a whole row exceeds
// the bound: no later row can come back under it.
int alignmentDistance(const char32_t* a, int n, const char32_t* b, int m, int bound,
                      std::vector<int>& rows)
{
    const int over = bound + 1;
    if (std::abs(n - m) > bound)
        return over;
    // Three rows of m + 1 cells: before (row i - 2, for the swap), previous (row i - 1) and
    // current. All start at over, so a cell outside the band reads as over.
    rows.assign(size_t(3) * size_t(m + 1), over);
    int* before = rows.data();
    int* previous = before + (m + 1);
    int* current = previous + (m + 1);
    for (int j = 0; j <= m; ++j)
        previous[j] = std::min(j, over);
    for (int i = 1; i <= n; ++i) {
        const int low = std::max(1, i - bound);
        const int high = std::min(m, i + bound);
        current[0] = std::min(i, over);
        // The left neighbour of the band's first cell: column 0 when the band reaches it,
        // otherwise a cell outside the band.
        current[low - 1] = low == 1 ? current[0] : over;
        int rowMinimum = current[0];
        const char32_t ai = a[i - 1];
        for (int j = low; j <= high; ++j) {
            int cost = previous[j - 1] + (ai != b[j - 1] ? 1 : 0);
            cost = std::min(cost, previous[j] + 1);
            cost = std::min(cost, current[j - 1] + 1);
            // A swap of neighbours: "cat" against "act" reaches before[0] + 1 = 1 at i = j = 2,
            // then the matching "t" keeps 1 at i = j = 3.
            if (i > 1 && j > 1 && ai == b[j - 2] && a[i - 2] == b[j - 1])
                cost = std::min(cost, before[j - 2] + 1);
            current[j] = std::min(cost, over);
            rowMinimum = std::min(rowMinimum, current[j]);
        }
        // This buffer still holds an older row here; setting the cell past the band keeps the next
        // row, whose band may reach one column further, from reading a stale value.
        if (high < m)
            current[high + 1] = over;
        if (rowMinimum > bound)
            return over;
        // The rows rotate, so no row is ever copied.
        int* reused = before;
        before = previous;
        previous = current;
        current = reused;
    }
    // After the last rotation, previous holds row n; with n = 0 it is the initial row, min(m,
    // over).
    return previous[m];
}

} // namespace

std::u32string foldForSimilarity(QStringView text)
{
    // Lower-cased before decomposing, so "É" becomes "e" plus a combining accent, and the accent
    // is dropped below.
    const QString decomposed =
        trimSpaces(text).toString().toLower().normalized(QString::NormalizationForm_D);
    std::u32string folded;
    folded.reserve(size_t(decomposed.size()));
    for (const uint c : decomposed.toUcs4()) {
        if (QChar::category(char32_t(c)) != QChar::Mark_NonSpacing)
            folded.push_back(char32_t(c));
    }
    return folded;
}

std::u32string foldKeyForSimilarity(QByteArrayView keyUtf8)
{
    const QByteArrayView trimmed = trimSpaceBytes(keyUtf8);
    if (isAsciiText(trimmed.data(), trimmed.size())) {
        std::u32string folded;
        appendLoweredAscii(trimmed.data(), trimmed.size(), folded);
        return folded;
    }
    return foldForSimilarity(QString::fromUtf8(keyUtf8.data(), keyUtf8.size()));
}

int boundedAlignmentDistance(std::u32string_view a, std::u32string_view b, int bound)
{
    std::vector<int> rows;
    return alignmentDistance(a.data(), int(a.size()), b.data(), int(b.size()), bound, rows);
}

SimilarTerm::SimilarTerm(QStringView boxText)
    : folded_(foldForSimilarity(boxText)), maxDistance_(folded_.size() <= 4 ? 1 : 2)
{
}

int SimilarTerm::distanceTo(QByteArrayView keyUtf8, int bound) const
{
    if (folded_.empty() || bound < 0)
        return -1;
    const int termLength = int(folded_.size());
    const QByteArrayView trimmed = trimSpaceBytes(keyUtf8);
    key_.clear();
    if (isAsciiText(trimmed.data(), trimmed.size())) {
        // Most keys: one byte a code point, nothing to decompose, so the length
        // alone rules out most of them before any copy.
        if (trimmed.isEmpty() || std::abs(trimmed.size() - termLength) > bound)
            return -1;
        // For ASCII, bytes are code points, so the length test above is exact before anything is
        // copied.
        appendLoweredAscii(trimmed.data(), trimmed.size(), key_);
    } else {
        // Decomposition can change a non-ASCII key's length, so it is folded first;
        // alignmentDistance then makes its own length test.
        key_ = foldForSimilarity(QString::fromUtf8(trimmed.data(), trimmed.size()));
        if (key_.empty())
            return -1;
    }
    const int distance =
        alignmentDistance(folded_.data(), termLength, key_.data(), int(key_.size()), bound, rows_);
    // alignmentDistance reports bound + 1 for anything over the bound, which becomes -1 here.
    return distance <= bound ? distance : -1;
}

void SimilarKeysRanking::offer(qsizetype id, int distance, std::u32string folded)
{
    if (distance < 0 || distance > bound_)
        return;
    // A key folding like one kept came later, so it ranks after that one.
    for (const Candidate& kept : kept_) {
        if (kept.folded == folded)
            return;
    }
    // Inserted before the first kept key of a greater distance, so keys of equal distance stay in
    // the order they were offered.
    const auto at = std::find_if(kept_.begin(), kept_.end(),
                                 [distance](const Candidate& c) { return c.distance > distance; });
    kept_.insert(at, Candidate{distance, id, std::move(folded)});
    if (kept_.size() >= size_t(kMostSimilarKeys)) {
        // Every later key ranks after the kept ones of its own distance, so once
        // the list is full only a nearer key can still enter it.
        kept_.resize(size_t(kMostSimilarKeys));
        // With ten kept and the last at distance 2, the bound becomes 1; if all ten are at
        // distance 0, it becomes -1 and similarKeys stops.
        bound_ = kept_.back().distance - 1;
    }
}

std::vector<qsizetype> SimilarKeysRanking::best() const
{
    std::vector<qsizetype> ids;
    for (const Candidate& kept : kept_)
        ids.push_back(kept.id);
    return ids;
}

std::vector<qsizetype> similarKeys(const LoweredKeys& keys, QStringView boxText)
{
    const SimilarTerm term(boxText);
    if (term.isEmpty())
        return {};
    SimilarKeysRanking ranking(term.maxDistance());
    for (qsizetype i = 0; i < keys.size() && ranking.bound() >= 0; ++i) {
        const QByteArrayView key = keys.key(i);
        // The ranking's current bound lets distanceTo reject a key by length alone, or stop its
        // table early.
        const int distance = term.distanceTo(key, ranking.bound());
        if (distance >= 0)
            ranking.offer(i, distance, foldKeyForSimilarity(key));
    }
    return ranking.best();
}

} // namespace lexivane
