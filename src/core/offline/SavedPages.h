#pragma once

#include "SavedFolder.h"
#include "SavedIndex.h"
#include "SavedPagesWriter.h"
#include "core/platform/SerialWorker.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <optional>

namespace lexivane {

// The pages saved for offline reading, for the program's windows. Everything but
// the count and the first sentences, which are kept on this thread, runs on the
// program's serial worker in the order asked for:
// writes (putting a finished file in place, reading its text, indexing it,
// removing copies) report back by signal, and the reads (finding a copy, searching,
// the space used, the saved times) by a future, which sees every write
// asked for before it. The worker opens the index first, so a damaged index is
// rebuilt off the interface thread.
class SavedPages final : public QObject
{
    Q_OBJECT
public:
    // Called on the worker's thread, and only to rebuild a damaged index.
    using EntriesSource = lexivane::EntriesSource;

    // The worker must outlive this object.
    SavedPages(QString folder, SerialWorker& worker, EntriesSource entries = {},
               QObject* parent = nullptr);
    // Waits until the writes asked for so far are done.
    ~SavedPages() override;

    const QString& folder() const { return folder_; }

    // The address's saved copy, looked up on the worker (which opens the index
    // there the first time): continue it with then(context, ...).
    QFuture<std::optional<SavedCopy>> find(const QString& address);
    // The first sentence of the address's saved copy, from a map kept on this
    // thread (the worker reads it from the index at start, and each page stored
    // updates it): a look-up, quick enough for every row of a list. Empty when
    // there is none, or none is known yet.
    QString firstSentence(const QString& address) const;
    // How many pages are saved, as the news from the worker has it: read there at
    // start, and again with each page stored and after a removal. No disk is read.
    qint64 count() const { return count_; }
    // Continue these on the interface thread with then(context, ...).
    // When each saved page was saved; a page whose file is gone is left out (every
    // copy's file is looked at).
    QFuture<QHash<QString, QDateTime>> savedTimes();
    QFuture<Outcome<SavedSearchResult>> search(const QString& query, int first = 0);
    // Every saved page, the one saved last first.
    QFuture<Outcome<SavedSearchResult>> newestFirst(int first = 0);
    QFuture<SavedSpace> space();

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
    // Returns once the work asked for so far is done; its signals come with the
    // event loop.
    void waitForWrites();

Q_SIGNALS:
    void stored(const QString& address, qint64 size);
    // folderAtFault: the folder could not take the page (full, unwritable), so no
    // other page can be saved either; otherwise the page itself is not kept.
    void storeFailed(const QString& address, const QString& reason, bool folderAtFault);
    // failure is empty when everything was removed.
    void removedAll(const QString& failure);
    // The first sentences known changed.
    void firstSentencesChanged();

private:
    // The worker's own index reader, for find.
    SavedIndexReader* reader();
    void readFirstSentence(const QString& address);
    void setFirstSentence(const QString& address, const QString& sentence);
    // Reads the count again on the worker, after the work asked for before.
    void recount();

    QString folder_;
    // Used by the worker's jobs only.
    std::optional<SavedIndexReader> reader_;
    QHash<QString, QString> firstSentences_;
    qint64 count_ = 0;
    // Copies saved before the index kept first sentences, whose are being read.
    QSet<QString> readingFirstSentences_;
    // Used by the worker's jobs only.
    SavedPagesWriter writer_;
    SerialWorker& worker_;
};

} // namespace lexivane
