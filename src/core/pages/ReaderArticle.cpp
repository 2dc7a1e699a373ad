/*
 * Builds the program's reader pages from what the extraction found on a web page. isArticle
 * decides whether the find reads as an article; readerPageHtml shows its whole content, and
 * leadPageHtml shows the title, the first image and a lead picked by leadParagraphsHtml, which
 * uses cutAtSentenceEnd for the paragraph that overflows. Both pages pass through document, which
 * puts a content-security policy and a palette-coloured style sheet in the head. The title,
 * caption and image address are escaped; the article's own markup goes in as it came.
 */
#include "ReaderArticle.h"

namespace lexivane {

namespace {

// Below this, a page holds a few lines and links, not an entry worth reading.
constexpr qsizetype kShortestArticle = 250;

// No script, plug-in, frame or form of any origin; images from anywhere, and the
// page's own style sheet only.
const QString kContentPolicy = QStringLiteral(
    "default-src 'none'; img-src * data:; style-src 'unsafe-inline'; form-action 'none'; "
    "frame-src 'none'; object-src 'none'; script-src 'none'; base-uri 'none'");

// Closing quotes, brackets and guillemets that may follow a sentence's final mark and still belong
// to that sentence.
bool isClosing(QChar c)
{
    return c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'\x201D' || c == u'\x2019' ||
           c == u'\x00BB';
}

// A full stop after a single capital ("J. Smith") or inside "e.g." ends no sentence.
bool endsAbbreviation(const QString& text, qsizetype stop)
{
    if (text.at(stop) != u'.')
        return false;
    // The word is the run of non-space characters before the stop: "e.g." gives "e.g", which holds
    // a dot, while "etc." gives "etc" and so ends a sentence.
    qsizetype wordStart = stop;
    while (wordStart > 0 && !text.at(wordStart - 1).isSpace())
        --wordStart;
    const QStringView word = QStringView(text).mid(wordStart, stop - wordStart);
    if (word.size() == 1 && word.at(0).isUpper())
        return true;
    return word.contains(u'.');
}

QString styleSheet(const ReaderStyle& style)
{
    const PageColours& c = style.colours;
    return u"html{background:" + c.background + u";color:" + c.text +
           u"}"
           u"body{font-family:'DejaVu Serif',Georgia,serif;font-size:1.1em;line-height:1.55;"
           u"max-width:38em;margin:0 auto;padding:0.8em 1.2em 2em}"
           u"h1,h2,h3,h4,h5,h6{font-family:'DejaVu Sans',Verdana,sans-serif;line-height:1.25}"
           u"h1{font-size:1.6em;margin:0.3em 0 0.6em}"
           u"a{color:" +
           c.link +
           u"}"
           u"a.entry::after{content:'\\2009\\25C6';font-size:0.7em;vertical-align:super}"
           u"img{max-width:100%;height:auto}"
           u"figure{margin:1em 0}figcaption,.caption{color:" +
           c.muted +
           u";font-size:0.9em}"
           u"table{border-collapse:collapse;max-width:100%;display:block;overflow-x:auto}"
           u"td,th{border:1px solid " +
           c.muted +
           u";padding:0.2em 0.4em;vertical-align:top}"
           u".lead-image{float:right;max-width:40%;margin:0 0 0.5em 1em}";
}

QString document(const QString& title, const QString& body, const ReaderStyle& style)
{
    // The policy sits in the head before any of the article's markup, so it covers all of it.
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           u"<meta http-equiv=\"Content-Security-Policy\" content=\"" +
           kContentPolicy + u"\"><title>" + htmlEscaped(title) + u"</title><style>" +
           styleSheet(style) + u"</style></head><body>" + body + u"</body></html>";
}

} // namespace

bool isArticle(const ExtractedArticle& article)
{
    // With 1000 characters of text, 400 in links passes (800 < 1000); 500 in links fails (1000 is
    // not below 1000).
    if (article.textLength < kShortestArticle || article.contentHtml.isEmpty())
        return false;
    return article.linkTextLength * 2 < article.textLength;
}

QString cutAtSentenceEnd(const QString& text, qsizetype limit)
{
    // The loop runs on after a match, so best ends up at the last sentence end that fits, which
    // gives the longest start.
    qsizetype best = -1;
    const qsizetype end = qMin(text.size(), limit);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c != u'.' && c != u'!' && c != u'?')
            continue;
        qsizetype after = i + 1;
        while (after < text.size() && isClosing(text.at(after)))
            ++after;
        // Later stops would end further on still, so none of them can fit. With "Hi. Bye." and a
        // limit of 5, the first stop gives 3, the second gives 8, and the result is "Hi.".
        if (after > limit)
            break;
        const bool atEnd = after == text.size();
        // A mark followed by a letter or digit, as in "3.5", ends no sentence.
        if (!atEnd && !text.at(after).isSpace())
            continue;
        if (endsAbbreviation(text, i))
            continue;
        best = after;
    }
    return best < 0 ? QString() : text.left(best);
}

QStringList leadParagraphsHtml(const QList<LeadParagraph>& opening, qsizetype limit)
{
    QStringList lead;
    qsizetype used = 0;
    for (const LeadParagraph& paragraph : opening) {
        const QString text = paragraph.text.simplified();
        if (text.isEmpty())
            continue;
        // used counts each paragraph's simplified text plus one for the break after it. With the
        // limit at 1200, a 700-character paragraph leaves used at 701, so a 600-character
        // paragraph after it is cut to at most 499.
        if (used + text.size() <= limit) {
            lead.append(paragraph.html);
            used += text.size() + 1;
            continue;
        }
        QString cut = cutAtSentenceEnd(text, limit - used);
        // Only the first paragraph falls back to words; for a later one an empty cut simply ends
        // the lead.
        if (cut.isEmpty() && lead.isEmpty()) {
            // Not one sentence fits: the first words up to the limit.
            cut = text.left(limit);
            const qsizetype space = cut.lastIndexOf(u' ');
            // The cut moves back to the last space only when more than half the limit remains, so
            // one long unbroken word is cut mid-word rather than shrinking to almost nothing.
            if (space > limit / 2)
                cut.truncate(space);
            cut += u'\x2026';
        }
        if (!cut.isEmpty())
            lead.append(u"<p>" + htmlEscaped(cut) + u"</p>");
        // The lead stops at the first paragraph that overflows, even if later ones are short.
        break;
    }
    return lead;
}

QString readerPageHtml(const ExtractedArticle& article, const ReaderStyle& style)
{
    QString body;
    if (!article.title.isEmpty())
        body += u"<h1>" + htmlEscaped(article.title) + u"</h1>";
    body += u"<article>" + article.contentHtml + u"</article>";
    return document(article.title, body, style);
}

QString leadPageHtml(const ExtractedArticle& article, const ReaderStyle& style)
{
    QString body;
    if (!article.title.isEmpty())
        body += u"<h1>" + htmlEscaped(article.title) + u"</h1>";
    if (!article.imageUrl.isEmpty()) {
        // Escaping keeps a quote in the address from closing the src attribute.
        body += u"<figure class=\"lead-image\"><img src=\"" + htmlEscaped(article.imageUrl) +
                u"\" alt=\"\">";
        if (!article.imageCaption.isEmpty())
            body += u"<figcaption>" + htmlEscaped(article.imageCaption) + u"</figcaption>";
        body += u"</figure>";
    }
    body += u"<article>" + leadParagraphsHtml(article.opening).join(QString()) + u"</article>";
    return document(article.title, body, style);
}

} // namespace lexivane
