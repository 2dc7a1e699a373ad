#include "SavedSearchQuery.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace lexivane {

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isQuote(QChar c)
{
    switch (c.unicode()) {
    case u'"':
    case 0x201C: // left double quotation mark
    case 0x201D: // right double quotation mark
    case 0x201E: // double low-9 quotation mark
    case 0x00AB: // left-pointing double angle quotation mark
    case 0x00BB: // right-pointing double angle quotation mark
        return true;
    default:
        return false;
    }
}

// Marks that join the two halves of one word.
bool joinsWords(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'-' || c == u'.' || c == u'_';
}

QString withoutMarkup(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression reference(
        QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z]+);"));
    QString plain = text;
    plain.replace(tag, QStringLiteral(" "));
    plain.replace(reference, QStringLiteral(" "));
    return plain;
}

bool hasWord(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isWordCharacter);
}

// Words, single spaces and plain quotes; quotes balanced, no empty phrase.
QString wordsAndQuotes(const QString& text)
{
    QString kept;
    kept.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isWordCharacter(c)) {
            kept += c;
        } else if (isQuote(c)) {
            kept += u'"';
        } else if (joinsWords(c) && i > 0 && i + 1 < text.size() && isWordCharacter(text[i - 1]) &&
                   isWordCharacter(text[i + 1])) {
            kept += c;
        } else {
            kept += u' ';
        }
    }
    if (kept.count(u'"') % 2 != 0)
        kept += u'"';
    // Between the quotes, in turn, lie the phrases; a pair around no word is none.
    const QStringList parts = kept.split(u'"');
    QString joined;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i % 2 == 0)
            joined += parts[i];
        else if (hasWord(parts[i]))
            joined += u" \"" + parts[i].simplified() + u"\" ";
        else
            joined += u' ';
    }
    return joined.simplified();
}

} // namespace

QString cleanedSavedSearchQuery(const QString& typed)
{
    QString words = wordsAndQuotes(withoutMarkup(typed));
    if (!hasWord(words))
        words = wordsAndQuotes(typed);
    return hasWord(words) ? words : QString();
}

} // namespace lexivane
