#include "SavedPagesWriter.h"

#include "PageText.h"
#include "SavedFolder.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSavedWriter, "lexivane.offline.writer", QtInfoMsg)

namespace lexivane {

SavedPagesWriter::SavedPagesWriter(QString folder, SavedPages::EntriesSource entries)
    : folder_(std::move(folder)), entries_(std::move(entries))
{
}

SavedIndex* SavedPagesWriter::index(QString* failure)
{
    if (!index_) {
        auto opened = SavedIndex::open(folder_, SavedIndex::Mode::Write, entries_);
        if (!opened) {
            *failure = opened.error();
            return nullptr;
        }
        index_.emplace(std::move(*opened));
    }
    return &*index_;
}

void SavedPagesWriter::open()
{
    // Pages saved one by one leave the full-text index about twice the size it
    // needs; it is compacted at a start after enough of them.
    constexpr qint64 kCommitsBeforeCompaction = 50;
    QString failure;
    SavedIndex* saved = index(&failure);
    if (!saved) {
        qCWarning(lcSavedWriter).noquote() << "the saved pages cannot be opened:" << failure;
    } else if (saved->commitsSinceCompaction() >= kCommitsBeforeCompaction) {
        if (Status s = saved->compact(); !s)
            qCWarning(lcSavedWriter).noquote()
                << "cannot compact the saved pages' index:" << s.error();
    }
    --pending;
}

void SavedPagesWriter::commitWhenIdle()
{
    // Many pages saved in a row are committed together, and at least every few
    // pages so that searches see them.
    constexpr int kPagesPerCommit = 20;
    ++uncommitted_;
    if ((--pending == 0 || uncommitted_ >= kPagesPerCommit) && index_) {
        uncommitted_ = 0;
        if (Status s = index_->commit(); !s)
            qCWarning(lcSavedWriter).noquote()
                << "cannot commit the saved pages' index:" << s.error();
    }
}

void SavedPagesWriter::store(const QString& temporaryPath, const QString& address,
                             const QStringList& keywords)
{
    const auto fail = [&](const QString& reason, bool folderAtFault) {
        QFile::remove(temporaryPath);
        qCInfo(lcSavedWriter).noquote() << "not saved:" << address << "-" << reason;
        Q_EMIT storeFailed(address, reason, folderAtFault);
        commitWhenIdle();
    };
    QFile file(temporaryPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString(), true);
    if (file.size() > kMaxSavedFileBytes)
        return fail(QStringLiteral("the page is larger than %1 MB").arg(kMaxSavedFileBytes >> 20),
                    false);
    const qint64 size = file.size();
    const auto text = readMhtml(file.readAll());
    file.close();
    if (!text)
        return fail(QStringLiteral("the saved page holds no document"), false);
    QString failure;
    SavedIndex* saved = index(&failure);
    if (!saved)
        return fail(failure, true);
    if (Status placed = moveIntoPlace(temporaryPath, saved->filePathFor(address)); !placed)
        return fail(placed.error(), true);
    SavedPage page{address, keywords,  text->title, QDateTime::currentDateTimeUtc(),
                   size,    text->text};
    if (Status added = saved->add(page, SavedIndex::Commit::Later); !added) {
        // The file stays: the next rebuild of the index takes it in.
        qCInfo(lcSavedWriter).noquote() << "not indexed:" << address << "-" << added.error();
        Q_EMIT storeFailed(address, added.error(), true);
        commitWhenIdle();
        return;
    }
    // Committed first, so that a search made on the news finds the page.
    commitWhenIdle();
    Q_EMIT stored(address, size);
}

void SavedPagesWriter::removeAll()
{
    QString failure;
    if (SavedIndex* saved = index(&failure)) {
        if (Status s = saved->removeAll(); !s)
            failure = s.error();
    }
    --pending;
    Q_EMIT removedAll(failure);
}

void SavedPagesWriter::compact()
{
    QString failure;
    if (SavedIndex* saved = index(&failure)) {
        if (Status s = saved->compact(); !s)
            failure = s.error();
    }
    if (!failure.isEmpty())
        qCWarning(lcSavedWriter).noquote() << "cannot compact the saved pages' index:" << failure;
    --pending;
}

} // namespace lexivane
