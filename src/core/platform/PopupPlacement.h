#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace lexivane {

// How far from the pointer the popup's nearest edge (its frame's, with a window
// manager's title bar) stands: the pointer never lands on the popup, a click after
// it still goes to what lies beneath, and the line of text the pointer is on (up
// to twice this tall) stays in view.
inline constexpr int kPopupPointerGap = 16;

// The popup with its frame takes at most this share of the screen's width and
// height.
inline constexpr int kPopupMostScreenPercent = 90;

// The largest popup (without its frame) a screen's available area takes.
QSize largestPopupSize(const QRect& screen, const QMargins& frame = {});

// Where the look-up popup of the given size (without its frame) goes on a screen
// (its available area), as the geometry of its contents; the frame the window
// manager draws around them is counted. Beside the pointer: below and to the
// right of it; on the other side where that side has no room; above and below
// it a popup taller than either side's room is cut to the larger side, so that
// the line under the pointer is never covered. Always wholly on the screen and
// never larger than largestPopupSize. Without a pointer position (a desktop that
// does not tell), in the screen's middle.
QRect placePopup(const QSize& size, std::optional<QPoint> pointer, const QRect& screen,
                 const QMargins& frame = {});

} // namespace lexivane
