/*
 * Keeps the reading history as a newest-first list and holds no state of its own. recordVisit
 * moves a keyword to the top and trims the list to the limit, mostRecent takes its head for the
 * menu, and historyByDay groups the records by local calendar day under headings.
 */
#include "HistoryRules.h"

#include <algorithm>
#include <map>

namespace lexivane {

void recordVisit(HistoryList& history, HistoryRecord visit, qsizetype limit)
{
    // Removing the keyword before prepending keeps at most one record per keyword.
    history.removeIf([&](const HistoryRecord& r) { return r.keyword == visit.keyword; });
    history.prepend(std::move(visit));
    // A negative limit empties the list: -1 resizes to 0.
    if (history.size() > limit)
        history.resize(std::max<qsizetype>(limit, 0));
}

HistoryList mostRecent(const HistoryList& history, qsizetype count)
{
    return history.first(std::min(count, history.size()));
}

QList<HistoryDay> historyByDay(const HistoryList& history, QDate today, const QLocale& locale)
{
    // std::greater puts the latest day first; appending in list order keeps each day newest first.
    std::map<QDate, HistoryList, std::greater<>> days;
    for (const HistoryRecord& record : history)
        days[record.time.toLocalTime().date()].append(record);

    QList<HistoryDay> grouped;
    for (auto& [date, records] : days) {
        QString heading;
        // A date after today matches neither test and is headed by its date.
        if (date == today)
            heading = QStringLiteral("Today");
        else if (date == today.addDays(-1))
            heading = QStringLiteral("Yesterday");
        else
            heading = locale.toString(date, QLocale::LongFormat);
        grouped.append({heading, std::move(records)});
    }
    return grouped;
}

} // namespace lexivane
