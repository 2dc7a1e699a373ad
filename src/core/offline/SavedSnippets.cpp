#include "SavedSnippets.h"

#include "MarkingStemmer.h"
#include "SavedIndexInternals.h"

#include <QRegularExpression>
#include <QStringList>
#include <utility>

namespace lexivane {

namespace {

constexpr size_t kSnippetBytes = 240;

// The stemmed terms of the text's accented words whose folded form is one of the
// terms: the index holds only folded words, so the snippet of the text as it
// stands would otherwise mark none of them.
Xapian::Query accentedMatches(QByteArrayView utf8Text, const std::set<std::string>& terms,
                              const Xapian::Stem& stemmer)
{
    // Most pages are plain ASCII, which has no accented word.
    if (isAscii(utf8Text))
        return {};
    const QString text = QString::fromUtf8(utf8Text);
    static const QRegularExpression word(QStringLiteral("\\w+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    std::set<std::string> found;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString lower = it.next().captured().toLower();
        const QString folded = foldedForSearch(lower);
        if (folded == lower)
            continue;
        if (terms.count('Z' + stemmer(utf8(folded))))
            found.insert('Z' + stemmer(utf8(lower)));
    }
    return found.empty() ? Xapian::Query()
                         : Xapian::Query(Xapian::Query::OP_OR, found.begin(), found.end());
}

// How many words in a row a snippet shares with the lead to be a piece of it.
constexpr qsizetype kSharedWords = 4;

// The words of a text, in lower case, without the marks of notes ("[12]").
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression noteMarks(QStringLiteral("\\[[^\\[\\]]{1,24}\\]"));
    QStringList words;
    QString word;
    const QString bare = QString(text).remove(noteMarks);
    for (const QChar c : bare) {
        if (c.isLetterOrNumber()) {
            word += c.toLower();
        } else if (!word.isEmpty()) {
            words.append(std::exchange(word, {}));
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// A snippet's text as the page has it: no marks, escapes decoded.
QString snippetText(const QString& snippetHtml)
{
    QString text = snippetHtml;
    text.remove(QStringLiteral("<mark>")).remove(QStringLiteral("</mark>"));
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The line of text that begins with the sentence; empty when there is none.
QString leadLine(const std::string& text, const QString& firstSentence)
{
    // Its first words as they stand; the whole sentence may have lost marks of notes.
    constexpr qsizetype kProbeChars = 24;
    const std::string probe = utf8(firstSentence.left(kProbeChars));
    for (size_t at = text.find(probe); at != std::string::npos; at = text.find(probe, at + 1)) {
        if (at > 0 && text[at - 1] != '\n')
            continue;
        const size_t end = text.find('\n', at);
        return fromUtf8(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return {};
}

} // namespace

bool isSnippetFromLead(const QString& snippetHtml, const std::string& text,
                       const QString& firstSentence)
{
    if (firstSentence.isEmpty())
        return false;
    const QString line = leadLine(text, firstSentence);
    const QString lead = u' ' + wordsOf(line.isEmpty() ? firstSentence : line).join(u' ') + u' ';
    const QStringList words = wordsOf(snippetText(snippetHtml));
    const qsizetype run = std::min(kSharedWords, words.size());
    for (qsizetype at = 0; run > 0 && at + run <= words.size(); ++at) {
        if (lead.contains(u' ' + words.mid(at, run).join(u' ') + u' '))
            return true;
    }
    return false;
}

SnippetMaker::SnippetMaker(const Xapian::Database& fullText, const Xapian::Stem& stemmer,
                           const Xapian::Query& markingQuery)
    : fullText_(fullText), stemmer_(stemmer), markingQuery_(markingQuery),
      markedTerms_(markingQuery.get_unique_terms_begin(), markingQuery.get_unique_terms_end())
{
    Xapian::Enquire marking(fullText_);
    marking.set_query(markingQuery_);
    marked_ = marking.get_mset(0, 0);
    marksStemmer_ = markingStemmer(stemmer_, markedTerms_);
}

QString SnippetMaker::snippetOf(const std::string& text) const
{
    // The snippet shows the page's own text, accents and all: its accented
    // words that match once folded are marked as well.
    const Xapian::Query accented = accentedMatches(
        QByteArrayView(text.data(), qsizetype(text.size())), markedTerms_, stemmer_);
    std::optional<Xapian::MSet> ownMarks;
    Xapian::Stem ownStemmer;
    if (!accented.empty()) {
        const Xapian::Query both(Xapian::Query::OP_OR, markingQuery_, accented);
        Xapian::Enquire withAccents(fullText_);
        withAccents.set_query(both);
        ownMarks = withAccents.get_mset(0, 0);
        ownStemmer =
            markingStemmer(stemmer_, {both.get_unique_terms_begin(), both.get_unique_terms_end()});
    }
    const std::string snippet =
        (ownMarks ? *ownMarks : marked_)
            .snippet(text, kSnippetBytes, ownMarks ? ownStemmer : marksStemmer_,
                     Xapian::MSet::SNIPPET_EXHAUSTIVE, "<mark>", "</mark>", "\u2026");
    return fromUtf8(snippet);
}

} // namespace lexivane
