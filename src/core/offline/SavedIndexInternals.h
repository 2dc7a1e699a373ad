#pragma once

// What the files of the saved index share: the handles on the full-text index
// and the small conversions between the table's texts and Xapian's. Only the
// index's own files include this.

#include "CachingStemmer.h"
#include "SavedIndex.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <string>
#include <xapian.h>

Q_DECLARE_LOGGING_CATEGORY(lcSavedIndex)

namespace lexivane {

inline constexpr char kStemmerLanguage[] = "english";
// Why a table of the same name but other columns is not used.
inline constexpr char16_t kOtherKind[] = u"the index is of another kind";

// The row of an address as copyFromRow reads it, and the same with its text.
inline constexpr char16_t kCopyOfAddress[] =
    u"SELECT address, keywords, title, saved_at, size, first_sentence "
    u"FROM saved_pages WHERE address = ?";
inline constexpr char16_t kCopyAndTextOfAddress[] =
    u"SELECT address, keywords, title, saved_at, size, first_sentence, text "
    u"FROM saved_pages WHERE address = ?";

struct SavedIndexReader::FullText
{
    // For the writer, a handle on its own writable database.
    Xapian::Database reader;
    // Kept from search to search: the stems it remembers serve them all.
    Xapian::Stem stemmer = cachingStemmer(kStemmerLanguage);
};

struct SavedIndexWriter::Writable
{
    Xapian::WritableDatabase writer;
};

inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

inline QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The term that names one page's document: its file name without the suffix.
inline std::string idTerm(const QString& fileName)
{
    return 'Q' + utf8(QFileInfo(fileName).completeBaseName());
}

inline QString reasonOf(const Xapian::Error& error)
{
    return QStringLiteral("the full-text index cannot be used (%1)")
        .arg(fromUtf8(error.get_description()));
}

// Runs a change to the full-text index: Xapian's error becomes the reason.
template <typename Change> Status fullTextChange(Change&& change)
{
    try {
        change();
    } catch (const Xapian::Error& error) {
        return Status::failure(reasonOf(error));
    }
    return Status::ok();
}

inline bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

inline bool isAscii(QByteArrayView utf8)
{
    return std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) < 0x80; });
}

// The keywords of a page as the table keeps them: one a line.
QStringList keywordList(const std::optional<QString>& stored);
QString keywordText(const QStringList& keywords);

// Document by document, so that a reader open meanwhile sees an empty index
// rather than a vanished one.
void deleteEveryDocument(Xapian::WritableDatabase& writer);

// The names in the folder that a copy can have, whatever lies under them.
QStringList copyNamesIn(const QString& folder);

} // namespace lexivane
