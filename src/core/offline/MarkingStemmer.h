#pragma once

#include <set>
#include <string>
#include <xapian.h>

namespace lexivane {

// The stemmer a snippet is made with, for marking the given stemmed terms
// ("Z" and the stem). A snippet stems every word of a page only to see whether
// it is one of those terms. The English stemmer changes only a word's end, never
// its first letter, so a word whose first byte starts none of the stems is not
// stemmed: it gets an empty stem, which is no term. The other words get the
// stemmer's own stem, as do words with a leading apostrophe (which it drops), so
// the snippet marks and reads as with the plain stemmer.
Xapian::Stem markingStemmer(const Xapian::Stem& stemmer, const std::set<std::string>& terms);

} // namespace lexivane
