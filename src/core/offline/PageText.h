#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace lexivane {

// The most plain text kept of one page: enough for any real entry, and a bound on
// what a hostile page can put into the index.
inline constexpr qsizetype kMaxPageTextChars = 1'000'000;
inline constexpr qsizetype kMaxTitleChars = 500;

// What the index keeps of a saved page.
struct PageText
{
    // The address the page was saved from, as the file records it.
    QString address;
    QString title;
    QString text;
    // The first sentence of the page's article (see firstSentenceOfPage); empty
    // when it has none.
    QString firstSentence;
};

// The page inside a saved MHTML file: its address, its title and the plain text of
// its main document. nullopt when the file holds no HTML document.
std::optional<PageText> readMhtml(QByteArrayView mhtml);

// The text a reader sees in an HTML document: no markup, no script or style,
// character references decoded, blank runs made one space, blocks on lines of
// their own; at most kMaxPageTextChars.
QString htmlToPlainText(QStringView html);

// The title element's text, as plain text; empty when there is none.
QString htmlTitle(QStringView html);

} // namespace lexivane
