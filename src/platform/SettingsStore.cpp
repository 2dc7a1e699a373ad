#include "SettingsStore.h"

#include "SettingText.h"

#include <QSettings>

namespace lexivane {

namespace {

// Every key lives in the one section; the application name picks the file.
QString sectionKey(const QString& key)
{
    return QStringView(kSettingsSection) + u'/' + encodeSettingText(key);
}

} // namespace

SettingsStore::SettingsStore(QString applicationName) : applicationName_(std::move(applicationName))
{
}

QString SettingsStore::read(const QString& key) const
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, applicationName_);
    const QVariant stored = settings.value(sectionKey(key));
    // A value of another type (a hand-edited file) reads as empty, like a missing one.
    if (stored.typeId() != QMetaType::QString)
        return {};
    return decodeSettingText(stored.toString());
}

void SettingsStore::write(const QString& key, const QString& value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, applicationName_);
    settings.setValue(sectionKey(key), encodeSettingText(value));
    settings.sync();
}

QString SettingsStore::filePath() const
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, applicationName_).fileName();
}

} // namespace lexivane
