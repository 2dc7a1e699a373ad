#pragma once

#include "SavedPages.h"

#include <QObject>
#include <atomic>

namespace lexivane {

// The writing side of SavedPages, living on its thread: it owns the index opened
// for writing.
class SavedPagesWriter final : public QObject
{
    Q_OBJECT
public:
    SavedPagesWriter(QString folder, SavedPages::EntriesSource entries);

    void store(const QString& temporaryPath, const QString& address, const QStringList& keywords);
    void removeAll();
    void compact();

    // Writes asked for and not yet done; the index is committed when it falls to 0.
    std::atomic<int> pending{0};
    // Opens the index, mending it when it is damaged; one of the writes pending.
    void open();

Q_SIGNALS:
    void stored(const QString& address, qint64 size);
    // folderAtFault: the saved folder could not take the page (full, unwritable),
    // rather than the page being one that is not kept.
    void storeFailed(const QString& address, const QString& reason, bool folderAtFault);
    void removedAll(const QString& failure);

private:
    SavedIndex* index(QString* failure);
    void commitWhenIdle();

    QString folder_;
    SavedPages::EntriesSource entries_;
    std::optional<SavedIndex> index_;
    int uncommitted_ = 0;
};

} // namespace lexivane
