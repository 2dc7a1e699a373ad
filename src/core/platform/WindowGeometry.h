#pragma once

#include <QList>
#include <QRect>
#include <optional>

namespace lexivane {

// The main window as it was when the program last ended: its normal geometry
// (without the frame; what it returns to from maximized) and whether it was
// maximized.
struct WindowGeometry
{
    QRect normal;
    bool maximized = false;

    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// Where a window saved at `saved` (its normal geometry, without the frame) opens
// on the screens there are now, given as their available areas. A window with
// enough of its top edge on some screen to be grabbed stays where it was; else it
// goes to the middle of the primary screen. Either way it is made no larger than
// the screen it lands on. With no screens, saved as it is.
QRect placeOnScreens(const QRect& saved, const QList<QRect>& screens, qsizetype primary);

} // namespace lexivane
