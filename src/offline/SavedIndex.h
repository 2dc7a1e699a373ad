#pragma once

#include "store/Database.h"
#include "store/Outcome.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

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
};

struct SavedHit
{
    SavedCopy copy;
    // A piece of the page's text as HTML: escaped, with the matched words in <mark>.
    QString snippetHtml;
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

// The index of the saved folder: what each saved page is (an SQLite table) and the
// words in it (a full-text index with English stemming). One object owns the
// folder for writing; others may open it for reading meanwhile and see each
// write once it is committed. Not for use by two threads at once.
class SavedIndex
{
public:
    enum class Mode
    {
        // Repairs what it finds damaged, and writes.
        Write,
        // Searches and finds; a damaged index reads as a failure.
        Read
    };

    // The dictionary's keywords and addresses, which tell the keywords and address
    // of each saved file; read only when a damaged index is rebuilt from the files.
    using EntriesSource = std::function<QList<EntryAddress>()>;

    // Opens the index of folder, making the folder and the index when missing. In
    // Write mode a damaged index is rebuilt from the saved files (with the entries)
    // and one log line says so.
    static Outcome<SavedIndex> open(const QString& folder, Mode mode = Mode::Write,
                                    const EntriesSource& entries = {});

    SavedIndex(SavedIndex&&) noexcept;
    SavedIndex& operator=(SavedIndex&&) noexcept;
    ~SavedIndex();

    const QString& folder() const { return folder_; }
    // Where the copy of an address is saved.
    QString filePathFor(const QString& address) const;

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
    // Removes every saved file and the whole index.
    Status removeAll();

    // The saved copy of an address; nullopt when there is none, or its file is gone.
    std::optional<SavedCopy> find(const QString& address);
    // When each saved address was saved (for planning what to fetch again).
    QHash<QString, QDateTime> savedTimes();
    // How many saved copies there are and the space their files take.
    SavedSpace space();
    // How many pages the index holds, without looking at their files: quick at any
    // size, where space() reads every file's size.
    qint64 count();
    // The saved pages holding every word of the query (a quoted phrase as a phrase),
    // best first, from the position first on, at most count.
    Outcome<SavedSearchResult> search(const QString& query, int first = 0,
                                      int count = kSavedResultsPerPage);
    // Rewrites the full-text index without the room that page-by-page writes leave
    // in it (less than half the size after many pages); readers find it at their
    // next search.
    Status compact();
    // Commits made to the full-text index since it was last compacted (or made).
    qint64 commitsSinceCompaction() const;

private:
    struct FullText;
    SavedIndex(QString folder, Mode mode, Database db, std::unique_ptr<FullText> fullText);
    static Outcome<Database> openTable(const QString& folder);
    Status rebuildFromFiles(const QList<EntryAddress>& entries);
    Status rebuildFullText();
    Status indexText(const SavedPage& page);
    // Throws what the full-text index throws.
    Outcome<SavedSearchResult> searchOnce(const QString& folded, int first, int count);
    Status dropEntry(const QString& address);
    std::optional<SavedCopy> copyFromRow(const Statement& row);

    QString folder_;
    Mode mode_;
    Database db_;
    std::unique_ptr<FullText> fullText_;
};

// Folds accents and compatibility forms away (decomposes, drops combining marks):
// the text the full-text index reads, which folds letter case itself.
QString foldedForSearch(const QString& text);

} // namespace lexivane
