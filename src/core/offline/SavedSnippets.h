#pragma once

#include <QString>
#include <set>
#include <string>
#include <xapian.h>

namespace lexivane {

// Makes the snippets of one search's results: a piece of each page's text as
// HTML, escaped, with the words that match in <mark>. What every page shares (the
// words to mark and the stemmer that finds them) is worked out once. Throws what
// the full-text index throws.
class SnippetMaker
{
public:
    // markingQuery: the search's words, a phrase's included, as terms to mark.
    SnippetMaker(const Xapian::Database& fullText, const Xapian::Stem& stemmer,
                 const Xapian::Query& markingQuery);

    // The snippet of a page's text as stored (UTF-8).
    QString snippetOf(const std::string& text) const;

private:
    Xapian::Database fullText_;
    Xapian::Stem stemmer_;
    Xapian::Query markingQuery_;
    std::set<std::string> markedTerms_;
    Xapian::MSet marked_;
    // A snippet stems each word of its page only to see whether it is marked.
    Xapian::Stem marksStemmer_;
};

// Whether a snippet (as snippetOf made it) is a piece of the article's first
// paragraph: the line of the page's text (UTF-8) that begins with its first
// sentence, or the sentence itself when no line does.
bool isSnippetFromLead(const QString& snippetHtml, const std::string& text,
                       const QString& firstSentence);

} // namespace lexivane
