#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lexivane {

class AccentFreeKeys;
class LoweredKeys;

// A lower-cased text with each of its words stemmed by the English stemmer of the
// saved pages' full-text search, the words joined by single spaces: "talismans of
// the moon" gives "talisman of the moon". Words are runs of letters, digits and
// apostrophes; the rest only separates them. Empty when the text has no word.
std::string stemmedWords(QByteArrayView loweredUtf8);

// The keys by the stems of their words, for finding the keywords that are another
// form of a term ("Talisman" for "talismans"). Each key is stemmed once, when the
// index is made; a term is then one stemming and a binary search.
class KeyStemIndex
{
public:
    KeyStemIndex() = default;
    // The index of the keys, stemmed on up to `threads` threads.
    static KeyStemIndex of(const LoweredKeys& keys, unsigned threads = 0);

    // The keys whose words stem as the term's do, in record order. The term and
    // the keys are in the same form (lower-cased, and both with or both without
    // their accents).
    std::vector<qsizetype> rowsOf(const LoweredKeys& keys, QStringView loweredTerm) const;

    qsizetype size() const { return qsizetype(entries_.size()); }

private:
    // A stem's hash in the high half, the row in the low half: sorted, the rows
    // of one hash are in record order. A hash names candidates only; each is
    // stemmed again to check it.
    std::vector<quint64> entries_;
};

// A dictionary's key stems, under each matching rule (with and without accents),
// made once per rule and shared by every command that reads the dictionary.
// Stemming a large dictionary takes a while: prepare() makes an index on a thread
// of the pool, and get() waits for one being made there, or makes it. Held by a
// shared pointer, which the thread keeps while it works.
class StemmedKeys : public std::enable_shared_from_this<StemmedKeys>
{
public:
    StemmedKeys(std::shared_ptr<const LoweredKeys> lowered,
                std::shared_ptr<const AccentFreeKeys> accentFree);

    void prepare(bool ignoreAccents) const;
    const KeyStemIndex& get(bool ignoreAccents) const;

private:
    struct Made
    {
        std::atomic<bool> started{false};
        std::once_flag once;
        KeyStemIndex index;
    };
    const LoweredKeys& keysFor(bool ignoreAccents) const;

    std::shared_ptr<const LoweredKeys> lowered_;
    std::shared_ptr<const AccentFreeKeys> accentFree_;
    std::unique_ptr<Made[]> made_;
};

} // namespace lexivane
