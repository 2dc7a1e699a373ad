#include "SavedPages.h"

#include "SavedFolder.h"
#include "SavedPagesWriter.h"

#include <QDir>
#include <QFileInfo>

namespace lexivane {

SavedPages::SavedPages(QString folder, EntriesSource entries, QObject* parent)
    : QObject(parent), folder_(std::move(folder))
{
    // What an interrupted run was writing is of no use to anyone; no save has
    // begun yet in this one.
    QDir(folder_ + u'/' + QStringView(kPartialFolderName)).removeRecursively();
    writer_ = new SavedPagesWriter(folder_, std::move(entries));
    writer_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, writer_, &QObject::deleteLater);
    connect(writer_, &SavedPagesWriter::stored, this, &SavedPages::stored);
    connect(writer_, &SavedPagesWriter::storeFailed, this, &SavedPages::storeFailed);
    connect(writer_, &SavedPagesWriter::removedAll, this, [this](const QString& failure) {
        // The reader reopens on what is left.
        reader_.reset();
        Q_EMIT removedAll(failure);
    });
    thread_.setObjectName(QStringLiteral("saved pages"));
    thread_.start(QThread::LowPriority);
    // An index damaged since the last run is mended now, off this thread, rather
    // than at the first page saved: until then no search could read it.
    if (QFileInfo::exists(folder_ + u'/' + QStringView(kIndexFileName)) ||
        QFileInfo::exists(folder_ + u'/' + QStringView(kFullTextFolderName))) {
        ++writer_->pending;
        QMetaObject::invokeMethod(writer_, [writer = writer_] { writer->open(); });
    }
}

SavedPages::~SavedPages()
{
    // Writes asked for are finished, so that no copy is left half-indexed.
    thread_.quit();
    thread_.wait();
}

SavedIndex* SavedPages::reader()
{
    if (!reader_) {
        auto opened = SavedIndex::open(folder_, SavedIndex::Mode::Read);
        if (!opened) {
            readerFailure_ = opened.error();
            return nullptr;
        }
        reader_.emplace(std::move(*opened));
    }
    return &*reader_;
}

std::optional<SavedCopy> SavedPages::find(const QString& address)
{
    SavedIndex* index = reader();
    return index ? index->find(address) : std::nullopt;
}

Outcome<SavedSearchResult> SavedPages::search(const QString& query, int first)
{
    if (SavedIndex* index = reader())
        return index->search(query, first);
    // Before the first page is saved there is no index: nothing matches.
    if (!QFileInfo::exists(folder_ + u'/' + QStringView(kFullTextFolderName)))
        return SavedSearchResult{first, {}, false};
    return Outcome<SavedSearchResult>::failure(readerFailure_);
}

SavedSpace SavedPages::space()
{
    SavedIndex* index = reader();
    return index ? index->space() : SavedSpace{};
}

qint64 SavedPages::count()
{
    SavedIndex* index = reader();
    return index ? index->count() : 0;
}

QHash<QString, QDateTime> SavedPages::savedTimes()
{
    SavedIndex* index = reader();
    return index ? index->savedTimes() : QHash<QString, QDateTime>();
}

QString SavedPages::temporaryPathFor(const QString& address)
{
    const QString partial = folder_ + u'/' + QStringView(kPartialFolderName);
    if (!QDir().mkpath(partial))
        return {};
    return temporaryPathIn(partial, savedFileName(address));
}

void SavedPages::storeSavedFile(const QString& temporaryPath, const QString& address,
                                const QStringList& keywords)
{
    ++writer_->pending;
    QMetaObject::invokeMethod(writer_, [writer = writer_, temporaryPath, address, keywords] {
        writer->store(temporaryPath, address, keywords);
    });
}

void SavedPages::removeAll()
{
    ++writer_->pending;
    QMetaObject::invokeMethod(writer_, [writer = writer_] { writer->removeAll(); });
}

void SavedPages::compact()
{
    ++writer_->pending;
    QMetaObject::invokeMethod(writer_, [writer = writer_] { writer->compact(); });
}

void SavedPages::waitForWrites()
{
    while (writer_->pending > 0)
        QThread::msleep(5);
}

} // namespace lexivane
