#include "SelectionTerm.h"

namespace lexivane {

namespace {

// A bracket has a partner of its own kind; quotes such as "„" open without one.
bool isBracket(QChar c)
{
    const QChar::Category category = c.category();
    return (category == QChar::Punctuation_Open || category == QChar::Punctuation_Close) &&
           c.mirroredChar() != c;
}

// What may stand around a word in running text: every punctuation mark but the
// connecting ones ("_"), and the grave and acute accents typed as quotes.
bool isSurrounding(QChar c)
{
    if (c == u'`' || c == u'\u00b4')
        return true;
    switch (c.category()) {
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

QString collapsedWhiteSpace(const QString& text)
{
    QString collapsed;
    collapsed.reserve(text.size());
    bool space = false;
    for (const QChar c : text) {
        // Line and paragraph separators and the no-break space are white space too.
        if (c.isSpace()) {
            space = true;
            continue;
        }
        if (space && !collapsed.isEmpty())
            collapsed += u' ';
        space = false;
        collapsed += c;
    }
    return collapsed;
}

} // namespace

QString termOfSelection(const QString& selection)
{
    QString term = collapsedWhiteSpace(selection);
    for (;;) {
        if (term.isEmpty())
            return term;
        const QChar first = term.front();
        const QChar last = term.back();
        if (term.size() >= 2 && isBracket(first) && first.category() == QChar::Punctuation_Open &&
            last == first.mirroredChar()) {
            // A bracket pair around the whole term.
            term = term.sliced(1, term.size() - 2);
        } else if (isSurrounding(first) &&
                   !(isBracket(first) && term.indexOf(first.mirroredChar(), 1) > 0)) {
            term.remove(0, 1);
        } else if (isSurrounding(last) &&
                   !(isBracket(last) &&
                     term.lastIndexOf(last.mirroredChar(), term.size() - 2) >= 0)) {
            term.chop(1);
        } else {
            return term;
        }
        term = term.trimmed();
    }
}

} // namespace lexivane
