#include "FirstSentence.h"

#include "HtmlScan.h"

#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace lexivane {

namespace {

// A paragraph shorter than this, or of fewer words, is a fragment (a caption, a
// date line, coordinates), not the article's prose.
constexpr qsizetype kMinProseChars = 40;
constexpr int kMinProseWords = 6;
// A paragraph that is mostly link text is a list of links.
constexpr double kMaxLinkShare = 0.6;
// Deeper nesting than this is not followed: a bound on what a hostile page costs.
constexpr qsizetype kMaxOpenElements = 1000;

bool isOneOf(QStringView word, std::initializer_list<QStringView> words)
{
    for (const QStringView w : words) {
        if (word == w)
            return true;
    }
    return false;
}

// Elements that never hold the article's first paragraph.
bool isFurnitureElement(QStringView name)
{
    return isOneOf(name, {u"nav",    u"header", u"footer",     u"aside",  u"table",  u"form",
                          u"figure", u"sup",    u"figcaption", u"menu",   u"button", u"label",
                          u"dialog", u"svg",    u"math",       u"h1",     u"h2",     u"h3",
                          u"h4",     u"h5",     u"h6",         u"ul",     u"ol",     u"dl",
                          u"pre",    u"iframe", u"blockquote", u"caption"});
}

// Elements with no end tag and nothing inside.
bool isVoidElement(QStringView name)
{
    return isOneOf(name, {u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input",
                          u"link", u"meta", u"param", u"source", u"track", u"wbr"});
}

// Start tags that end an open paragraph, as a browser ends it.
bool closesParagraph(QStringView name)
{
    return isOneOf(name, {u"p",       u"div",     u"ul",     u"ol",        u"dl",       u"table",
                          u"h1",      u"h2",      u"h3",     u"h4",        u"h5",       u"h6",
                          u"section", u"article", u"aside",  u"nav",       u"header",   u"footer",
                          u"form",    u"hr",      u"figure", u"main",      u"fieldset", u"pre",
                          u"address", u"details", u"menu",   u"blockquote"});
}

// A word of a class or id (split at '-' and '_') that names the site's furniture
// around an article: boxes, notes about other uses, tables of contents, menus.
bool isFurnitureWord(QStringView word)
{
    for (const QStringView prefix :
         {u"navbox",      u"navbar",     u"navigation",       u"infobox",
          u"sidebar",     u"hatnote",    u"dablink",          u"rellink",
          u"reflist",     u"reference",  u"footer",           u"header",
          u"breadcrumb",  u"menu",       u"metadata",         u"ambox",
          u"editsection", u"catlinks",   u"shortdescription", u"coordinates",
          u"sitesub",     u"contentsub", u"sitenotice",       u"masthead",
          u"banner",      u"cookie",     u"toolbar",          u"noprint",
          u"thumb",       u"gallery",    u"caption",          u"tagline",
          u"searchbox"}) {
        if (word.startsWith(prefix))
            return true;
    }
    return isOneOf(word, {u"nav", u"toc", u"mbox", u"search", u"share", u"social", u"ad", u"ads",
                          u"advert", u"related", u"comments", u"portal", u"jump", u"skip",
                          u"hidden", u"notice", u"citation", u"refs", u"indicators"});
}

bool hasFurnitureMarks(QStringView tag)
{
    for (const QStringView attribute : {u"class", u"id"}) {
        const QString value = htmlAttribute(tag, attribute).toLower();
        // "mw-editsection", "vertical_navbox": each word on its own.
        const QString words = QString(value).replace(u'_', u'-').replace(u' ', u'-');
        for (const QStringView word : QStringView(words).split(u'-', Qt::SkipEmptyParts)) {
            if (isFurnitureWord(word))
                return true;
        }
    }
    const QString role = htmlAttribute(tag, u"role").toLower();
    if (isOneOf(role, {u"navigation", u"banner", u"contentinfo", u"note", u"complementary",
                       u"search", u"menu", u"menubar", u"toolbar", u"dialog", u"alert"}))
        return true;
    if (htmlAttribute(tag, u"aria-hidden").toLower() == u"true")
        return true;
    QString style = htmlAttribute(tag, u"style").toLower();
    style.remove(u' ');
    return style.contains(u"display:none") || style.contains(u"visibility:hidden");
}

// Opening words of the notes that send a reader to another article.
bool isNoteAboutOtherArticles(const QString& text)
{
    const QString lower = text.toLower();
    for (const QStringView start :
         {u"for other uses", u"this article is about", u"this page is about",
          u"not to be confused with", u"see also", u"main article", u"further information",
          u"redirected from", u"coordinates:"}) {
        if (lower.startsWith(start))
            return true;
    }
    // "For the ancient practice, see Alchemy."
    return lower.startsWith(u"for ") && lower.contains(u", see ");
}

// Marks of notes in the text itself: "[12]", "[a]", "[citation needed]".
QString withoutNoteMarks(const QString& text)
{
    static const QRegularExpression marks(QStringLiteral("\\s*\\[[^\\[\\]]{1,24}\\]"));
    return QString(text).remove(marks).trimmed();
}

class ArticleReader
{
public:
    explicit ArticleReader(QStringView html) : html_(html) {}

    QString firstSentence()
    {
        qsizetype pos = 0;
        while (pos < html_.size()) {
            const QChar c = html_[pos];
            if (c == u'&') {
                QString decoded;
                if (const qsizetype used = decodeCharacterReference(html_, pos, decoded)) {
                    addText(decoded);
                    pos += used;
                    continue;
                }
            }
            const QChar next = pos + 1 < html_.size() ? html_[pos + 1] : QChar();
            if (c != u'<' || !(next.isLetter() || next == u'/' || next == u'!' || next == u'?')) {
                addText(html_.sliced(pos, 1));
                ++pos;
                continue;
            }
            if (html_.sliced(pos).startsWith(u"<!--")) {
                const qsizetype end = html_.indexOf(u"-->", pos + 4);
                pos = end < 0 ? html_.size() : end + 3;
                continue;
            }
            bool closing = false;
            const QString name = htmlTagName(html_, pos, &closing);
            const qsizetype end = htmlTagEnd(html_, pos);
            const QStringView tag = html_.sliced(pos, end - pos);
            pos = end;
            if (name.isEmpty())
                continue;
            if (!closing && isHiddenHtmlContent(name)) {
                const qsizetype close =
                    html_.indexOf(QString(u"</" + name), pos, Qt::CaseInsensitive);
                pos = close < 0 ? html_.size() : htmlTagEnd(html_, close);
                continue;
            }
            if (closing)
                endElement(name);
            else
                startElement(name, tag);
            if (!found_.isEmpty())
                return found_;
        }
        endParagraph();
        return found_;
    }

private:
    struct Open
    {
        QString name;
        bool skipped = false;
    };

    bool skipped() const { return !open_.empty() && open_.back().skipped; }

    void addText(QStringView text)
    {
        if (paragraphAt_ < 0 || skipped())
            return;
        for (const QChar c : text) {
            if (c.isSpace() || c == u'\u00a0') {
                pendingSpace_ = true;
                continue;
            }
            if (pendingSpace_ && !paragraph_.isEmpty())
                paragraph_ += u' ';
            pendingSpace_ = false;
            paragraph_ += c;
            if (anchors_ > 0)
                ++linkChars_;
        }
    }

    void startElement(const QString& name, QStringView tag)
    {
        if (paragraphAt_ >= 0 && closesParagraph(name))
            endParagraph();
        if (!found_.isEmpty())
            return;
        if (name == u"br") {
            addText(u" ");
            return;
        }
        if (isVoidElement(name) || tag.endsWith(u"/>") ||
            qsizetype(open_.size()) >= kMaxOpenElements)
            return;
        const bool landmark = isOneOf(name, {u"html", u"body", u"main", u"article"});
        const bool skip =
            skipped() || isFurnitureElement(name) || (!landmark && hasFurnitureMarks(tag));
        open_.push_back({name, skip});
        if (name == u"a")
            ++anchors_;
        if (name == u"p" && !skip) {
            paragraphAt_ = qsizetype(open_.size()) - 1;
            paragraph_.clear();
            pendingSpace_ = false;
            linkChars_ = 0;
        }
    }

    void endElement(const QString& name)
    {
        // The nearest open element of the name; those opened inside it end with it.
        qsizetype at = qsizetype(open_.size()) - 1;
        while (at >= 0 && open_[size_t(at)].name != name)
            --at;
        if (at < 0)
            return;
        if (paragraphAt_ >= 0 && at <= paragraphAt_)
            endParagraph();
        popTo(at);
    }

    void popTo(qsizetype size)
    {
        while (qsizetype(open_.size()) > size) {
            if (open_.back().name == u"a")
                --anchors_;
            open_.pop_back();
        }
    }

    void endParagraph()
    {
        if (paragraphAt_ < 0)
            return;
        popTo(paragraphAt_);
        paragraphAt_ = -1;
        const QString text = withoutNoteMarks(paragraph_);
        const bool prose = text.size() >= kMinProseChars &&
                           text.count(u' ') + 1 >= kMinProseWords &&
                           double(linkChars_) <= kMaxLinkShare * double(paragraph_.size()) &&
                           !isNoteAboutOtherArticles(text);
        if (prose)
            found_ = firstSentenceOf(text);
    }

    QStringView html_;
    std::vector<Open> open_;
    int anchors_ = 0;
    // Where the paragraph being read is among the open elements; -1 for none.
    qsizetype paragraphAt_ = -1;
    QString paragraph_;
    bool pendingSpace_ = false;
    qsizetype linkChars_ = 0;
    QString found_;
};

// Words before a full stop that do not end a sentence.
bool isAbbreviation(QStringView word)
{
    // An initial ("J. R. Smith") or a word with stops inside ("e.g", "U.S").
    if ((word.size() == 1 && word[0].isUpper()) || word.contains(u'.'))
        return true;
    return isOneOf(word, {u"c",    u"ca",  u"cf",  u"viz",    u"vs",  u"v",     u"fl",  u"b",
                          u"d",    u"r",   u"St",  u"Dr",     u"Mr",  u"Mrs",   u"Ms",  u"Prof",
                          u"Jr",   u"Sr",  u"Rev", u"Mt",     u"Ft",  u"no",    u"No",  u"vol",
                          u"Vol",  u"p",   u"pp",  u"approx", u"lit", u"trans", u"ed",  u"eds",
                          u"al",   u"fig", u"Fig", u"ch",     u"esp", u"incl",  u"Gk",  u"Gr",
                          u"Lat",  u"Heb", u"Ar",  u"Skt",    u"Fr",  u"Ger",   u"Gen", u"Col",
                          u"Capt", u"Lt",  u"Sgt", u"Hon",    u"Jan", u"Feb",   u"Apr", u"Jun",
                          u"Jul",  u"Aug", u"Sep", u"Sept",   u"Oct", u"Nov",   u"Dec"});
}

// The word that ends just before text[stop]: back to a blank or an opening mark.
QStringView wordBefore(QStringView text, qsizetype stop)
{
    qsizetype start = stop;
    while (start > 0 && !text[start - 1].isSpace() &&
           !isOneOf(text.sliced(start - 1, 1), {u"(", u"[", u"\"", u"\u201C", u"\u2018"}))
        --start;
    return text.sliced(start, stop - start);
}

bool isClosingMark(QChar c)
{
    return c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'\u201D' || c == u'\u2019' ||
           c == u'\u00BB';
}

bool isSentenceStop(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?';
}

// The position after the run of characters of the kind that starts at `at`.
qsizetype pastRun(QStringView text, qsizetype at, bool (*ofKind)(QChar))
{
    while (at < text.size() && ofKind(text[at]))
        ++at;
    return at;
}

QString bounded(QStringView sentence)
{
    const QStringView trimmed = sentence.trimmed();
    if (trimmed.size() <= kMaxFirstSentenceChars)
        return trimmed.toString();
    qsizetype cut = trimmed.lastIndexOf(u' ', kMaxFirstSentenceChars - 1);
    if (cut <= 0) {
        cut = kMaxFirstSentenceChars - 1;
        if (trimmed[cut - 1].isHighSurrogate())
            --cut;
    }
    return trimmed.first(cut).trimmed().toString() + u'\u2026';
}

} // namespace

QString firstSentenceOf(QStringView paragraph)
{
    const QString text = paragraph.toString().simplified();
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(' || c == u'[')
            ++depth;
        else if ((c == u')' || c == u']') && depth > 0)
            --depth;
        if (c == u'\u3002' || c == u'\uFF01' || c == u'\uFF1F')
            return bounded(QStringView(text).first(i + 1));
        if (!isSentenceStop(c) || depth > 0)
            continue;
        // "?!" and "..." end as one; closing quotes and brackets stay with the sentence.
        const qsizetype end = pastRun(text, pastRun(text, i + 1, isSentenceStop), isClosingMark);
        if (end == text.size())
            return bounded(text);
        // A stop inside a word or number ("3.14", "example.org") ends nothing.
        if (!text[end].isSpace())
            continue;
        // A sentence begins with a capital, a digit, a quote or a bracket, not in
        // lower case.
        if (end + 1 < text.size() && text[end + 1].isLower())
            continue;
        if (c == u'.' && end == i + 1 && isAbbreviation(wordBefore(text, i)))
            continue;
        return bounded(QStringView(text).first(end));
    }
    return bounded(text);
}

QString firstSentenceOfPage(QStringView html)
{
    return ArticleReader(html).firstSentence();
}

} // namespace lexivane
