#include "Settings.h"

#include "SettingText.h"
#include "ZoomSteps.h"
#include "core/store/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

namespace lexivane {

namespace {

Q_LOGGING_CATEGORY(lcSettings, "lexivane.settings", QtWarningMsg)

const QString kViewSection = QStringLiteral("View");
const QString kFilterAsYouType = QStringLiteral("FilterAsYouType");
const QString kShowEntryOnSelection = QStringLiteral("ShowEntryOnSelection");
const QString kPagesFillWindow = QStringLiteral("PagesFillWindow");
const QString kZoomFactor = QStringLiteral("ZoomFactor");
const QString kKeepHistory = QStringLiteral("KeepHistory");
const QString kEnterShowsEntry = QStringLiteral("EnterShowsEntry");
const QString kReadSavedCopiesFirst = QStringLiteral("ReadSavedCopiesFirst");
const QString kMatchWithoutAccents = QStringLiteral("MatchWithoutAccents");
const QString kReaderView = QStringLiteral("ReaderView");

const QString kWindowSection = QStringLiteral("Window");
const QString kFilesSection = QStringLiteral("Files");
const QString kFavoritesFolder = QStringLiteral("FavoritesFolder");
const QString kX = QStringLiteral("X");
const QString kY = QStringLiteral("Y");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kMaximized = QStringLiteral("Maximized");

const QString kPopupSection = QStringLiteral("Popup");

const QString kShiftedSection = QStringLiteral("Settings");

// Every transformed key lives in the one section.
QString shiftedKey(const QString& key)
{
    return kShiftedSection + u'/' + encodeSettingText(key);
}

// Only "true" and "false" count: QVariant would read any other text as true.
bool readFlag(const QSettings& file, const QString& key, bool fallback)
{
    const QString text = file.value(key).toString().trimmed().toLower();
    if (text == u"true")
        return true;
    if (text == u"false")
        return false;
    return fallback;
}

std::optional<int> readNumber(const QSettings& file, const QString& key)
{
    bool isNumber = false;
    const int value = file.value(key).toString().trimmed().toInt(&isNumber);
    return isNumber ? std::optional<int>(value) : std::nullopt;
}

Preferences readPreferences(QSettings& file)
{
    file.beginGroup(kViewSection);
    Preferences read;
    read.filterAsYouType = readFlag(file, kFilterAsYouType, read.filterAsYouType);
    read.showEntryOnSelection = readFlag(file, kShowEntryOnSelection, read.showEntryOnSelection);
    read.pagesFillWindow = readFlag(file, kPagesFillWindow, read.pagesFillWindow);
    read.enterShowsEntry = readFlag(file, kEnterShowsEntry, read.enterShowsEntry);
    read.readSavedCopiesFirst = readFlag(file, kReadSavedCopiesFirst, read.readSavedCopiesFirst);
    read.matchWithoutAccents = readFlag(file, kMatchWithoutAccents, read.matchWithoutAccents);
    read.readerView = readFlag(file, kReaderView, read.readerView);
    bool isNumber = false;
    const double zoom = file.value(kZoomFactor).toString().toDouble(&isNumber);
    if (isNumber)
        read.zoomFactor = boundedZoom(zoom);
    read.keepHistory = readFlag(file, kKeepHistory, read.keepHistory);
    file.endGroup();
    return read;
}

std::optional<WindowGeometry> readWindowGeometry(QSettings& file)
{
    file.beginGroup(kWindowSection);
    const auto x = readNumber(file, kX);
    const auto y = readNumber(file, kY);
    const auto width = readNumber(file, kWidth);
    const auto height = readNumber(file, kHeight);
    const bool maximized = file.value(kMaximized).toString().trimmed().toLower() == u"true";
    file.endGroup();
    if (!x || !y || !width || !height || *width < 1 || *height < 1)
        return std::nullopt;
    return WindowGeometry{QRect(*x, *y, *width, *height), maximized};
}

std::optional<QSize> readPopupSize(QSettings& file)
{
    file.beginGroup(kPopupSection);
    const auto width = readNumber(file, kWidth);
    const auto height = readNumber(file, kHeight);
    file.endGroup();
    if (!width || !height || *width < 1 || *height < 1)
        return std::nullopt;
    return QSize(*width, *height);
}

} // namespace

struct Settings::File : QSettings
{
    using QSettings::QSettings;

    // Every write goes through here. The file says what the user searched and
    // where, so it is the user's alone whatever the umask: made 0600 before the
    // first write, and the atomic rewrite keeps an existing file's mode.
    void sync()
    {
        const QString path = fileName();
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (const lexivane::Status made = makePrivateFile(path); !made)
            qCWarning(lcSettings).noquote()
                << "The settings file" << path << "could not be made private:" << made.error();
        QSettings::sync();
    }
};

Settings::Settings(const QString& applicationName, QObject* parent) : QObject(parent)
{
    if (applicationName.isEmpty())
        return;
    file_ = std::make_unique<File>(QSettings::IniFormat, QSettings::UserScope, applicationName);
    preferences_ = readPreferences(*file_);
    windowGeometry_ = readWindowGeometry(*file_);
    popupSize_ = readPopupSize(*file_);
    file_->beginGroup(kFilesSection);
    favoritesFolder_ = file_->value(kFavoritesFolder).toString();
    file_->endGroup();
}

Settings::~Settings() = default;

void Settings::setFlag(bool Preferences::*flag, Value which, bool on)
{
    if (preferences_.*flag == on)
        return;
    preferences_.*flag = on;
    writePreferences();
    Q_EMIT changed(which);
}

bool Preferences::*Settings::choiceFlag(Value which)
{
    switch (which) {
    case Value::FilterAsYouType:
        return &Preferences::filterAsYouType;
    case Value::ShowEntryOnSelection:
        return &Preferences::showEntryOnSelection;
    case Value::PagesFillWindow:
        return &Preferences::pagesFillWindow;
    case Value::KeepHistory:
        return &Preferences::keepHistory;
    case Value::EnterShowsEntry:
        return &Preferences::enterShowsEntry;
    case Value::ReadSavedCopiesFirst:
        return &Preferences::readSavedCopiesFirst;
    case Value::MatchWithoutAccents:
        return &Preferences::matchWithoutAccents;
    case Value::ReaderView:
        return &Preferences::readerView;
    case Value::ZoomFactor:
    case Value::WindowGeometry:
    case Value::PopupSize:
    case Value::FavoritesFolder:
    case Value::Shifted:
        break;
    }
    return nullptr;
}

bool Settings::choice(Value which) const
{
    const auto flag = choiceFlag(which);
    return flag && preferences_.*flag;
}

void Settings::setChoice(Value which, bool on)
{
    if (const auto flag = choiceFlag(which))
        setFlag(flag, which, on);
}

void Settings::setFilterAsYouType(bool on)
{
    setFlag(&Preferences::filterAsYouType, Value::FilterAsYouType, on);
}

void Settings::setShowEntryOnSelection(bool on)
{
    setFlag(&Preferences::showEntryOnSelection, Value::ShowEntryOnSelection, on);
}

void Settings::setPagesFillWindow(bool on)
{
    setFlag(&Preferences::pagesFillWindow, Value::PagesFillWindow, on);
}

void Settings::setKeepHistory(bool on)
{
    setFlag(&Preferences::keepHistory, Value::KeepHistory, on);
}

void Settings::setEnterShowsEntry(bool on)
{
    setFlag(&Preferences::enterShowsEntry, Value::EnterShowsEntry, on);
}

void Settings::setReadSavedCopiesFirst(bool on)
{
    setFlag(&Preferences::readSavedCopiesFirst, Value::ReadSavedCopiesFirst, on);
}

void Settings::setMatchWithoutAccents(bool on)
{
    setFlag(&Preferences::matchWithoutAccents, Value::MatchWithoutAccents, on);
}

void Settings::setReaderView(bool on)
{
    setFlag(&Preferences::readerView, Value::ReaderView, on);
}

void Settings::setZoomFactor(double factor)
{
    if (preferences_.zoomFactor == factor)
        return;
    preferences_.zoomFactor = factor;
    writePreferences();
    Q_EMIT changed(Value::ZoomFactor);
}

void Settings::writePreferences()
{
    if (!file_)
        return;
    // Every preference, whichever changed: the section always reads whole.
    file_->beginGroup(kViewSection);
    file_->setValue(kFilterAsYouType, preferences_.filterAsYouType);
    file_->setValue(kShowEntryOnSelection, preferences_.showEntryOnSelection);
    file_->setValue(kPagesFillWindow, preferences_.pagesFillWindow);
    file_->setValue(kEnterShowsEntry, preferences_.enterShowsEntry);
    file_->setValue(kReadSavedCopiesFirst, preferences_.readSavedCopiesFirst);
    file_->setValue(kMatchWithoutAccents, preferences_.matchWithoutAccents);
    file_->setValue(kReaderView, preferences_.readerView);
    // As short text, so the file shows 1.25 rather than a long binary fraction.
    file_->setValue(kZoomFactor, QString::number(preferences_.zoomFactor, 'g', 4));
    file_->setValue(kKeepHistory, preferences_.keepHistory);
    file_->endGroup();
    file_->sync();
}

void Settings::setWindowGeometry(const WindowGeometry& geometry)
{
    if (windowGeometry_ == geometry)
        return;
    windowGeometry_ = geometry;
    writeWindowGeometry();
    Q_EMIT changed(Value::WindowGeometry);
}

void Settings::writeWindowGeometry()
{
    if (!file_ || !windowGeometry_)
        return;
    file_->beginGroup(kWindowSection);
    file_->setValue(kX, windowGeometry_->normal.x());
    file_->setValue(kY, windowGeometry_->normal.y());
    file_->setValue(kWidth, windowGeometry_->normal.width());
    file_->setValue(kHeight, windowGeometry_->normal.height());
    file_->setValue(kMaximized, windowGeometry_->maximized);
    file_->endGroup();
    file_->sync();
}

void Settings::setPopupSize(const QSize& size)
{
    if (!size.isValid() || size.isEmpty() || popupSize_ == size)
        return;
    popupSize_ = size;
    writePopupSize();
    Q_EMIT changed(Value::PopupSize);
}

void Settings::writePopupSize()
{
    if (!file_ || !popupSize_)
        return;
    file_->beginGroup(kPopupSection);
    file_->setValue(kWidth, popupSize_->width());
    file_->setValue(kHeight, popupSize_->height());
    file_->endGroup();
    file_->sync();
}

void Settings::setFavoritesFolder(const QString& folder)
{
    if (favoritesFolder_ == folder)
        return;
    favoritesFolder_ = folder;
    if (file_) {
        file_->beginGroup(kFilesSection);
        file_->setValue(kFavoritesFolder, folder);
        file_->endGroup();
        file_->sync();
    }
    Q_EMIT changed(Value::FavoritesFolder);
}

QVariant Settings::storedShifted(const QString& stored) const
{
    if (file_)
        return file_->value(stored);
    const auto found = unsavedShifted_.constFind(stored);
    return found != unsavedShifted_.cend() ? QVariant(*found) : QVariant();
}

QString Settings::shiftedValue(const QString& key) const
{
    const QVariant value = storedShifted(shiftedKey(key));
    // A value of another type (a hand-edited file) reads as empty, like a missing one.
    if (value.typeId() != QMetaType::QString)
        return {};
    return decodeSettingText(value.toString());
}

void Settings::setShiftedValue(const QString& key, const QString& value)
{
    const QString stored = shiftedKey(key);
    const QString text = encodeSettingText(value);
    const QVariant before = storedShifted(stored);
    if (before.typeId() == QMetaType::QString && before.toString() == text)
        return;
    if (file_) {
        file_->setValue(stored, text);
        file_->sync();
    } else {
        unsavedShifted_.insert(stored, text);
    }
    Q_EMIT changed(Value::Shifted);
}

QString Settings::filePath() const
{
    return file_ ? file_->fileName() : QString();
}

} // namespace lexivane
