#pragma once

#include "HistoryRecords.h"

#include <functional>

namespace lexivane {

// Alphabetical, letter case and accents ignored; keywords that differ only in case stand in a
// fixed order among themselves, so the list never reorders on its own.
bool favoriteComesBefore(const Favorite& a, const Favorite& b);

// Where the keyword (exactly as listed) stands in the list; -1 when it is no favorite.
qsizetype favoriteIndex(const FavoritesList& favorites, const QString& keyword);

// Adds the keyword in its place, or removes it when it is a favorite already.
// True when it was added.
bool toggleFavorite(FavoritesList& favorites, const Favorite& favorite);

// The Favorites menu's toggling item, saying what choosing it will do.
QString favoriteToggleCaption(bool isFavorite);
// The status line's word after the toggle: "“Orvane” added to Favorites".
QString favoriteToggledText(const QString& keyword, bool added);

// Favorites read from a file, to be added to the list.
struct FavoritesImport
{
    // Added to the list, in the file's order.
    int added = 0;
    // Already favorites, or listed twice in the file.
    int duplicates = 0;
    // Added, but this dictionary has no such keyword.
    QStringList unknownKeywords;
    // Of those added, the ones the file did not take (and the list no longer
    // holds), and why.
    int notStored = 0;
    QString notStoredReason{};
};

// Adds the read favorites that are not favorites yet, each stamped with now.
FavoritesImport addImportedFavorites(FavoritesList& favorites, const FavoritesList& read,
                                     const QDateTime& now,
                                     const std::function<bool(const QString&)>& inDictionary);

} // namespace lexivane
