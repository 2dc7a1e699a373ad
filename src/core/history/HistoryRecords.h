#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace lexivane {

// One entry the user read: the keyword as the list showed it, the address its
// record held then, and when.
struct HistoryRecord
{
    QString keyword;
    QString address;
    QDateTime time;

    friend bool operator==(const HistoryRecord&, const HistoryRecord&) = default;
};

// A keyword the user keeps, with the address its record held and when it was kept.
struct Favorite
{
    QString keyword;
    QString address;
    QDateTime added;

    friend bool operator==(const Favorite&, const Favorite&) = default;
};

// Newest first.
using HistoryList = QList<HistoryRecord>;
// In alphabetical order, letter case ignored (see FavoritesRules.h).
using FavoritesList = QList<Favorite>;

} // namespace lexivane
