#include "Preferences.h"

#include "ZoomSteps.h"

#include <QSettings>

namespace lexivane {

namespace {

const QString kFilterAsYouType = QStringLiteral("FilterAsYouType");
const QString kShowEntryOnSelection = QStringLiteral("ShowEntryOnSelection");
const QString kPagesFillWindow = QStringLiteral("PagesFillWindow");
const QString kZoomFactor = QStringLiteral("ZoomFactor");
const QString kKeepHistory = QStringLiteral("KeepHistory");
const QString kEnterShowsEntry = QStringLiteral("EnterShowsEntry");
const QString kReadSavedCopiesFirst = QStringLiteral("ReadSavedCopiesFirst");

// The same file the program's other settings live in.
QSettings settingsFile(const QString& applicationName)
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, applicationName);
}

// Only "true" and "false" count: QVariant would read any other text as true.
bool readFlag(const QSettings& settings, const QString& key, bool fallback)
{
    const QString text = settings.value(key).toString().trimmed().toLower();
    if (text == u"true")
        return true;
    if (text == u"false")
        return false;
    return fallback;
}

} // namespace

Preferences loadPreferences(const QString& applicationName)
{
    QSettings settings = settingsFile(applicationName);
    settings.beginGroup(QStringView(kPreferencesSection).toString());
    Preferences preferences;
    preferences.filterAsYouType = readFlag(settings, kFilterAsYouType, preferences.filterAsYouType);
    preferences.showEntryOnSelection =
        readFlag(settings, kShowEntryOnSelection, preferences.showEntryOnSelection);
    preferences.pagesFillWindow = readFlag(settings, kPagesFillWindow, preferences.pagesFillWindow);
    preferences.enterShowsEntry = readFlag(settings, kEnterShowsEntry, preferences.enterShowsEntry);
    preferences.readSavedCopiesFirst =
        readFlag(settings, kReadSavedCopiesFirst, preferences.readSavedCopiesFirst);
    bool isNumber = false;
    const double zoom = settings.value(kZoomFactor).toString().toDouble(&isNumber);
    if (isNumber)
        preferences.zoomFactor = boundedZoom(zoom);
    preferences.keepHistory = readFlag(settings, kKeepHistory, preferences.keepHistory);
    return preferences;
}

void savePreferences(const QString& applicationName, const Preferences& preferences)
{
    QSettings settings = settingsFile(applicationName);
    settings.beginGroup(QStringView(kPreferencesSection).toString());
    settings.setValue(kFilterAsYouType, preferences.filterAsYouType);
    settings.setValue(kShowEntryOnSelection, preferences.showEntryOnSelection);
    settings.setValue(kPagesFillWindow, preferences.pagesFillWindow);
    settings.setValue(kEnterShowsEntry, preferences.enterShowsEntry);
    settings.setValue(kReadSavedCopiesFirst, preferences.readSavedCopiesFirst);
    // As short text, so the file shows 1.25 rather than a long binary fraction.
    settings.setValue(kZoomFactor, QString::number(preferences.zoomFactor, 'g', 4));
    settings.setValue(kKeepHistory, preferences.keepHistory);
    settings.endGroup();
    settings.sync();
}

} // namespace lexivane
