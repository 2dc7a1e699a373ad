#pragma once

#include "core/history/HistoryAndFavorites.h"

#include <QDateTime>
#include <QStringList>

namespace lexivane::testing {

inline const QDateTime kHistoryStart(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC);

// A clock that moves a minute on each reading, from kHistoryStart.
inline HistoryAndFavorites::Clock minuteClock()
{
    return [n = 0]() mutable {
        return kHistoryStart.addSecs(60 * n++);
    };
}

// The keywords of a list, in its order.
template <typename List> QStringList keywordsOf(const List& list)
{
    QStringList keywords;
    for (const auto& item : list)
        keywords.append(item.keyword);
    return keywords;
}

} // namespace lexivane::testing
