#pragma once

#include "Preferences.h"
#include "WindowGeometry.h"

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <span>

namespace lexivane {

// The values the program keeps across runs, and the only code that opens the
// file they live in, <config folder>/<application name>.ini:
// - [View]: the View menu's choices and the panes' zoom, as plain words a user
//   can read and edit;
// - [Window]: the main window's geometry when the program last ended, as plain
//   numbers;
// - [Popup]: the look-up popup's size as the user last left it;
// - [Files]: the folder the favorites were last exported to or imported from;
// - [Settings]: values whose keys and texts pass through the setting transform
//   (the update reminder's date).
// The program owns one instance and hands it to those that use it; a change is
// written at once, so it outlives a crash as well as a restart, and announced by
// changed(). Without an application name no file is read or written, and the
// values last as long as the object.
class Settings final : public QObject
{
    Q_OBJECT
public:
    enum class Value
    {
        FilterAsYouType,
        ShowEntryOnSelection,
        PagesFillWindow,
        ZoomFactor,
        KeepHistory,
        EnterShowsEntry,
        ReadSavedCopiesFirst,
        MatchWithoutAccents,
        ReaderView,
        WindowGeometry,
        PopupSize,
        FavoritesFolder,
        // One of the values in the transformed section.
        Shifted,
    };
    Q_ENUM(Value)

    // A preference that is a choice, on or off: its row reads it from [View],
    // writes it back, announces its change and, when it has one, makes its item in
    // the View menu, the items in the order of the rows. Its default is the
    // member's own in Preferences.
    struct Choice
    {
        Value which;
        // Its key in [View].
        QStringView key;
        bool Preferences::*member;
        // The View menu item that shows and sets it: the action's object name and
        // caption; none when the name is empty.
        QStringView actionName;
        QStringView caption;
    };
    static std::span<const Choice> choices();

    // Reads the file once; a value that is missing or that does not read as its
    // type keeps its default.
    explicit Settings(const QString& applicationName = {}, QObject* parent = nullptr);
    ~Settings() override;

    const Preferences& preferences() const { return preferences_; }
    bool filterAsYouType() const { return preferences_.filterAsYouType; }
    bool showEntryOnSelection() const { return preferences_.showEntryOnSelection; }
    bool pagesFillWindow() const { return preferences_.pagesFillWindow; }
    double zoomFactor() const { return preferences_.zoomFactor; }
    bool keepHistory() const { return preferences_.keepHistory; }
    bool enterShowsEntry() const { return preferences_.enterShowsEntry; }
    bool readSavedCopiesFirst() const { return preferences_.readSavedCopiesFirst; }
    bool matchWithoutAccents() const { return preferences_.matchWithoutAccents; }
    bool readerView() const { return preferences_.readerView; }

    void setZoomFactor(double factor);
    // The choices by name (a row of choices()); a value that is no choice reads
    // as off and is not set.
    bool choice(Value which) const;
    void setChoice(Value which, bool on);

    // Nothing when none is kept, or when what is there does not read as a size of
    // at least one pixel and a place.
    const std::optional<WindowGeometry>& windowGeometry() const { return windowGeometry_; }
    void setWindowGeometry(const WindowGeometry& geometry);

    // The look-up popup's size in logical pixels; nothing when none is kept or
    // what is there is no size of at least one pixel.
    const std::optional<QSize>& popupSize() const { return popupSize_; }
    void setPopupSize(const QSize& size);
    // Empty until favorites were exported or imported.
    const QString& favoritesFolder() const { return favoritesFolder_; }
    void setFavoritesFolder(const QString& folder);

    // The plain value of a plain key name in the transformed section; empty when
    // it was never written or cannot be read. Characters the transform cannot keep
    // are left out of what is written.
    QString shiftedValue(const QString& key) const;
    void setShiftedValue(const QString& key, const QString& value);

    // Where the values are kept; empty without an application name.
    QString filePath() const;

Q_SIGNALS:
    // Once for every value that really changed; writing the value it already has
    // is no change.
    void changed(lexivane::Settings::Value which);

private:
    void writePreferences();
    void writeWindowGeometry();
    void writePopupSize();
    // What the transformed section holds under a stored key, as the file gives it.
    QVariant storedShifted(const QString& stored) const;

    // The settings file, open while the object lives; null without an
    // application name.
    struct File;
    std::unique_ptr<File> file_;
    Preferences preferences_;
    std::optional<WindowGeometry> windowGeometry_;
    std::optional<QSize> popupSize_;
    QString favoritesFolder_;
    // The transformed section without a file: stored key to stored text.
    QHash<QString, QString> unsavedShifted_;
};

} // namespace lexivane
