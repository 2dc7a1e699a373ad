#include "UpdateReminder.h"

#include "OpenWebPage.h"
#include "core/platform/Desktop.h"
#include "core/platform/Settings.h"

#include <cstdlib>

namespace lexivane {

namespace {

bool hasTwoDigitYear(const QString& format)
{
    return format.contains(u"yy") && !format.contains(u"yyyy");
}

// The locale's short date format without the characters the settings store cannot
// keep (it keeps Latin-1 only): Arabic dates, for one, carry right-to-left marks.
QString storableDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    format.removeIf([](QChar c) { return c.unicode() > 0xff; });
    return format;
}

} // namespace

QString reminderDateText(QDate date, const QLocale& locale)
{
    // The locale's order and separators, but ASCII digits: locales with digits of
    // their own (Arabic, Persian, ...) would lose them in the settings store.
    return QLocale::c().toString(date, storableDateFormat(locale));
}

std::optional<QDate> readReminderDate(const QString& text, QDate today, const QLocale& locale)
{
    QString format = storableDateFormat(locale);
    QDate read = QLocale::c().toDate(text, format);
    if (!read.isValid()) {
        // A date written in the locale's own digits, as earlier versions wrote it.
        format = locale.dateFormat(QLocale::ShortFormat);
        read = locale.toDate(text, format);
    }
    if (!read.isValid())
        return std::nullopt;
    if (!hasTwoDigitYear(format))
        return read;
    // The parser puts "yy" in the 1900s; a date written by this program belongs
    // to today's century.
    const int century = today.year() - today.year() % 100;
    const QDate inCentury(century + read.year() % 100, read.month(), read.day());
    if (!inCentury.isValid())
        return std::nullopt;
    return inCentury;
}

ReminderStep reminderStep(const QString& storedText, QDate today, const QLocale& locale)
{
    if (storedText.isEmpty())
        return ReminderStep::StoreToday;
    const std::optional<QDate> stored = readReminderDate(storedText, today, locale);
    if (!stored)
        return ReminderStep::LeaveAlone;
    return std::abs(today.daysTo(*stored)) > kReminderQuietDays ? ReminderStep::Ask
                                                                : ReminderStep::LeaveAlone;
}

void showUpdateReminder(Desktop& desktop, Settings& settings, const WebEndpoints& endpoints,
                        const QLocale& locale)
{
    const QString key = QString::fromUtf16(kReminderDateKey);
    const QDate today = desktop.today();
    switch (reminderStep(settings.shiftedValue(key), today, locale)) {
    case ReminderStep::LeaveAlone:
        return;
    case ReminderStep::StoreToday:
        settings.setShiftedValue(key, reminderDateText(today, locale));
        return;
    case ReminderStep::Ask: {
        const MessageAnswer answer =
            desktop.showMessage(kReminderQuestion, MessageIcon::Information, MessageButtons::YesNo);
        settings.setShiftedValue(key, reminderDateText(today, locale));
        if (answer == MessageAnswer::Yes)
            openWebPage(desktop, endpoints, WebPage::Download);
        return;
    }
    }
}

} // namespace lexivane
