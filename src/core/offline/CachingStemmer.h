#pragma once

#include <cstddef>
#include <string>
#include <xapian.h>

namespace lexivane {

// A stemmer that remembers what it stemmed. A snippet stems every word of a
// page's text, and the pages of one results page share most of their words: the
// remembered stems make that a lookup. The stems are the language's own, so a
// snippet reads the same as with the plain stemmer; once it holds limit words,
// it forgets them all and starts again, which bounds its memory.
// Not for two threads at once, as the index readers that own one are not.
Xapian::Stem cachingStemmer(const std::string& language, std::size_t limit = 100'000);

} // namespace lexivane
