#include "SavedPagesWriter.h"

#include "PageText.h"
#include "SavedFolder.h"
#include "core/store/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSavedWriter, "lexivane.offline.writer", QtInfoMsg)

namespace lexivane {

namespace {

// Pages stored in a row are committed together, and at least every few pages.
constexpr int kPagesPerCommit = 20;

} // namespace

SavedPagesWriter::SavedPagesWriter(QString folder, EntriesSource entries)
    : folder_(std::move(folder)), entries_(std::move(entries))
{
}

SavedIndexWriter* SavedPagesWriter::index(QString* failure)
{
    if (!index_) {
        auto opened = SavedIndexWriter::open(folder_, entries_);
        if (!opened) {
            *failure = opened.error();
            return nullptr;
        }
        index_.emplace(std::move(*opened));
    }
    return &*index_;
}

bool SavedPagesWriter::indexExists() const
{
    return index_ || QFileInfo::exists(folder_ + u'/' + QStringView(kIndexFileName)) ||
           QFileInfo::exists(folder_ + u'/' + QStringView(kFullTextFolderName));
}

void SavedPagesWriter::open()
{
    // Pages saved one by one leave the full-text index about twice the size it
    // needs; it is compacted at a start after enough of them.
    constexpr qint64 kCommitsBeforeCompaction = 50;
    QString failure;
    SavedIndexWriter* saved = index(&failure);
    if (!saved) {
        qCWarning(lcSavedWriter).noquote() << "the saved pages cannot be opened:" << failure;
    } else if (saved->commitsSinceCompaction() >= kCommitsBeforeCompaction) {
        if (Status s = saved->compact(); !s)
            qCWarning(lcSavedWriter).noquote()
                << "cannot compact the saved pages' index:" << s.error();
    }
}

void SavedPagesWriter::commitStored()
{
    if (uncommitted_ == 0 || !index_)
        return;
    uncommitted_ = 0;
    if (Status s = index_->commit(); !s)
        qCWarning(lcSavedWriter).noquote() << "cannot commit the saved pages' index:" << s.error();
}

StoreOutcome SavedPagesWriter::store(const QString& temporaryPath, const QString& address,
                                     const QStringList& keywords)
{
    const auto fail = [&](const QString& reason, bool folderAtFault) {
        QFile::remove(temporaryPath);
        qCInfo(lcSavedWriter).noquote() << "not saved:" << address << "-" << reason;
        return StoreOutcome{address, 0, {}, 0, reason, folderAtFault};
    };
    // The size first: the engine may have written a page larger than is kept.
    if (QFileInfo(temporaryPath).size() > kMaxSavedFileBytes)
        return fail(QStringLiteral("the page is larger than %1 MB").arg(kMaxSavedFileBytes >> 20),
                    false);
    const auto bytes = readSavedCopy(temporaryPath);
    if (!bytes)
        return fail(bytes.error(), true);
    const qint64 size = bytes->size();
    const auto text = readMhtml(*bytes);
    if (!text)
        return fail(QStringLiteral("the saved page holds no document"), false);
    // What the folder cannot take is named by its cause (full, not the user's,
    // not writable), not by what the database or the system call made of it.
    const auto byCause = [this](const QString& reason) {
        const QString problem = savedFolderProblem(folder_);
        return problem.isEmpty() ? reason : problem;
    };
    if (const QString owner = folderOwnerProblem(folder_); !owner.isEmpty())
        return fail(owner, true);
    QString failure;
    SavedIndexWriter* saved = index(&failure);
    if (!saved)
        return fail(byCause(failure), true);
    mendPrivate(temporaryPath, MendDepth::Path);
    if (Status placed = moveIntoPlace(temporaryPath, saved->filePathFor(address)); !placed)
        return fail(byCause(placed.error()), true);
    SavedPage page{address, keywords,   text->title,        QDateTime::currentDateTimeUtc(),
                   size,    text->text, text->firstSentence};
    if (Status added = saved->add(page, SavedIndexWriter::Commit::Later); !added) {
        // The file stays: the next rebuild of the index takes it in.
        const QString reason = byCause(added.error());
        qCInfo(lcSavedWriter).noquote() << "not indexed:" << address << "-" << reason;
        return StoreOutcome{address, 0, {}, 0, reason, true};
    }
    // Not committed yet: SavedPages asks for a commit once it has the news, which
    // commits together the pages stored meanwhile. A read on this writer commits
    // first, so a search made on the news finds the page.
    if (++uncommitted_ >= kPagesPerCommit)
        commitStored();
    return StoreOutcome{address, size, text->firstSentence, saved->count(), {}, false};
}

QString SavedPagesWriter::removeAll()
{
    QString failure;
    if (SavedIndexWriter* saved = index(&failure)) {
        uncommitted_ = 0;
        if (Status s = saved->removeAll(); !s)
            failure = s.error();
    }
    return failure;
}

void SavedPagesWriter::compact()
{
    QString failure;
    if (SavedIndexWriter* saved = index(&failure)) {
        uncommitted_ = 0;
        if (Status s = saved->compact(); !s)
            failure = s.error();
    }
    if (!failure.isEmpty())
        qCWarning(lcSavedWriter).noquote() << "cannot compact the saved pages' index:" << failure;
}

Outcome<SavedSearchResult> SavedPagesWriter::search(const QString& query, int first)
{
    if (!indexExists())
        return SavedSearchResult{first, {}, false};
    QString failure;
    SavedIndexWriter* saved = index(&failure);
    if (!saved)
        return Outcome<SavedSearchResult>::failure(failure);
    commitStored();
    return saved->search(query, first);
}

Outcome<SavedSearchResult> SavedPagesWriter::newestFirst(int first)
{
    if (!indexExists())
        return SavedSearchResult{first, {}, false};
    QString failure;
    SavedIndexWriter* saved = index(&failure);
    if (!saved)
        return Outcome<SavedSearchResult>::failure(failure);
    commitStored();
    return saved->newestFirst(first);
}

SavedSpace SavedPagesWriter::space()
{
    QString failure;
    SavedIndexWriter* saved = indexExists() ? index(&failure) : nullptr;
    return saved ? saved->space() : SavedSpace{};
}

qint64 SavedPagesWriter::count()
{
    QString failure;
    SavedIndexWriter* saved = indexExists() ? index(&failure) : nullptr;
    return saved ? saved->count() : 0;
}

QHash<QString, QString> SavedPagesWriter::firstSentences()
{
    QString failure;
    SavedIndexWriter* saved = indexExists() ? index(&failure) : nullptr;
    return saved ? saved->firstSentences() : QHash<QString, QString>();
}

QString SavedPagesWriter::readFirstSentence(const QString& address)
{
    QString failure;
    SavedIndexWriter* saved = indexExists() ? index(&failure) : nullptr;
    if (!saved)
        return {};
    const auto bytes = readSavedCopy(saved->filePathFor(address));
    const auto text = bytes ? readMhtml(*bytes) : std::nullopt;
    if (!text)
        return {};
    if (Status s = saved->setFirstSentence(address, text->firstSentence); !s)
        qCInfo(lcSavedWriter).noquote()
            << "cannot keep the first sentence of" << address << "-" << s.error();
    return text->firstSentence;
}

QHash<QString, QDateTime> SavedPagesWriter::savedTimes()
{
    QString failure;
    SavedIndexWriter* saved = indexExists() ? index(&failure) : nullptr;
    if (!saved)
        return {};
    commitStored();
    return saved->savedTimes();
}

} // namespace lexivane
