#pragma once

#include "SavedIndex.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <optional>

namespace lexivane {

// The largest saved page kept: a bound on what one hostile page can fill the
// disk with. Larger pages are not saved.
inline constexpr qint64 kMaxSavedFileBytes = 64LL * 1024 * 1024;

class SavedPagesWriter;

// The pages saved for offline reading, for the program's windows. Reads (finding a
// copy, searching, the space used) are quick and answer at once; writes (putting a
// finished file in place, reading its text, indexing it, removing copies) run on a
// thread of their own and report back by signal. The first write opens the index
// there, so a damaged index is rebuilt off the interface thread.
class SavedPages final : public QObject
{
    Q_OBJECT
public:
    // Called on the writing thread, and only to rebuild a damaged index.
    using EntriesSource = SavedIndex::EntriesSource;

    explicit SavedPages(QString folder, EntriesSource entries = {}, QObject* parent = nullptr);
    ~SavedPages() override;

    const QString& folder() const { return folder_; }

    std::optional<SavedCopy> find(const QString& address);
    Outcome<SavedSearchResult> search(const QString& query, int first = 0);
    SavedSpace space();
    // How many pages are saved, as the index has it (see SavedIndex::count).
    qint64 count();
    QHash<QString, QDateTime> savedTimes();

    // A path for the engine to write a copy of the address to, inside the folder
    // (which is made if missing); empty when the folder cannot be made.
    QString temporaryPathFor(const QString& address);
    // Takes a finished temporary file as the address's saved copy: off this thread,
    // it is checked, its text read, renamed into place and indexed. Then stored or
    // storeFailed (and the temporary file is gone either way).
    void storeSavedFile(const QString& temporaryPath, const QString& address,
                        const QStringList& keywords);
    // Removes every saved copy and the index; then removedAll.
    void removeAll();
    // Compacts the full-text index (after many pages were saved).
    void compact();
    // Waits until every write asked for so far is done (for tests and for the end).
    void waitForWrites();

Q_SIGNALS:
    void stored(const QString& address, qint64 size);
    // folderAtFault: the folder could not take the page (full, unwritable), so no
    // other page can be saved either; otherwise the page itself is not kept.
    void storeFailed(const QString& address, const QString& reason, bool folderAtFault);
    // failure is empty when everything was removed.
    void removedAll(const QString& failure);

private:
    SavedIndex* reader();

    QString folder_;
    QThread thread_;
    SavedPagesWriter* writer_ = nullptr;
    std::optional<SavedIndex> reader_;
    QString readerFailure_;
};

} // namespace lexivane
