#include "MenuCaption.h"

namespace lexivane {

namespace {

// Cuts between characters, never between the two halves of a surrogate pair.
qsizetype whole(const QString& text, qsizetype at)
{
    if (at > 0 && at < text.size() && text[at].isLowSurrogate())
        return at - 1;
    return at;
}

} // namespace

QString menuCaption(const QString& keyword, qsizetype maxLength)
{
    QString line = keyword;
    for (QChar& c : line) {
        // Line breaks and tabs would make the item tall or shift its columns.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    if (line.size() > maxLength) {
        const qsizetype head = whole(line, (maxLength - 1) * 2 / 3);
        const qsizetype tailStart = whole(line, line.size() - (maxLength - 1 - head));
        line = line.first(head) + u'\u2026' + line.sliced(tailStart);
    }
    line.replace(u'&', QStringLiteral("&&"));
    // First-strong isolate ... pop directional isolate.
    return u'\u2068' + line + u'\u2069';
}

} // namespace lexivane
