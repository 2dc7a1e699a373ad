#pragma once

#include <QString>

namespace lexivane {

// What the full-text parser is given of a search typed or pasted into the search
// box: the words and the quotes around phrases, and nothing else.
// - Markup is no word: tags and character references go ("<b>tarot</b>" is
//   "tarot"); a search of nothing but tags keeps the words inside them, which is
//   what someone looking for a tag means.
// - Typographic quotes are quotes, and a quote left open is closed at the end.
// - Punctuation counts only inside a word ("don't", "twenty-two", "3.5"); the
//   rest is space, so a stray "!" or "-" cannot change what is found.
// Empty when no word is left.
QString cleanedSavedSearchQuery(const QString& typed);

} // namespace lexivane
