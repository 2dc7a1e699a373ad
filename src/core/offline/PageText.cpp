/*
 * Turns a saved MHTML file into a PageText. The message is split into headers and body, multipart
 * bodies are followed by their boundary to the first text/html part, and that part's transfer
 * encoding and charset are undone. The address, title, plain text and first sentence are then
 * taken from the message headers and the decoded HTML. Part bodies are views into the bytes given
 * to readMhtml, so those bytes must outlive every Part. The HTML is read in one forward pass
 * through a TextCollector, which drops markup, comments and hidden elements and turns block tags
 * into line breaks.
 */
#include "PageText.h"

#include "FirstSentence.h"
#include "HtmlScan.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <utility>

namespace lexivane {

namespace {

// ---- MIME ----

struct Headers
{
    // Headers keep their file order and any duplicates, as raw bytes.
    QList<std::pair<QByteArray, QByteArray>> fields;

    // The first field with the name, compared without case. A missing field and an empty one both
    // give an empty value.
    QByteArray value(QByteArrayView name) const
    {
        for (const auto& [key, value] : fields) {
            if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

struct Part
{
    Headers headers;
    // A view into the message that splitMessage was given, not a copy.
    QByteArrayView body;
};

// Splits a message at its first empty line; header lines that begin with a blank
// continue the one before.
Part splitMessage(QByteArrayView message)
{
    Part part;
    qsizetype pos = 0;
    // Points at the value of the most recently appended field, so that a folded line can extend
    // it. It is set again after each append.
    QByteArray* last = nullptr;
    while (pos < message.size()) {
        qsizetype end = message.indexOf('\n', pos);
        if (end < 0)
            end = message.size();
        QByteArrayView line = message.sliced(pos, end - pos);
        pos = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        // The first empty line ends the headers, and the '\r' was already chopped so CRLF files
        // work too.
        if (line.isEmpty())
            break;
        // A folded line joins the value before it with one space: "Subject: a" followed by " b"
        // gives "a b".
        if ((line.front() == ' ' || line.front() == '\t') && last) {
            *last += ' ' + line.trimmed().toByteArray();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or starting with one, are ignored.
        if (colon <= 0)
            continue;
        part.headers.fields.append({line.first(colon).trimmed().toByteArray(),
                                    line.sliced(colon + 1).trimmed().toByteArray()});
        last = &part.headers.fields.back().second;
    }
    // pos may be one past the end when the last line had no newline. For "A: b" (size 4), pos is
    // 5, and min keeps the body empty instead of slicing out of range.
    part.body = message.sliced(std::min(pos, message.size()));
    return part;
}

// A parameter of a header value such as `multipart/related; boundary="x"`.
QByteArray headerParameter(QByteArrayView value, QByteArrayView name)
{
    // Each ';'-separated item is checked. Its name compares without case, and one pair of
    // surrounding quotes is removed, so `boundary="x"` gives x.
    for (QByteArrayView item : QByteArray(value.toByteArray()).split(';')) {
        item = item.trimmed();
        const qsizetype equals = item.indexOf('=');
        if (equals <= 0 || item.first(equals).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QByteArrayView parameter = item.sliced(equals + 1).trimmed();
        if (parameter.size() >= 2 && parameter.front() == '"' && parameter.back() == '"')
            parameter = parameter.sliced(1, parameter.size() - 2);
        return parameter.toByteArray();
    }
    return {};
}

// "Text/HTML; charset=utf-8" gives "text/html"; a missing header gives an empty type.
QByteArray mediaType(const Headers& headers)
{
    const QByteArray type = headers.value("Content-Type");
    const qsizetype semicolon = type.indexOf(';');
    return (semicolon < 0 ? type : type.first(semicolon)).trimmed().toLower();
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "=41" becomes 'A', and "=" before a line break removes both. An '=' not followed by two hex
// digits is kept as it is.
QByteArray fromQuotedPrintable(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=') {
            bytes += c;
            continue;
        }
        // A soft line break joins two lines of one long line.
        if (i + 1 < text.size() && text[i + 1] == '\n') {
            i += 1;
            continue;
        }
        if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
            i += 2;
            continue;
        }
        if (i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += c;
    }
    return bytes;
}

QByteArray decodeBody(const Part& part)
{
    // Any encoding other than these two (7bit, 8bit, binary or none) leaves the body as it is.
    const QByteArray encoding = part.headers.value("Content-Transfer-Encoding").trimmed().toLower();
    if (encoding == "quoted-printable")
        return fromQuotedPrintable(part.body);
    if (encoding == "base64")
        return QByteArray::fromBase64(part.body.toByteArray());
    return part.body.toByteArray();
}

QString decodeText(const QByteArray& bytes, const QByteArray& charset)
{
    // An empty charset, or one QStringDecoder does not know, falls back to UTF-8.
    const QByteArray name = charset.isEmpty() ? QByteArray("UTF-8") : charset;
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

// A header text with RFC 2047 encoded words (`=?utf-8?Q?...?=`) decoded.
QString decodeHeaderText(QByteArrayView value)
{
    // Each encoded word has the form =?charset?encoding?payload?=. B payloads are base64, and any
    // other encoding is read as Q, where '_' stands for a space. "=?utf-8?Q?Caf=C3=A9_au?=" gives
    // "Café au". Text outside encoded words is read as UTF-8.
    QString text;
    qsizetype pos = 0;
    bool lastWasEncoded = false;
    while (pos < value.size()) {
        const qsizetype start = value.indexOf("=?", pos);
        const qsizetype charsetEnd = start < 0 ? -1 : value.indexOf('?', start + 2);
        const qsizetype encodingEnd = charsetEnd < 0 ? -1 : value.indexOf('?', charsetEnd + 1);
        const qsizetype end = encodingEnd < 0 ? -1 : value.indexOf("?=", encodingEnd + 1);
        // No complete encoded word remains, so the rest is plain text.
        if (end < 0) {
            text += QString::fromUtf8(value.sliced(pos));
            break;
        }
        const QByteArrayView between = value.sliced(pos, start - pos);
        // Blanks between two encoded words belong to neither.
        if (!(lastWasEncoded && between.trimmed().isEmpty()))
            text += QString::fromUtf8(between);
        const QByteArray charset = value.sliced(start + 2, charsetEnd - start - 2).toByteArray();
        const QByteArrayView encoding = value.sliced(charsetEnd + 1, encodingEnd - charsetEnd - 1);
        QByteArray payload = value.sliced(encodingEnd + 1, end - encodingEnd - 1).toByteArray();
        QByteArray bytes;
        if (encoding.compare("B", Qt::CaseInsensitive) == 0)
            bytes = QByteArray::fromBase64(payload);
        else
            bytes = fromQuotedPrintable(payload.replace('_', ' '));
        text += decodeText(bytes, charset);
        lastWasEncoded = true;
        pos = end + 2;
    }
    return text;
}

// The first HTML document of a message, with the headers of the part that holds it.
std::optional<Part> htmlPart(const Part& message, int depth = 0)
{
    // The search is depth-first, and the first text/html part found wins. Multiparts nested deeper
    // than depth 4 are not entered, which bounds recursion on a crafted file.
    const QByteArray type = mediaType(message.headers);
    if (type == "text/html")
        return message;
    if (!type.startsWith("multipart/") || depth > 4)
        return std::nullopt;
    const QByteArray boundary = headerParameter(message.headers.value("Content-Type"), "boundary");
    if (boundary.isEmpty())
        return std::nullopt;
    // Matching "\n--boundary" finds the boundary only at the start of a line.
    const QByteArray dashes = "--" + boundary;
    const QByteArray delimiter = '\n' + dashes;
    const QByteArrayView body = message.body;
    // pos is at the start of a delimiter line; the first may open the body.
    qsizetype pos = body.startsWith(dashes) ? 0 : body.indexOf(delimiter);
    // indexOf found the '\n' before the dashes; stepping past it puts pos on the first dash.
    if (pos > 0)
        ++pos;
    while (pos >= 0) {
        const qsizetype after = pos + dashes.size();
        // "--boundary--" closes the multipart, so no part follows.
        if (body.sliced(after).startsWith("--"))
            break;
        // Whatever follows the boundary on its line (padding, '\r') is skipped.
        const qsizetype lineEnd = body.indexOf('\n', after);
        if (lineEnd < 0)
            break;
        const qsizetype next = body.indexOf(delimiter, lineEnd);
        // The part runs from the line after its delimiter to the '\n' before the next one. The
        // '\r' of a CRLF ending before that '\n' is chopped below.
        QByteArrayView content =
            body.sliced(lineEnd + 1, (next < 0 ? body.size() : next) - lineEnd - 1);
        if (content.endsWith('\r'))
            content.chop(1);
        // Each part is parsed as a message of its own, so nested multiparts recurse.
        if (auto html = htmlPart(splitMessage(content), depth + 1))
            return html;
        // next + 1 moves past the '\n' onto the next delimiter's dashes.
        pos = next < 0 ? -1 : next + 1;
    }
    return std::nullopt;
}

// ---- HTML ----

bool isBlockTag(QStringView name)
{
    // These tags end a line in the plain text. Other tags (a, span, b) vanish without a separator,
    // so "<b>a</b>b" reads "ab".
    static const QStringList blocks{
        u"p"_qs,       u"div"_qs,    u"br"_qs,       u"li"_qs,         u"ul"_qs,
        u"ol"_qs,      u"h1"_qs,     u"h2"_qs,       u"h3"_qs,         u"h4"_qs,
        u"h5"_qs,      u"h6"_qs,     u"tr"_qs,       u"table"_qs,      u"section"_qs,
        u"article"_qs, u"header"_qs, u"footer"_qs,   u"nav"_qs,        u"blockquote"_qs,
        u"pre"_qs,     u"dd"_qs,     u"dt"_qs,       u"dl"_qs,         u"hr"_qs,
        u"main"_qs,    u"aside"_qs,  u"figure"_qs,   u"figcaption"_qs, u"address"_qs,
        u"body"_qs,    u"form"_qs,   u"fieldset"_qs, u"caption"_qs};
    return blocks.contains(name);
}

// Collects text with blank runs made one space and line breaks kept single.
class TextCollector
{
public:
    void addText(QStringView text)
    {
        for (const QChar c : text)
            addChar(c);
    }
    // Blanks and no-break spaces only set a pending separator, which is written just before the
    // next visible character. A pending break wins over a pending space, and nothing is written
    // before the first character, so leading and trailing blanks disappear. "a \n b" gives "a b";
    // with a block tag between a and b it gives "a\nb".
    void addChar(QChar c)
    {
        if (c.isSpace() || c == u'\u00a0') {
            pendingSpace_ = true;
            return;
        }
        if (!out_.isEmpty()) {
            if (pendingBreak_)
                out_ += u'\n';
            else if (pendingSpace_)
                out_ += u' ';
        }
        pendingBreak_ = pendingSpace_ = false;
        // Characters past kMaxPageTextChars are dropped. The caller stops reading once full() is
        // true.
        if (out_.size() < kMaxPageTextChars)
            out_ += c;
    }
    void lineBreak() { pendingBreak_ = true; }
    bool full() const { return out_.size() >= kMaxPageTextChars; }
    // Moves the text out, leaving the collector empty.
    QString take() { return std::move(out_); }

private:
    QString out_;
    bool pendingSpace_ = false;
    bool pendingBreak_ = false;
};

} // namespace

QString htmlToPlainText(QStringView html)
{
    TextCollector text;
    qsizetype pos = 0;
    QString decoded;
    while (pos < html.size() && !text.full()) {
        const QChar c = html[pos];
        if (c == u'&') {
            decoded.clear();
            // decoded is cleared before each reference and reused, so a reference's text is added
            // on its own.
            if (const qsizetype used = decodeCharacterReference(html, pos, decoded)) {
                text.addText(decoded);
                pos += used;
                continue;
            }
            text.addChar(c);
            ++pos;
            continue;
        }
        if (c != u'<') {
            text.addChar(c);
            ++pos;
            continue;
        }
        // A comment is dropped whole, and an unclosed one drops the rest of the page.
        if (html.sliced(pos).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", pos + 4);
            pos = end < 0 ? html.size() : end + 3;
            continue;
        }
        const QChar next = pos + 1 < html.size() ? html[pos + 1] : QChar();
        if (!(next.isLetter() || next == u'/' || next == u'!' || next == u'?')) {
            // A lone '<' in text.
            text.addChar(c);
            ++pos;
            continue;
        }
        bool closing = false;
        const QString name = htmlTagName(html, pos, &closing);
        pos = htmlTagEnd(html, pos);
        // Script, style and the other hidden elements are skipped, content included, up to their
        // end tag, found without case. "<script>if(a<b)</script>" adds nothing. A missing end tag
        // drops the rest of the page.
        if (!closing && isHiddenHtmlContent(name)) {
            const QString closingTag = u"</" + name;
            const qsizetype end = html.indexOf(closingTag, pos, Qt::CaseInsensitive);
            pos = end < 0 ? html.size() : htmlTagEnd(html, end);
            continue;
        }
        // Table cells get a space so that adjacent cells do not run together.
        if (isBlockTag(name))
            text.lineBreak();
        else if (name == u"td" || name == u"th")
            text.addChar(u' ');
    }
    return text.take();
}

QString htmlTitle(QStringView html)
{
    qsizetype pos = 0;
    // "<title" counts only when followed by '>' or a blank, so a tag such as "<titlebar" is passed
    // over.
    while ((pos = html.indexOf(u"<title", pos, Qt::CaseInsensitive)) >= 0) {
        const qsizetype after = pos + 6;
        if (after < html.size() && (html[after] == u'>' || html[after].isSpace())) {
            const qsizetype start = htmlTagEnd(html, pos);
            qsizetype end = html.indexOf(u"</title", start, Qt::CaseInsensitive);
            if (end < 0)
                end = html.size();
            // The title's text is raw text: references decoded, no elements.
            QString title;
            const QStringView raw = html.sliced(start, end - start);
            for (qsizetype i = 0; i < raw.size();) {
                if (raw[i] == u'&') {
                    if (const qsizetype used = decodeCharacterReference(raw, i, title)) {
                        i += used;
                        continue;
                    }
                }
                title += raw[i++];
            }
            // simplified() joins blank runs into one space and trims, and then the title is cut to
            // kMaxTitleChars.
            return title.simplified().left(kMaxTitleChars);
        }
        pos = after;
    }
    return {};
}

// The address comes from the top message's Snapshot-Content-Location, or else from the HTML part's
// Content-Location. The title comes from the Subject header, or else from the title element. Plain
// text and first sentence are read from the same decoded HTML.
std::optional<PageText> readMhtml(QByteArrayView mhtml)
{
    const Part message = splitMessage(mhtml);
    const auto part = htmlPart(message);
    if (!part)
        return std::nullopt;
    // The charset is the one named in the HTML part's own Content-Type.
    const QString html = decodeText(
        decodeBody(*part), headerParameter(part->headers.value("Content-Type"), "charset"));
    PageText page;
    page.address = QString::fromUtf8(message.headers.value("Snapshot-Content-Location"));
    if (page.address.isEmpty())
        page.address = QString::fromUtf8(part->headers.value("Content-Location"));
    page.title =
        decodeHeaderText(message.headers.value("Subject")).simplified().left(kMaxTitleChars);
    if (page.title.isEmpty())
        page.title = htmlTitle(html);
    page.text = htmlToPlainText(html);
    page.firstSentence = firstSentenceOfPage(html);
    return page;
}

} // namespace lexivane
