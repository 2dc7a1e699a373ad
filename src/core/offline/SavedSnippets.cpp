#include "SavedSnippets.h"

#include "MarkingStemmer.h"
#include "SavedIndexInternals.h"

#include <QRegularExpression>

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

} // namespace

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
