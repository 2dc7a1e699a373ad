#include "TextForm.h"

#include "Utf8Text.h"

#include <QList>
#include <QStringDecoder>

namespace lexivane::textform {

namespace {

// A character named by its code point, so that a control or invisible one shows.
QString codePointName(QStringView text, qsizetype at)
{
    char32_t code = text[at].unicode();
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        code = QChar::surrogateToUcs4(text[at], text[at + 1]);
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

Outcome<std::optional<QString>> parseField(QStringView field)
{
    using Result = Outcome<std::optional<QString>>;
    if (field == u"\\N")
        return std::optional<QString>();
    QString value;
    value.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != u'\\') {
            value.append(c);
            continue;
        }
        if (++i == field.size())
            return Result::failure(QStringLiteral("a backslash ends a field"));
        switch (field[i].unicode()) {
        case u't':
            value.append(u'\t');
            break;
        case u'n':
            value.append(u'\n');
            break;
        case u'r':
            value.append(u'\r');
            break;
        case u'\\':
            value.append(u'\\');
            break;
        default:
            return Result::failure(QStringLiteral("unknown escape \\ followed by ") +
                                   codePointName(field, i));
        }
    }
    return std::optional<QString>(value);
}

void appendField(QByteArray& out, std::optional<QByteArrayView> utf8)
{
    if (!utf8) {
        out.append("\\N");
        return;
    }
    // The escaped characters are ASCII, which never occurs inside a longer UTF-8
    // sequence, so the bytes can be escaped as they are. Runs between them are
    // copied whole.
    const char* run = utf8->data();
    const char* const end = run + utf8->size();
    for (const char* c = run; c != end; ++c) {
        const char* escape = nullptr;
        switch (*c) {
        case '\t':
            escape = "\\t";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\\':
            escape = "\\\\";
            break;
        default:
            continue;
        }
        out.append(run, c - run);
        out.append(escape, 2);
        run = c + 1;
    }
    out.append(run, end - run);
}

void appendEntry(QByteArray& out, const DictionaryEntry& entry)
{
    const std::optional<QString>* fields[] = {&entry.Key, &entry.Link, &entry.Names};
    for (int f = 0; f < 3; ++f) {
        if (f > 0)
            out.append('\t');
        const std::optional<QString>& value = *fields[f];
        appendField(out, value ? std::optional<QByteArrayView>(value->toUtf8()) : std::nullopt);
    }
}

QString formatField(const std::optional<QString>& value)
{
    QByteArray out;
    appendField(out, value ? std::optional<QByteArrayView>(value->toUtf8()) : std::nullopt);
    return textFromUtf8(out);
}

QString formatEntry(const DictionaryEntry& entry)
{
    QByteArray out;
    appendEntry(out, entry);
    return textFromUtf8(out);
}

std::optional<QString> decodeSource(QByteArrayView utf8)
{
    // A byte-order mark that starts the file is no part of the first field; one in
    // a field, even at its start, is.
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8 = utf8.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(utf8);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

Outcome<std::vector<DictionaryEntry>> parse(QStringView text)
{
    using Result = Outcome<std::vector<DictionaryEntry>>;
    std::vector<DictionaryEntry> entries;
    // The last line's break is optional; an empty text holds no record.
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return entries;
    qsizetype lineNumber = 0;
    for (QStringView line : text.tokenize(u'\n')) {
        ++lineNumber;
        // A raw carriage return cannot be part of a field (it is written \r), so one
        // that ends a line comes from a CR LF file.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QList<QStringView> fields = line.split(u'\t');
        const auto fail = [&](const QString& reason) {
            return Result::failure(QStringLiteral("line %1: %2").arg(lineNumber).arg(reason));
        };
        if (fields.size() != 3)
            return fail(QStringLiteral("expected 3 tab-separated fields (Key, Link, Names), "
                                       "found %1")
                            .arg(fields.size()));
        DictionaryEntry entry;
        std::optional<QString>* targets[] = {&entry.Key, &entry.Link, &entry.Names};
        for (int f = 0; f < 3; ++f) {
            auto value = parseField(fields[f]);
            if (!value)
                return fail(value.error());
            *targets[f] = *value;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace lexivane::textform
