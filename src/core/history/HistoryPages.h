#pragma once

#include "HistoryRecords.h"
#include "HistoryRules.h"
#include "core/pages/LocalPages.h"

#include <functional>

namespace lexivane {

// The commands of these pages' links, which the history command registers: ask,
// then remove every keyword from the history; remove the keyword from the favorites.
inline constexpr QStringView kClearHistoryCommand = u"clear-history";
inline constexpr QStringView kRemoveFavoriteCommand = u"remove-favorite";

// "Show All History": every recorded keyword by day, each a link that shows its
// entry, with the time it was read, and "Clear History". With keepHistory off the
// page says that nothing new is recorded.
QString historyPageHtml(const QList<HistoryDay>& days, bool keepHistory, const QLocale& locale,
                        const PageColours& colours);

// "Show All Favorites": each favorite as a link that shows its entry, its address,
// a mark when this dictionary lacks the keyword, and a link that removes it.
QString favoritesPageHtml(const FavoritesList& favorites,
                          const std::function<bool(const QString&)>& inDictionary,
                          const PageColours& colours);

} // namespace lexivane
