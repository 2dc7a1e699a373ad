#include "SavedFolder.h"
#include "SavedIndexInternals.h"
#include "SavedSearchQuery.h"
#include "SavedSnippets.h"
#include "core/store/PrivateFiles.h"

#include <string_view>

namespace lexivane {

namespace {

constexpr Xapian::termpos kFieldGap = 100;

// Each word as it stands (letter case and accents folded), beside the stemmed
// terms: no positions, as phrases match on the stemmed terms, so they add far
// less to the index than the words with their places would.
void addExactForms(Xapian::Document& document, const QString& folded)
{
    Xapian::TermGenerator exact;
    exact.set_stemming_strategy(Xapian::TermGenerator::STEM_NONE);
    exact.set_document(document);
    exact.index_text_without_positions(utf8(folded));
}

// The query that finds the pages, with the pages that hold a word in the very
// form it was searched for first: the exact forms add their weight to what
// the stemmed terms found, and find nothing of their own.
Xapian::Query exactFormsFirst(const Xapian::Query& stemmed, const QString& folded)
{
    constexpr double kExactFormWeight = 3.0;
    Xapian::QueryParser exact;
    const Xapian::Query words = exact.parse_query(utf8(QString(folded).replace(u'"', u' ')), 0);
    if (stemmed.empty() || words.empty())
        return stemmed;
    return Xapian::Query(Xapian::Query::OP_AND_MAYBE, stemmed,
                         Xapian::Query(Xapian::Query::OP_SCALE_WEIGHT, words, kExactFormWeight));
}

} // namespace

QString foldedForSearch(const QString& text)
{
    // Most pages are plain ASCII, which has nothing to fold.
    if (isAscii(text))
        return text;
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    }
    return folded.normalized(QString::NormalizationForm_C);
}

// Document by document, so that a reader open meanwhile sees an empty index
// rather than a vanished one.
void deleteEveryDocument(Xapian::WritableDatabase& writer)
{
    std::vector<Xapian::docid> all;
    for (auto it = writer.postlist_begin({}); it != writer.postlist_end({}); ++it)
        all.push_back(*it);
    for (const Xapian::docid id : all)
        writer.delete_document(id);
}

Status SavedIndexWriter::indexText(const SavedPage& page)
{
    return fullTextChange([&] {
        Xapian::Document document;
        Xapian::TermGenerator terms;
        terms.set_stemmer(Xapian::Stem(kStemmerLanguage));
        // Stemmed terms with their positions, so that phrases match as the words
        // stand; the exact forms, which rank, go in without theirs.
        terms.set_stemming_strategy(Xapian::TermGenerator::STEM_ALL_Z);
        terms.set_document(document);
        for (const QString& field : {page.title, page.keywords.join(u' '), page.text}) {
            const QString folded = foldedForSearch(field);
            terms.index_text(utf8(folded));
            terms.increase_termpos(kFieldGap);
            addExactForms(document, folded);
        }
        document.set_data(utf8(page.address));
        const std::string id = idTerm(savedFileName(page.address));
        document.add_boolean_term(id);
        writable_->writer.replace_document(id, document);
    });
}

Status SavedIndexWriter::commit()
{
    Status committed = fullTextChange([this] { writable_->writer.commit(); });
    // Xapian writes its files with the umask's mode.
    mendPrivate(folder_ + u'/' + QStringView(kFullTextFolderName));
    return committed;
}

Outcome<SavedSearchResult> SavedIndexReader::search(const QString& query, int first, int count)
{
    const QString folded = foldedForSearch(cleanedSavedSearchQuery(query)).toLower();
    if (folded.isEmpty() || count <= 0)
        return SavedSearchResult{first, {}, false};
    for (int attempt = 0;; ++attempt) {
        try {
            return searchOnce(folded, first, count);
        } catch (const Xapian::QueryParserError& error) {
            return Outcome<SavedSearchResult>::failure(
                QStringLiteral("the search text cannot be read (%1)")
                    .arg(fromUtf8(error.get_msg())));
        } catch (const Xapian::Error& error) {
            // A writer committed meanwhile, or put a compacted index in place:
            // the search is made again on what is there now.
            const std::string_view type = error.get_type();
            const bool modified = type == "DatabaseModifiedError";
            const bool replaced = type == "DatabaseOpeningError" || type == "DatabaseCorruptError";
            if (attempt == 2 || !(modified || replaced))
                return Outcome<SavedSearchResult>::failure(reasonOf(error));
            if (replaced) {
                if (Status s = reopenFullText(); !s)
                    return Outcome<SavedSearchResult>::failure(s.error());
            }
        }
    }
}

Status SavedIndexReader::reopenFullText()
{
    return fullTextChange([this] {
        fullText_->reader =
            Xapian::Database(utf8(folder_ + u'/' + QStringView(kFullTextFolderName)));
    });
}

// Only the writer compacts, and it opens the result itself: another program
// replaced the index under it.
Status SavedIndexWriter::reopenFullText()
{
    return Status::failure(
        QStringLiteral("the full-text index was replaced while the saved pages were written"));
}

Outcome<SavedSearchResult> SavedIndexReader::searchOnce(const QString& folded, int first, int count)
{
    SavedSearchResult result;
    result.first = first;
    auto row = db_.prepare(kCopyAndTextOfAddress);
    if (!row)
        return Outcome<SavedSearchResult>::failure(row.error());

    // A writer elsewhere may have committed since the last search.
    fullText_->reader.reopen();
    const Xapian::Stem& stemmer = fullText_->stemmer;
    Xapian::QueryParser parser;
    parser.set_stemmer(stemmer);
    parser.set_stemming_strategy(Xapian::QueryParser::STEM_ALL_Z);
    parser.set_default_op(Xapian::Query::OP_AND);
    // Only quotes mean anything: "and", "or", "-" and the like are words.
    Xapian::Enquire enquire(fullText_->reader);
    enquire.set_query(exactFormsFirst(
        parser.parse_query(utf8(folded), Xapian::QueryParser::FLAG_PHRASE), folded));
    const Xapian::MSet matches =
        enquire.get_mset(Xapian::doccount(first), Xapian::doccount(count) + 1);
    // Snippets mark the words of a phrase as well: a query without the quotes
    // tells which words those are.
    const SnippetMaker snippets(fullText_->reader, stemmer,
                                parser.parse_query(utf8(QString(folded).replace(u'"', u' ')), 0));

    for (auto it = matches.begin(); it != matches.end(); ++it) {
        if (result.hits.size() == count) {
            result.more = true;
            break;
        }
        row->reset();
        row->bindText(1, fromUtf8(it.get_document().get_data()));
        if (row->step() != Statement::Step::Row)
            continue;
        // The snippet reads the text as stored: no round trip through a QString,
        // which only its accented words need.
        const QByteArrayView stored = row->utf8(6);
        const std::string text(stored.data(), size_t(stored.size()));
        auto copy = copyFromRow(*row);
        if (!copy)
            continue;
        QString snippet = snippets.snippetOf(text);
        const bool fromLead =
            isSnippetFromLead(snippet, text, copy->firstSentence.value_or(QString()));
        result.hits.append(SavedHit{std::move(*copy), std::move(snippet), fromLead});
    }
    return result;
}

} // namespace lexivane
