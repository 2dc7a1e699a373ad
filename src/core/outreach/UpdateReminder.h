#pragma once

#include "core/platform/WebEndpoints.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace lexivane {

class Desktop;
class Settings;

// The transformed setting that holds the date of the last reminder.
inline constexpr char16_t kReminderDateKey[] = u"Duration";
// More days than this between the last reminder and today, either way, and the
// reminder asks again.
inline constexpr int kReminderQuietDays = 14;

inline const QString kReminderQuestion = QStringLiteral(
    "There maybe an update to this software available\rDo you want to check for an update?");

enum class ReminderStep
{
    StoreToday, // nothing stored yet: remember today without asking
    LeaveAlone, // asked recently, or the stored text is no date
    Ask,        // ask, then remember today
};

// The date as the reminder stores it: the locale's short date format.
QString reminderDateText(QDate date, const QLocale& locale);
// The stored text read back with the same format. A two-digit year is a year of
// today's century. Nothing when the text is no date in that format.
std::optional<QDate> readReminderDate(const QString& text, QDate today, const QLocale& locale);

ReminderStep reminderStep(const QString& storedText, QDate today, const QLocale& locale);

// Once per start, before any window shows: may ask whether to look for a newer
// version and open the download page on Yes.
void showUpdateReminder(Desktop& desktop, Settings& settings, const WebEndpoints& endpoints,
                        const QLocale& locale = QLocale());

} // namespace lexivane
