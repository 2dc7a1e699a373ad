#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <string>
#include <vector>

namespace lexivane {

class LoweredKeys;

// At most this many similar keys are offered.
constexpr int kMostSimilarKeys = 10;

// The form in which a term and a key are compared for similarity: blanks trimmed
// at both ends, lower-cased as the search box does, decomposed, and with every
// non-spacing mark (accents) dropped. In code points.
std::u32string foldForSimilarity(QStringView text);
// The same for a key as the file holds it (UTF-8), or as LoweredKeys holds it.
std::u32string foldKeyForSimilarity(QByteArrayView keyUtf8);

// Optimal string alignment distance (edits of one code point, or the swap of two
// neighbours, no part edited twice), when it is at most `bound`; bound + 1 when
// it is more.
int boundedAlignmentDistance(std::u32string_view a, std::u32string_view b, int bound);

// A search term prepared for comparing it with many keys.
class SimilarTerm
{
public:
    explicit SimilarTerm(QStringView boxText);

    // An empty folded term has no similar keys.
    bool isEmpty() const { return folded_.empty(); }
    // One edit for a term of up to four code points, else two.
    int maxDistance() const { return maxDistance_; }
    const std::u32string& folded() const { return folded_; }

    // The key's distance to the term when it is at most `bound`, else -1; also -1
    // for a key that folds to nothing. The key may be as the file holds it or
    // already lower-cased: lower-casing twice changes nothing.
    int distanceTo(QByteArrayView keyUtf8, int bound) const;

private:
    std::u32string folded_;
    int maxDistance_ = 0;
    // Scratch for the keys' folded form and the rows of the distance table.
    mutable std::u32string key_;
    mutable std::vector<int> rows_;
};

// Keeps the best similar keys while keys are offered in record order: ranked by
// distance, then record order, and a key whose folded form equals one already
// kept is left out.
class SimilarKeysRanking
{
public:
    explicit SimilarKeysRanking(int maxDistance) : bound_(maxDistance) {}

    // The largest distance a key offered from now on may have and still be
    // listed; -1 once no later key can be.
    int bound() const { return bound_; }
    // `id` is the caller's: a position in its keys, in record order.
    void offer(qsizetype id, int distance, std::u32string folded);
    // The ids of the keys kept, best first, at most kMostSimilarKeys.
    std::vector<qsizetype> best() const;

private:
    struct Candidate
    {
        int distance;
        qsizetype id;
        std::u32string folded;
    };
    std::vector<Candidate> kept_;
    int bound_;
};

// The keys similar to the box's text, best first, as positions into the keys.
std::vector<qsizetype> similarKeys(const LoweredKeys& keys, QStringView boxText);

} // namespace lexivane
