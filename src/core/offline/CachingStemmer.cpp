/*
 * Remembers each word's stem from the language's Xapian stemmer in a hash map, so repeated words
 * are looked up instead of stemmed again. Once the map reaches its limit, it is emptied all at
 * once before the next word is added. cachingStemmer wraps a new implementation in Xapian::Stem,
 * which takes ownership.
 */
#include "CachingStemmer.h"

#include <unordered_map>

namespace lexivane {

namespace {

class CachingStemImplementation final : public Xapian::StemImplementation
{
public:
    CachingStemImplementation(const std::string& language, std::size_t limit)
        : stem_(language), limit_(limit)
    {
    }

    std::string operator()(const std::string& word) override
    {
        if (const auto found = stems_.find(word); found != stems_.end())
            return found->second;
        // The cache is cleared only on a miss, just before the new word is stored, so it never
        // holds more than limit words, or one word when the limit is 0.
        if (stems_.size() >= limit_)
            stems_.clear();
        return stems_.emplace(word, stem_(word)).first->second;
    }

    std::string get_description() const override { return "remembered " + stem_.get_description(); }

private:
    const Xapian::Stem stem_;
    const std::size_t limit_;
    std::unordered_map<std::string, std::string> stems_;
};

} // namespace

Xapian::Stem cachingStemmer(const std::string& language, std::size_t limit)
{
    // The stem owns the implementation (counted references).
    return Xapian::Stem(new CachingStemImplementation(language, limit));
}

} // namespace lexivane
