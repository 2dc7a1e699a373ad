#include "SavedPages.h"

#include "SavedFolder.h"
#include "core/store/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSavedPages, "lexivane.offline.pages", QtInfoMsg)

namespace lexivane {

SavedPages::SavedPages(QString folder, SerialWorker& worker, EntriesSource entries, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), writer_(folder_, std::move(entries)),
      worker_(worker)
{
    // What an interrupted run was writing is of no use to anyone; no save has
    // begun yet in this one.
    QDir(folder_ + u'/' + QStringView(kPartialFolderName)).removeRecursively();
    // An index damaged or lost since the last run is mended now, off this thread,
    // rather than at the first page saved: until then no search could read it, and
    // the copies it lost could not be found. What an earlier version or another
    // umask left open to other users is made private first.
    if (QFileInfo(folder_).isDir()) {
        worker_.run([this] {
            if (const int mended = mendPrivate(folder_))
                qCInfo(lcSavedPages) << mended << "saved files and folders were made private";
            // A folder with nothing saved in it gets no index until a page is.
            if (!QDir(folder_).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                writer_.open();
        });
    }
    worker_.run([this] { return writer_.firstSentences(); })
        .then(this, [this](QHash<QString, QString> sentences) {
            // Read before any page this run stores: those come after.
            firstSentences_ = std::move(sentences);
            Q_EMIT firstSentencesChanged();
        });
    recount();
}

SavedPages::~SavedPages()
{
    // What was stored last is committed, and no job is left to use the writer; a
    // page still being written now will never be taken, and its unfinished file goes.
    worker_.run([this] {
        writer_.commitStored();
        QDir(folder_ + u'/' + QStringView(kPartialFolderName)).removeRecursively();
    });
    worker_.waitForJobs();
}

SavedIndexReader* SavedPages::reader()
{
    if (!reader_) {
        auto opened = SavedIndexReader::open(folder_);
        if (!opened)
            return nullptr;
        reader_.emplace(std::move(*opened));
    }
    return &*reader_;
}

QFuture<std::optional<SavedCopy>> SavedPages::find(const QString& address)
{
    return worker_
        .run([this, address] {
            SavedIndexReader* index = reader();
            return index ? index->find(address) : std::nullopt;
        })
        .then(this, [this, address](std::optional<SavedCopy> copy) {
            // A copy saved before the index kept first sentences gets its own when
            // it is shown.
            if (copy && !copy->firstSentence)
                readFirstSentence(address);
            return copy;
        });
}

QString SavedPages::firstSentence(const QString& address) const
{
    return firstSentences_.value(address);
}

void SavedPages::readFirstSentence(const QString& address)
{
    if (readingFirstSentences_.contains(address))
        return;
    readingFirstSentences_.insert(address);
    worker_.run([this, address] { return writer_.readFirstSentence(address); })
        .then(this, [this, address](const QString& sentence) {
            readingFirstSentences_.remove(address);
            setFirstSentence(address, sentence);
        });
}

void SavedPages::setFirstSentence(const QString& address, const QString& sentence)
{
    const bool changed = sentence.isEmpty() ? firstSentences_.remove(address)
                                            : firstSentences_.value(address) != sentence;
    if (!sentence.isEmpty())
        firstSentences_.insert(address, sentence);
    if (changed)
        Q_EMIT firstSentencesChanged();
}

void SavedPages::recount()
{
    worker_.run([this] { return writer_.count(); }).then(this, [this](qint64 count) {
        count_ = count;
    });
}

QFuture<QHash<QString, QDateTime>> SavedPages::savedTimes()
{
    return worker_.run([this] { return writer_.savedTimes(); });
}

QFuture<Outcome<SavedSearchResult>> SavedPages::search(const QString& query, int first)
{
    return worker_.run([this, query, first] { return writer_.search(query, first); });
}

QFuture<Outcome<SavedSearchResult>> SavedPages::newestFirst(int first)
{
    return worker_.run([this, first] { return writer_.newestFirst(first); });
}

QFuture<SavedSpace> SavedPages::space()
{
    return worker_.run([this] { return writer_.space(); });
}

QString SavedPages::temporaryPathFor(const QString& address)
{
    const QString partial = folder_ + u'/' + QStringView(kPartialFolderName);
    if (!makePrivateFolder(partial))
        return {};
    return temporaryPathIn(partial, savedFileName(address));
}

void SavedPages::storeSavedFile(const QString& temporaryPath, const QString& address,
                                const QStringList& keywords)
{
    worker_
        .run([this, temporaryPath, address, keywords] {
            return writer_.store(temporaryPath, address, keywords);
        })
        .then(this, [this](const StoreOutcome& outcome) {
            // Behind the pages stored while this one was: one commit for them all.
            worker_.run([this] { writer_.commitStored(); });
            if (outcome.failure.isEmpty()) {
                count_ = outcome.savedCount;
                setFirstSentence(outcome.address, outcome.firstSentence);
                Q_EMIT stored(outcome.address, outcome.size);
            } else
                Q_EMIT storeFailed(outcome.address, outcome.failure, outcome.folderAtFault);
        });
}

void SavedPages::removeAll()
{
    worker_
        .run([this] {
            // The reader opens again on what is left.
            reader_.reset();
            return writer_.removeAll();
        })
        .then(this, [this](const QString& failure) {
            // Nothing is left, or what is left is counted again.
            count_ = 0;
            if (!failure.isEmpty())
                recount();
            // What is left keeps its first sentence: the map is read again.
            firstSentences_.clear();
            Q_EMIT firstSentencesChanged();
            worker_.run([this] { return writer_.firstSentences(); })
                .then(this, [this](QHash<QString, QString> sentences) {
                    firstSentences_ = std::move(sentences);
                    Q_EMIT firstSentencesChanged();
                });
            Q_EMIT removedAll(failure);
        });
}

void SavedPages::compact()
{
    worker_.run([this] { writer_.compact(); });
}

void SavedPages::waitForWrites()
{
    worker_.waitForJobs();
}

} // namespace lexivane
