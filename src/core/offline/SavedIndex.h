#pragma once

#include "core/store/Database.h"
#include "core/store/Outcome.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace lexivane {

// One page as the index holds it.
struct SavedPage
{
    QString address;
    // The dictionary's keywords that point at the address, in record order.
    QStringList keywords;
    QString title;
    QDateTime savedAt;
    qint64 size = 0;
    QString text;
    // The first sentence of its article; empty when it has none.
    QString firstSentence{};
};

// A saved copy that is there to be shown.
struct SavedCopy
{
    QString address;
    QString filePath;
    QStringList keywords;
    QString title;
    QDateTime savedAt;
    qint64 size = 0;
    // The first sentence of its article, empty when it has none; nullopt for a
    // copy saved before the index kept first sentences.
    std::optional<QString> firstSentence{};
};

struct SavedHit
{
    SavedCopy copy;
    // A piece of the page's text as HTML: escaped, with the matched words in <mark>.
    QString snippetHtml;
    // Whether the snippet is from the article's first paragraph, which holds the
    // first sentence.
    bool snippetFromLead = false;
};

struct SavedSearchResult
{
    // The position of the first hit among all matches.
    int first = 0;
    QList<SavedHit> hits;
    // Whether matches follow the last hit.
    bool more = false;
};

struct SavedSpace
{
    qsizetype count = 0;
    qint64 bytes = 0;
};

// A keyword of the dictionary with its entry's address, for rebuilding the index
// from the saved files alone: they are named by a hash of the address they were
// saved from.
struct EntryAddress
{
    QString keyword;
    QString address;
};

inline constexpr int kSavedResultsPerPage = 50;

// The dictionary's keywords and addresses, which tell the keywords and address of
// each saved file; read only when a damaged index is rebuilt from the files.
using EntriesSource = std::function<QList<EntryAddress>()>;

// The index of the saved folder: what each saved page is (an SQLite table) and the
// words in it (a full-text index with English stemming). One writer owns the
// folder; readers may open it meanwhile and see each write once it is committed.
// Neither is for use by two threads at once.
//
// A reader finds, counts and searches. A damaged index reads as a failure, and a
// copy whose file is gone is left out.
class SavedIndexReader
{
public:
    // Opens the index of folder, making the folder and the index when missing.
    static Outcome<SavedIndexReader> open(const QString& folder);

    SavedIndexReader(SavedIndexReader&&) noexcept;
    SavedIndexReader& operator=(SavedIndexReader&&) noexcept;
    virtual ~SavedIndexReader();

    const QString& folder() const { return folder_; }
    // Where the copy of an address is saved.
    QString filePathFor(const QString& address) const;

    // The saved copy of an address; nullopt when there is none, or its file is gone.
    std::optional<SavedCopy> find(const QString& address);
    // When each saved address was saved (for planning what to fetch again).
    QHash<QString, QDateTime> savedTimes();
    // How many saved copies there are and the space their files take.
    SavedSpace space();
    // How many pages the index holds, without looking at their files: quick at any
    // size, where space() reads every file's size.
    qint64 count();
    // The first sentence of each saved address that has one.
    QHash<QString, QString> firstSentences();
    // The saved pages holding every word of the query (a quoted phrase as a phrase),
    // best first, from the position first on, at most count.
    Outcome<SavedSearchResult> search(const QString& query, int first = 0,
                                      int count = kSavedResultsPerPage);
    // Every saved page, the one saved last first, from the position first on, at
    // most count; no snippets.
    Outcome<SavedSearchResult> newestFirst(int first = 0, int count = kSavedResultsPerPage);

protected:
    struct FullText;
    SavedIndexReader(QString folder, Database db, std::unique_ptr<FullText> fullText);
    static Outcome<Database> openTable(const QString& folder);
    // A copy whose file was removed by hand: a reader leaves it out, the writer
    // forgets it as well.
    virtual void forget(const QString& address);
    // The full-text index was put in place anew under this object (compacted): a
    // reader opens it again, the writer cannot be surprised so.
    virtual Status reopenFullText();
    std::optional<SavedCopy> copyFromRow(const Statement& row);
    // Whether the address's copy is there to be read (see savedCopyFile); one that
    // is not is forgotten.
    bool hasCopyFile(const QString& address);

    QString folder_;
    Database db_;
    std::unique_ptr<FullText> fullText_;

private:
    // Throws what the full-text index throws.
    Outcome<SavedSearchResult> searchOnce(const QString& folded, int first, int count);
};

// The one writer of the saved folder's index: it adds, removes and compacts, and
// repairs what it finds damaged when it opens. It reads as a reader does: a page
// added with Commit::Later is found at once, and a search is sure to see it once
// committed.
class SavedIndexWriter final : public SavedIndexReader
{
public:
    // Opens the index of folder, making the folder and the index when missing. A
    // damaged index is rebuilt from the saved files (with the entries) and one log
    // line says so.
    static Outcome<SavedIndexWriter> open(const QString& folder, const EntriesSource& entries = {});

    SavedIndexWriter(SavedIndexWriter&&) noexcept;
    SavedIndexWriter& operator=(SavedIndexWriter&&) noexcept;
    ~SavedIndexWriter() override;

    enum class Commit
    {
        Now,
        // Left for a later commit() (or the next add that commits): many pages at once.
        Later
    };
    // Adds the page or replaces the one of the same address; its file must be in
    // place already. Keywords stored before for the address are kept beside the new ones.
    Status add(const SavedPage& page, Commit commit = Commit::Now);
    Status commit();
    // Removes the address's entry and file.
    Status remove(const QString& address);
    // Keeps the first sentence of a copy saved before the index kept them.
    Status setFirstSentence(const QString& address, const QString& sentence);
    // Removes every saved file and the whole index.
    Status removeAll();
    // Rewrites the full-text index without the room that page-by-page writes leave
    // in it (less than half the size after many pages); readers find it at their
    // next search.
    Status compact();
    // Commits made to the full-text index since it was last compacted (or made).
    qint64 commitsSinceCompaction() const;

private:
    struct Writable;
    SavedIndexWriter(QString folder, Database db, std::unique_ptr<FullText> fullText,
                     std::unique_ptr<Writable> writable);
    void forget(const QString& address) override;
    Status reopenFullText() override;
    // Takes in the copies of these names (in the folder) from their files alone;
    // how many were.
    Outcome<int> rebuildFromFiles(const EntriesSource& entries, const QStringList& names);
    // The names of the copies in the folder that the table does not list.
    QStringList unlistedCopies();
    Status rebuildFullText();
    Status indexText(const SavedPage& page);
    Status dropEntry(const QString& address);

    std::unique_ptr<Writable> writable_;
};

// Folds accents and compatibility forms away (decomposes, drops combining marks):
// the text the full-text index reads, which folds letter case itself.
QString foldedForSearch(const QString& text);

} // namespace lexivane
