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

// Right-to-left letters, or marks that change the direction of what follows.
bool needsIsolation(const QString& text)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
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
    if (!needsIsolation(line))
        return line;
    // First-strong isolate ... pop directional isolate.
    return u'\u2068' + line + u'\u2069';
}

} // namespace lexivane
