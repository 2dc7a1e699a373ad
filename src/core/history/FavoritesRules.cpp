#include "FavoritesRules.h"

#include <QSet>
#include <algorithm>

namespace lexivane {

namespace {

// The letters without their case and accents, so that "\u00C9ther" sorts beside
// "ether" rather than after "zodiac".
QString plainLetters(const QString& text)
{
    QString plain = text.normalized(QString::NormalizationForm_D);
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return plain.toCaseFolded();
}

} // namespace

bool favoriteComesBefore(const Favorite& a, const Favorite& b)
{
    if (const int plain = plainLetters(a.keyword).compare(plainLetters(b.keyword)); plain != 0)
        return plain < 0;
    if (const int folded = a.keyword.compare(b.keyword, Qt::CaseInsensitive); folded != 0)
        return folded < 0;
    return a.keyword < b.keyword;
}

qsizetype favoriteIndex(const FavoritesList& favorites, const QString& keyword)
{
    const auto at = std::lower_bound(favorites.begin(), favorites.end(), Favorite{keyword, {}, {}},
                                     favoriteComesBefore);
    if (at == favorites.end() || at->keyword != keyword)
        return -1;
    return at - favorites.begin();
}

bool toggleFavorite(FavoritesList& favorites, const Favorite& favorite)
{
    if (const qsizetype at = favoriteIndex(favorites, favorite.keyword); at >= 0) {
        favorites.removeAt(at);
        return false;
    }
    const auto place =
        std::lower_bound(favorites.begin(), favorites.end(), favorite, favoriteComesBefore);
    favorites.insert(place, favorite);
    return true;
}

QString favoriteToggleCaption(bool isFavorite)
{
    return isFavorite ? QStringLiteral("&Remove from Favorites")
                      : QStringLiteral("&Add to Favorites");
}

QString favoriteToggledText(const QString& keyword, bool added)
{
    return u'\u201C' + keyword + u'\u201D' +
           (added ? QStringLiteral(" added to Favorites")
                  : QStringLiteral(" removed from Favorites"));
}

FavoritesImport addImportedFavorites(FavoritesList& favorites, const FavoritesList& read,
                                     const QDateTime& now,
                                     const std::function<bool(const QString&)>& inDictionary)
{
    FavoritesImport result;
    QSet<QString> kept;
    for (const Favorite& f : std::as_const(favorites))
        kept.insert(f.keyword);
    for (const Favorite& f : read) {
        if (kept.contains(f.keyword)) {
            ++result.duplicates;
            continue;
        }
        kept.insert(f.keyword);
        favorites.append({f.keyword, f.address, now});
        ++result.added;
        if (!inDictionary(f.keyword))
            result.unknownKeywords.append(f.keyword);
    }
    std::stable_sort(favorites.begin(), favorites.end(), favoriteComesBefore);
    return result;
}

} // namespace lexivane
