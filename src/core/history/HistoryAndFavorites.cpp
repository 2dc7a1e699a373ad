#include "HistoryAndFavorites.h"

#include "HistoryRules.h"
#include "HistoryWriter.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcHistory, "lexivane.history", QtInfoMsg)

namespace lexivane {

HistoryAndFavorites::HistoryAndFavorites(Clock clock, QObject* parent)
    : QObject(parent),
      clock_(clock ? std::move(clock) : [] { return QDateTime::currentDateTimeUtc(); })
{
}

HistoryAndFavorites::~HistoryAndFavorites() = default;

void HistoryAndFavorites::waitForWrites()
{
    if (writer_)
        writer_->waitForWrites();
}

namespace {

struct OpenedHistory
{
    std::optional<HistoryFile> file;
    HistoryFile::Contents contents;
    HistoryFault fault = HistoryFault::Unavailable;
    QString reason;
};

// The file and what it holds, or why not; a file that failed is closed again.
OpenedHistory openHistory(const QString& path)
{
    OpenedHistory opened;
    auto file = HistoryFile::open(path, &opened.fault);
    if (!file) {
        opened.reason = file.error();
        return opened;
    }
    auto contents = file->read(kHistoryLimit, &opened.fault);
    if (!contents) {
        opened.reason = contents.error();
        return opened;
    }
    opened.file.emplace(std::move(*file));
    opened.contents = std::move(*contents);
    return opened;
}

void logNotKept(const QString& path, const QString& reason)
{
    qCWarning(lcHistory).noquote() << "History and favorites could not be read from" << path
                                   << u"(" + reason + u"); they are kept for this run only";
}

} // namespace

bool HistoryAndFavorites::useFile(const QString& path, SerialWorker& worker)
{
    OpenedHistory opened = openHistory(path);
    if (!opened.file && keepsHistoryAside(opened.fault)) {
        const auto kept = keepHistoryAside(path, opened.fault, clock_());
        if (!kept) {
            logNotKept(path, opened.reason + u"; " + kept.error());
            return false;
        }
        keptAside_ = QFileInfo(*kept).fileName();
        qCWarning(lcHistory).noquote() << "History and favorites could not be read from" << path
                                       << u"(" + opened.reason + u"); the file was kept as"
                                       << keptAside_ << "and a new one started";
        opened = openHistory(path);
    }
    if (!opened.file) {
        logNotKept(path, opened.reason);
        return false;
    }
    writer_ = std::make_unique<HistoryWriter>(std::move(*opened.file), worker);
    // A file written by another program may hold more than the kept records.
    writer_->write([](HistoryFile& f) { return f.trimHistory(kHistoryLimit); });
    history_ = std::move(opened.contents.history);
    favorites_ = std::move(opened.contents.favorites);
    std::sort(favorites_.begin(), favorites_.end(), favoriteComesBefore);
    Q_EMIT historyChanged();
    Q_EMIT favoritesChanged();
    return true;
}

namespace {

// The status line's words for a change the file did not take.
QString notKeptText(const QString& what, const QString& cause)
{
    return what + u": " + cause;
}

} // namespace

void HistoryAndFavorites::afterWrite(QFuture<Status> written, Change change,
                                     std::function<void()> undo,
                                     std::function<void(const Status&)> then)
{
    written.then(this, [this, change, undo = std::move(undo),
                        then = std::move(then)](const Status& status) {
        if (status) {
            if (!writeFailure_.isEmpty()) {
                writeFailure_.clear();
                Q_EMIT writesKeptAgain();
            }
        } else {
            if (undo)
                undo();
            QString text;
            switch (change) {
            case Change::Visit:
                text = notKeptText(QStringLiteral("History could not be kept"), status.error());
                break;
            case Change::ClearHistory:
                text = notKeptText(QStringLiteral("History could not be cleared"), status.error());
                break;
            case Change::AddFavorite:
                text =
                    notKeptText(QStringLiteral("The favorite could not be kept"), status.error());
                break;
            case Change::RemoveFavorite:
                text = notKeptText(QStringLiteral("The favorite could not be removed"),
                                   status.error());
                break;
            case Change::Import:
                text = notKeptText(QStringLiteral("The imported favorites could not be kept"),
                                   status.error());
                break;
            }
            writeFailure_ = text;
            // An import says so in its own report; a visit fails again with the next
            // one, and once a run is enough.
            const bool said = change == Change::Import ||
                              (change == Change::Visit && std::exchange(historyFailureSaid_, true));
            if (!said)
                Q_EMIT writeFailed(text);
        }
        if (then)
            then(status);
    });
}

void HistoryAndFavorites::record(const QString& keyword, const QString& address, bool keepHistory)
{
    if (!keepHistory || keyword.isEmpty())
        return;
    const HistoryRecord visit{keyword, address, clock_()};
    recordVisit(history_, visit);
    // What the history shows for this run stays: the file just lacks it.
    if (writer_)
        afterWrite(
            writer_->write([visit](HistoryFile& f) { return f.recordVisit(visit, kHistoryLimit); }),
            Change::Visit, {});
    Q_EMIT historyChanged();
}

void HistoryAndFavorites::clearHistory()
{
    const HistoryList before = std::exchange(history_, {});
    if (writer_) {
        afterWrite(writer_->write([](HistoryFile& f) { return f.clearHistory(); }),
                   Change::ClearHistory, [this, before] {
                       // The file holds them still; visits since come on top.
                       HistoryList kept = before;
                       for (auto it = history_.crbegin(); it != history_.crend(); ++it)
                           recordVisit(kept, *it);
                       history_ = std::move(kept);
                       Q_EMIT historyChanged();
                   });
    }
    Q_EMIT historyChanged();
}

bool HistoryAndFavorites::isFavorite(const QString& keyword) const
{
    return favoriteIndex(favorites_, keyword) >= 0;
}

bool HistoryAndFavorites::toggleFavorite(const QString& keyword, const QString& address)
{
    if (keyword.isEmpty())
        return false;
    const qsizetype at = favoriteIndex(favorites_, keyword);
    if (at >= 0) {
        removeFavorite(keyword);
        return false;
    }
    const Favorite favorite{keyword, address, clock_()};
    lexivane::toggleFavorite(favorites_, favorite);
    if (writer_) {
        afterWrite(
            writer_->write([favorite](HistoryFile& f) { return f.addFavorites({favorite}); }),
            Change::AddFavorite, [this, keyword] {
                // The file lacks it: so does the list.
                if (const qsizetype now = favoriteIndex(favorites_, keyword); now >= 0) {
                    favorites_.removeAt(now);
                    Q_EMIT favoritesChanged();
                }
            });
    }
    Q_EMIT favoritesChanged();
    return true;
}

void HistoryAndFavorites::removeFavorite(const QString& keyword)
{
    const qsizetype at = favoriteIndex(favorites_, keyword);
    if (at < 0)
        return;
    const Favorite removed = favorites_.takeAt(at);
    if (writer_) {
        afterWrite(writer_->write([keyword](HistoryFile& f) { return f.removeFavorite(keyword); }),
                   Change::RemoveFavorite, [this, removed] {
                       // The file holds it still: so does the list.
                       if (favoriteIndex(favorites_, removed.keyword) < 0) {
                           lexivane::toggleFavorite(favorites_, removed);
                           Q_EMIT favoritesChanged();
                       }
                   });
    }
    Q_EMIT favoritesChanged();
}

FavoritesImport
HistoryAndFavorites::importFavorites(const FavoritesList& read,
                                     const std::function<bool(const QString&)>& inDictionary,
                                     std::function<void(const FavoritesImport&)> whenKept)
{
    QSet<QString> before;
    for (const Favorite& f : std::as_const(favorites_))
        before.insert(f.keyword);
    const FavoritesImport result = addImportedFavorites(favorites_, read, clock_(), inDictionary);
    if (result.added == 0 || !writer_) {
        if (result.added > 0)
            Q_EMIT favoritesChanged();
        if (whenKept)
            whenKept(result);
        return result;
    }
    FavoritesList added;
    for (const Favorite& f : std::as_const(favorites_))
        if (!before.contains(f.keyword))
            added.append(f);
    afterWrite(
        writer_->write([added](HistoryFile& f) { return f.addFavorites(added); }), Change::Import,
        [this, added] {
            for (const Favorite& f : added)
                if (const qsizetype at = favoriteIndex(favorites_, f.keyword); at >= 0)
                    favorites_.removeAt(at);
            Q_EMIT favoritesChanged();
        },
        [result, whenKept = std::move(whenKept)](const Status& status) {
            if (!whenKept)
                return;
            FavoritesImport kept = result;
            if (!status) {
                kept.notStored = kept.added;
                kept.notStoredReason = status.error();
            }
            whenKept(kept);
        });
    Q_EMIT favoritesChanged();
    return result;
}

} // namespace lexivane
