#pragma once

#include <QString>
#include <QStringView>

namespace lexivane {

// The longest first sentence kept; a longer one is cut at a word and ends in an
// ellipsis.
inline constexpr qsizetype kMaxFirstSentenceChars = 300;

// The first sentence of a page's article, for showing an entry at a glance: the
// first paragraph of real prose (none of the site's header, menus, side bars,
// tables and boxes, notes about other uses of the title, or short fragments), cut
// at the end of its first sentence. Empty when the page has no such paragraph.
QString firstSentenceOfPage(QStringView html);

// The first sentence of a paragraph's text: up to the first full stop, question
// or exclamation mark that ends a sentence (not one of an abbreviation such as
// "c." or "e.g.", an initial, or a decimal), at most kMaxFirstSentenceChars.
QString firstSentenceOf(QStringView paragraph);

} // namespace lexivane
