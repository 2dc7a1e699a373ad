#include "HistoryAndFavorites.h"

#include "HistoryRules.h"
#include "HistoryWriter.h"

#include <QLoggingCategory>
#include <algorithm>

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

bool HistoryAndFavorites::useFile(const QString& path)
{
    auto file = HistoryFile::open(path);
    auto contents = file ? file->read() : Outcome<HistoryFile::Contents>::failure(file.error());
    if (!contents) {
        qCWarning(lcHistory).noquote()
            << "History and favorites could not be read from" << path
            << u"(" + contents.error() + u"); they are kept for this run only";
        return false;
    }
    writer_ = std::make_unique<HistoryWriter>(std::move(*file));
    history_ = std::move(contents->history);
    if (history_.size() > kHistoryLimit)
        history_.resize(kHistoryLimit);
    favorites_ = std::move(contents->favorites);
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
    const FavoritesList before = favorites_;
    const FavoritesImport result = addImportedFavorites(favorites_, read, clock_(), inDictionary);
    if (result.added == 0)
        return result;
    if (writer_) {
        FavoritesList added;
        for (const Favorite& f : std::as_const(favorites_))
            if (favoriteIndex(before, f.keyword) < 0)
                added.append(f);
        writer_->write([added](HistoryFile& f) { return f.addFavorites(added); });
    }
    Q_EMIT favoritesChanged();
    return result;
}

} // namespace lexivane
