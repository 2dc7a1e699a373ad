/*
 * Decodes HTML character references, finds where a tag ends, reads a tag's name and reads one
 * attribute's value, each by scanning a QStringView forward from a given position. Callers pass
 * pos at the '&' or '<' that starts the construct. htmlAttribute decodes references in the value
 * it returns through decodeCharacterReference. Named references come from a fixed table, and
 * numeric ones are decoded in decimal or hexadecimal.
 */
#include "HtmlScan.h"

#include <array>
#include <utility>

namespace lexivane {

namespace {

// Only these 32 names are decoded, searched in order. Any other name makes
// decodeCharacterReference return 0, so the caller keeps the '&' as plain text.
constexpr std::array<std::pair<const char16_t*, char16_t>, 32> kNamedCharacters{{
    {u"amp", u'&'},         {u"lt", u'<'},          {u"gt", u'>'},          {u"quot", u'"'},
    {u"apos", u'\''},       {u"nbsp", u'\u00a0'},   {u"copy", u'\u00a9'},   {u"reg", u'\u00ae'},
    {u"trade", u'\u2122'},  {u"hellip", u'\u2026'}, {u"mdash", u'\u2014'},  {u"ndash", u'\u2013'},
    {u"lsquo", u'\u2018'},  {u"rsquo", u'\u2019'},  {u"ldquo", u'\u201c'},  {u"rdquo", u'\u201d'},
    {u"laquo", u'\u00ab'},  {u"raquo", u'\u00bb'},  {u"middot", u'\u00b7'}, {u"bull", u'\u2022'},
    {u"deg", u'\u00b0'},    {u"para", u'\u00b6'},   {u"sect", u'\u00a7'},   {u"times", u'\u00d7'},
    {u"eacute", u'\u00e9'}, {u"egrave", u'\u00e8'}, {u"aacute", u'\u00e1'}, {u"agrave", u'\u00e0'},
    {u"ouml", u'\u00f6'},   {u"uuml", u'\u00fc'},   {u"auml", u'\u00e4'},   {u"szlig", u'\u00df'},
}};

} // namespace

qsizetype decodeCharacterReference(QStringView text, qsizetype pos, QString& out)
{
    const qsizetype semicolon = text.indexOf(u';', pos + 1);
    // The ';' must lie at most 12 characters past the '&', so a name has at most 11 characters. A
    // stray '&' in prose therefore does not swallow text up to some far ';'. For "&hellip;" at pos
    // 0 the semicolon is at 7 and the name is "hellip".
    if (semicolon < 0 || semicolon - pos > 12)
        return 0;
    const QStringView name = text.sliced(pos + 1, semicolon - pos - 1);
    if (name.startsWith(u'#')) {
        bool ok = false;
        // "#x41" reads "41" in base 16, giving 65 ('A'), and "#65" reads base 10, giving the same.
        // An empty or non-digit number leaves ok false.
        const uint code = name.startsWith(u"#x", Qt::CaseInsensitive)
                              ? name.sliced(2).toUInt(&ok, 16)
                              : name.sliced(1).toUInt(&ok, 10);
        // Zero, values past the last code point and surrogate halves are rejected, so the
        // reference stays literal text.
        if (!ok || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return 0;
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        // The count covers the '&', the name and the ';'. "&#65;" at pos 0 has its semicolon at 4
        // and uses 5.
        return semicolon - pos + 1;
    }
    for (const auto& [entity, character] : kNamedCharacters) {
        if (name == QStringView(entity)) {
            out += QChar(character);
            return semicolon - pos + 1;
        }
    }
    return 0;
}

bool isHiddenHtmlContent(QStringView name)
{
    return name == u"script" || name == u"style" || name == u"title" || name == u"template" ||
           name == u"noscript" || name == u"head" || name == u"textarea" || name == u"select";
}

// Scanning starts after the '<'. A '>' inside a single- or double-quoted stretch does not end the
// tag. With no closing '>', the tag runs to the end of the text.
qsizetype htmlTagEnd(QStringView text, qsizetype pos)
{
    QChar quote;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return text.size();
}

// The name is the run of letters, digits and hyphens after an optional '/'. "</DIV>" gives "div"
// with closing set. "<!--" and "<!DOCTYPE" give an empty name because '!' stops the run.
QString htmlTagName(QStringView text, qsizetype pos, bool* closing)
{
    qsizetype i = pos + 1;
    *closing = i < text.size() && text[i] == u'/';
    if (*closing)
        ++i;
    const qsizetype start = i;
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'-'))
        ++i;
    return text.sliced(start, i - start).toString().toLower();
}

QString htmlAttribute(QStringView tag, QStringView name)
{
    // Past the element's name, then name=value pairs, a value quoted or bare.
    qsizetype i = 1;
    // Starting at 1 skips the '<'. This loop then skips the element's own name.
    while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'>' && tag[i] != u'/')
        ++i;
    while (i < tag.size()) {
        while (i < tag.size() && (tag[i].isSpace() || tag[i] == u'/'))
            ++i;
        const qsizetype nameStart = i;
        while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'=' && tag[i] != u'>' &&
               tag[i] != u'/')
            ++i;
        // When no name can be read here (at '>' or a lone '='), the scan would not advance, so it
        // ends with no value.
        if (i == nameStart)
            return {};
        const QStringView found = tag.sliced(nameStart, i - nameStart);
        while (i < tag.size() && tag[i].isSpace())
            ++i;
        QStringView value;
        if (i < tag.size() && tag[i] == u'=') {
            ++i;
            while (i < tag.size() && tag[i].isSpace())
                ++i;
            if (i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'')) {
                const QChar quote = tag[i];
                const qsizetype end = tag.indexOf(quote, i + 1);
                // An unclosed quote takes the rest of the tag as the value.
                const qsizetype stop = end < 0 ? tag.size() : end;
                value = tag.sliced(i + 1, stop - i - 1);
                i = stop + 1;
            } else {
                const qsizetype start = i;
                while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'>')
                    ++i;
                value = tag.sliced(start, i - start);
            }
        }
        // Names compare without case, and the first matching attribute wins. An attribute written
        // without '=' matches with an empty value.
        if (found.compare(name, Qt::CaseInsensitive) == 0) {
            QString decoded;
            for (qsizetype at = 0; at < value.size();) {
                if (value[at] == u'&') {
                    if (const qsizetype used = decodeCharacterReference(value, at, decoded)) {
                        at += used;
                        continue;
                    }
                }
                decoded += value[at++];
            }
            return decoded;
        }
    }
    return {};
}

} // namespace lexivane
