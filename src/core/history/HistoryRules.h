#pragma once

#include "HistoryRecords.h"

#include <QDate>
#include <QLocale>

namespace lexivane {

// The most records the history keeps; the oldest go first.
inline constexpr qsizetype kHistoryLimit = 1000;
// How many of the newest the History menu lists.
inline constexpr qsizetype kRecentInMenu = 15;

// Puts the visit at the top. The same keyword (exactly as listed: two keys that
// differ in letter case are two keywords) read before leaves its old place, and
// what lies beyond the limit goes.
void recordVisit(HistoryList& history, HistoryRecord visit, qsizetype limit = kHistoryLimit);

// The newest records, at most count of them.
HistoryList mostRecent(const HistoryList& history, qsizetype count = kRecentInMenu);

// One day of the history, headed "Today", "Yesterday" or the date.
struct HistoryDay
{
    QString heading;
    HistoryList records;
};

// The history by the local day of each record, the latest day first; within a
// day the records keep their order. A record whose day is after today (the clock
// was set back since) is headed by its date.
QList<HistoryDay> historyByDay(const HistoryList& history, QDate today, const QLocale& locale);

} // namespace lexivane
