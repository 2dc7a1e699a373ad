#include "HistoryAndFavorites.h"

#include "HistoryRules.h"
#include "HistoryWriter.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <algorithm>
#include <optional>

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

void HistoryAndFavorites::record(const QString& keyword, const QString& address, bool keepHistory)
{
    if (!keepHistory || keyword.isEmpty())
        return;
    const HistoryRecord visit{keyword, address, clock_()};
    recordVisit(history_, visit);
    if (writer_)
        writer_->write([visit](HistoryFile& f) { return f.recordVisit(visit, kHistoryLimit); });
    Q_EMIT historyChanged();
}

void HistoryAndFavorites::clearHistory()
{
    history_.clear();
    if (writer_)
        writer_->write([](HistoryFile& f) { return f.clearHistory(); });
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
    const Favorite favorite{keyword, address, clock_()};
    const bool added = lexivane::toggleFavorite(favorites_, favorite);
    if (writer_) {
        writer_->write([added, favorite](HistoryFile& f) {
            return added ? f.addFavorites({favorite}) : f.removeFavorite(favorite.keyword);
        });
    }
    Q_EMIT favoritesChanged();
    return added;
}

void HistoryAndFavorites::removeFavorite(const QString& keyword)
{
    const qsizetype at = favoriteIndex(favorites_, keyword);
    if (at < 0)
        return;
    favorites_.removeAt(at);
    if (writer_)
        writer_->write([keyword](HistoryFile& f) { return f.removeFavorite(keyword); });
    Q_EMIT favoritesChanged();
}

FavoritesImport
HistoryAndFavorites::importFavorites(const FavoritesList& read,
                                     const std::function<bool(const QString&)>& inDictionary)
{
    QSet<QString> before;
    for (const Favorite& f : std::as_const(favorites_))
        before.insert(f.keyword);
    const FavoritesImport result = addImportedFavorites(favorites_, read, clock_(), inDictionary);
    if (result.added == 0)
        return result;
    if (writer_) {
        FavoritesList added;
        for (const Favorite& f : std::as_const(favorites_))
            if (!before.contains(f.keyword))
                added.append(f);
        writer_->write([added](HistoryFile& f) { return f.addFavorites(added); });
    }
    Q_EMIT favoritesChanged();
    return result;
}

} // namespace lexivane
