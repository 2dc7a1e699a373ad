#pragma once

#include "LocalPages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lexivane {

// One paragraph of an article's opening, as the extraction gives it: its markup
// (already stripped of anything active) and its plain text.
struct LeadParagraph
{
    QString html;
    QString text;
};

// What the extraction found on a page. Every markup in it came from the page and
// is untrusted: it goes only into a reader page, which runs no script.
struct ExtractedArticle
{
    QString title;
    QString contentHtml;
    // The paragraphs before the article's first section heading, in order.
    QList<LeadParagraph> opening;
    // The first image of the article and its caption; empty when it has none.
    QString imageUrl;
    QString imageCaption;
    // The article's text and how much of it sits inside links.
    qsizetype textLength = 0;
    qsizetype linkTextLength = 0;
};

// Whether what was found reads as an article: enough text, most of it not links.
// A list of links, a stub of a page and an error page are shown as they are.
bool isArticle(const ExtractedArticle& article);

// The longest start of the text that ends a sentence and has at most `limit`
// characters; empty when no sentence ends that early.
QString cutAtSentenceEnd(const QString& text, qsizetype limit);

// The lead shown first: whole opening paragraphs while their text stays within
// `limit` characters, then as many whole sentences of the next one as still fit
// (as plain text). Always at least the first sentence of the first paragraph.
QStringList leadParagraphsHtml(const QList<LeadParagraph>& opening, qsizetype limit = 1200);

// The typesetting of a reader page: a readable font and line length, the
// palette's colours. The zoom is the pane's.
struct ReaderStyle
{
    PageColours colours;
};

// A page of the program's that shows the article whole. It allows no script, no
// plug-in, no frame and no form; links and images keep working.
QString readerPageHtml(const ExtractedArticle& article, const ReaderStyle& style);
// The same for the definition first: the title, the lead and the first image.
QString leadPageHtml(const ExtractedArticle& article, const ReaderStyle& style);

// The mark and tooltip a link to another keyword's page carries.
inline constexpr char16_t kEntryLinkTooltip[] = u"An entry of this dictionary";

} // namespace lexivane
