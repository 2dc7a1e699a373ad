#pragma once

#include "HistoryRecords.h"
#include "HistoryRules.h"
#include "core/pages/LocalPages.h"

#include <functional>

namespace lexivane {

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
