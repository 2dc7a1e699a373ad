/*
 * Keeps the program's settings in one INI file in the user's scope, read once when constructed and
 * rewritten on every change. The View flags come from the kChoices table, whose pointers to
 * Preferences members let readPreferences, writePreferences, choice and setChoice treat every flag
 * alike. Each setter compares with the value held, stores it, writes its section through
 * File::sync and then emits changed with the Value that moved. Values kept under shifted keys pass
 * through encodeSettingText and decodeSettingText; without an application name no file exists and
 * they live only in memory.
 */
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
const QString kZoomFactor = QStringLiteral("ZoomFactor");

const QString kWindowSection = QStringLiteral("Window");
const QString kFilesSection = QStringLiteral("Files");
const QString kFavoritesFolder = QStringLiteral("FavoritesFolder");
const QString kX = QStringLiteral("X");
const QString kY = QStringLiteral("Y");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kMaximized = QStringLiteral("Maximized");

const QString kPopupSection = QStringLiteral("Popup");

// Section for values set through setShiftedValue; their keys and texts are both encoded, the
// section name is not.
const QString kShiftedSection = QStringLiteral("Settings");

// Every transformed key lives in the one section.
QString shiftedKey(const QString& key)
{
    return kShiftedSection + u'/' + encodeSettingText(key);
}

// Only "true" and "false" count: QVariant would read any other text as true.
bool readFlag(const QSettings& file, const QString& key, bool fallback)
{
    // Trimmed and lowercased first, so " TRUE " reads true; an empty or missing value, or "yes",
    // keeps the fallback.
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
    // toInt needs the whole trimmed text to be a number: "800px" or a missing key gives nullopt,
    // not 0.
    const int value = file.value(key).toString().trimmed().toInt(&isNumber);
    return isNumber ? std::optional<int>(value) : std::nullopt;
}

using Value = Settings::Value;

// Every choice kept across runs, in the order of their View menu items.
constexpr Settings::Choice kChoices[] = {
    {Value::FilterAsYouType, u"FilterAsYouType", &Preferences::filterAsYouType,
     u"filterAsYouTypeAction", u"Filter as You &Type"},
    {Value::ShowEntryOnSelection, u"ShowEntryOnSelection", &Preferences::showEntryOnSelection,
     u"showEntryOnSelectionAction", u"Show Entry on &Selection"},
    {Value::EnterShowsEntry, u"EnterShowsEntry", &Preferences::enterShowsEntry,
     u"enterShowsEntryAction", u"&Enter Shows the Entry"},
    {Value::PagesFillWindow, u"PagesFillWindow", &Preferences::pagesFillWindow,
     u"pagesFillWindowAction", u"&Pages Fill the Window"},
    {Value::KeepHistory, u"KeepHistory", &Preferences::keepHistory, u"keepHistoryAction",
     u"Keep &History"},
    {Value::ReadSavedCopiesFirst, u"ReadSavedCopiesFirst", &Preferences::readSavedCopiesFirst,
     u"readSavedCopiesFirstAction", u"Read Sa&ved Copies First"},
    // A is Actual Size's key in the View menu.
    {Value::MatchWithoutAccents, u"MatchWithoutAccents", &Preferences::matchWithoutAccents,
     u"matchWithoutAccentsAction", u"&Match Without Accents"},
    {Value::ReaderView, u"ReaderView", &Preferences::readerView, u"readerViewAction",
     u"&Reader View"},
};

// Linear search of the table; a Value with no row here, such as ZoomFactor or PopupSize, gives
// nullptr, which choice reads as off and setChoice as nothing to do.
const Settings::Choice* choiceRow(Value which)
{
    for (const Settings::Choice& row : kChoices)
        if (row.which == which)
            return &row;
    return nullptr;
}

Preferences readPreferences(QSettings& file)
{
    file.beginGroup(kViewSection);
    Preferences read;
    for (const Settings::Choice& row : kChoices)
        read.*row.member = readFlag(file, row.key.toString(), read.*row.member);
    bool isNumber = false;
    const double zoom = file.value(kZoomFactor).toString().toDouble(&isNumber);
    // Only a zoom that parses as a number is taken, and boundedZoom has the last word on it;
    // otherwise the 1.0 default stays.
    if (isNumber)
        read.zoomFactor = boundedZoom(zoom);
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
    // Unlike the flags, any text but "true" means not maximized, with no fallback to keep.
    const bool maximized = file.value(kMaximized).toString().trimmed().toLower() == u"true";
    file.endGroup();
    // A geometry needs all four numbers and a positive size, while X and Y may be zero or
    // negative; a Width of 0 drops the whole geometry.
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

// The members call file_->sync(), and file_ has this type, so this sync runs rather than
// QSettings' own; sync is not virtual, so a call through a plain QSettings pointer would skip it.
struct Settings::File : QSettings
{
    using QSettings::QSettings;

    // Every write goes through here. The file says what the user searched and
    // where, so it is the user's alone whatever the umask: made 0600 before the
    // first write, and the atomic rewrite keeps an existing file's mode.
    void sync()
    {
        const QString path = fileName();
        // The file's folder is made before makePrivateFile is asked about the path; a failure
        // there is only logged and QSettings still writes.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (const lexivane::Status made = makePrivateFile(path); !made)
            qCWarning(lcSettings).noquote()
                << "The settings file" << path << "could not be made private:" << made.error();
        QSettings::sync();
    }
};

Settings::Settings(const QString& applicationName, QObject* parent) : QObject(parent)
{
    // Without an application name file_ stays null: every value keeps its default, nothing is
    // written, and shifted values collect in unsavedShifted_ for the run.
    if (applicationName.isEmpty())
        return;
    file_ = std::make_unique<File>(QSettings::IniFormat, QSettings::UserScope, applicationName);
    preferences_ = readPreferences(*file_);
    windowGeometry_ = readWindowGeometry(*file_);
    popupSize_ = readPopupSize(*file_);
    file_->beginGroup(kFilesSection);
    // An absent key gives an empty folder.
    favoritesFolder_ = file_->value(kFavoritesFolder).toString();
    file_->endGroup();
}

Settings::~Settings() = default;

std::span<const Settings::Choice> Settings::choices()
{
    return kChoices;
}

bool Settings::choice(Value which) const
{
    const Choice* row = choiceRow(which);
    return row && preferences_.*row->member;
}

void Settings::setChoice(Value which, bool on)
{
    const Choice* row = choiceRow(which);
    // Setting a flag to what it already holds neither writes nor emits changed.
    if (!row || preferences_.*row->member == on)
        return;
    preferences_.*row->member = on;
    writePreferences();
    Q_EMIT changed(which);
}

void Settings::setZoomFactor(double factor)
{
    // Compared exactly: 1.25 set twice is skipped, while 1.2500001 after 1.25 is written.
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
    for (const Choice& row : kChoices)
        file_->setValue(row.key.toString(), preferences_.*row.member);
    // As short text, so the file shows 1.25 rather than a long binary fraction.
    file_->setValue(kZoomFactor, QString::number(preferences_.zoomFactor, 'g', 4));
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
    // Nothing to write until a geometry has been set or read; the Window section stays as it was
    // until then.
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
    // Refuses sizes readPopupSize would refuse anyway: QSize(0, 300) is empty and QSize() is
    // invalid, so neither is stored or announced.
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
    // The folder is held and announced even with no file to write it to.
    if (file_) {
        file_->beginGroup(kFilesSection);
        file_->setValue(kFavoritesFolder, folder);
        file_->endGroup();
        file_->sync();
    }
    Q_EMIT changed(Value::FavoritesFolder);
}

// Reads from the file when there is one, else from the in-memory map; a key found in neither gives
// an invalid QVariant.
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
    // Compares the encoded text with what is stored, so setting the same value again writes and
    // emits nothing; a stored value of another type always counts as different.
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
    // Empty when no file was made, which happens only when constructed without an application
    // name.
    return file_ ? file_->fileName() : QString();
}

} // namespace lexivane
