#pragma once

#include "SavedIndex.h"

#include <optional>

namespace lexivane {

// What became of a page handed over to be saved.
struct StoreOutcome
{
    QString address;
    qint64 size = 0;
    // The first sentence of the page's article, when it is saved.
    QString firstSentence;
    // How many pages the index holds with this one, when it is saved.
    qint64 savedCount = 0;
    // Empty when the page is saved.
    QString failure;
    // The folder could not take the page (full, unwritable), rather than the page
    // being one that is not kept.
    bool folderAtFault = false;
};

// The writing side of SavedPages: it owns the index writer, and only the jobs of
// SavedPages' serial worker use it, one after another.
class SavedPagesWriter
{
public:
    SavedPagesWriter(QString folder, EntriesSource entries);

    // Opens the index, mending it when it is damaged, and compacts it after many
    // commits.
    void open();
    StoreOutcome store(const QString& temporaryPath, const QString& address,
                       const QStringList& keywords);
    // Commits the pages stored since the last commit, if any.
    void commitStored();
    // The reason when not everything could be removed; empty otherwise.
    QString removeAll();
    void compact();

    // Reads on the writer's own index, after committing what was stored, so that
    // they see every write asked for before them.
    Outcome<SavedSearchResult> search(const QString& query, int first);
    Outcome<SavedSearchResult> newestFirst(int first);
    SavedSpace space();
    // How many pages the index holds, without looking at their files.
    qint64 count();
    // The first sentence of each saved page that has one.
    QHash<QString, QString> firstSentences();
    // Reads the first sentence of a copy saved before the index kept them from its
    // file, and keeps it; empty when the page has none or the copy cannot be read.
    QString readFirstSentence(const QString& address);
    QHash<QString, QDateTime> savedTimes();

private:
    SavedIndexWriter* index(QString* failure);
    // Whether there is an index to read: before the first page is saved there is
    // none, and a read makes none.
    bool indexExists() const;

    QString folder_;
    EntriesSource entries_;
    std::optional<SavedIndexWriter> index_;
    int uncommitted_ = 0;
};

} // namespace lexivane
