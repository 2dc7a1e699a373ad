#include "MarkingStemmer.h"

#include <bitset>

namespace lexivane {

namespace {

class MarkingStemImplementation final : public Xapian::StemImplementation
{
public:
    MarkingStemImplementation(const Xapian::Stem& stemmer, const std::set<std::string>& terms)
        : stemmer_(stemmer)
    {
        for (const std::string& term : terms) {
            if (term.size() > 1 && term.front() == 'Z')
                firstBytes_.set(static_cast<unsigned char>(term[1]));
            // A term of the prefix alone would be the empty stem's.
            else if (term == "Z")
                firstBytes_.set();
        }
    }

    std::string operator()(const std::string& word) override
    {
        // A leading apostrophe is the one start the stemmer drops.
        const auto first = static_cast<unsigned char>(word.empty() ? '\0' : word.front());
        if (first != '\'' && !firstBytes_.test(first))
            return {};
        return stemmer_(word);
    }

    std::string get_description() const override { return "marking " + stemmer_.get_description(); }

private:
    const Xapian::Stem stemmer_;
    std::bitset<256> firstBytes_;
};

} // namespace

Xapian::Stem markingStemmer(const Xapian::Stem& stemmer, const std::set<std::string>& terms)
{
    // The stem owns the implementation (counted references).
    return Xapian::Stem(new MarkingStemImplementation(stemmer, terms));
}

} // namespace lexivane
