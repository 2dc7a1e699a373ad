#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace lexivane {

// How far from the pointer the popup's nearest corner stands, so that the pointer
// never lands on the popup and a click after it still goes to what lies beneath.
inline constexpr int kPopupPointerGap = 16;

// Where the look-up popup of the given size goes on a screen (its available area).
// Beside the pointer, below and to the right of it; on the other side of it where
// that side has no room; always wholly on the screen, and never larger than it.
// Without a pointer position (a desktop that does not tell), in the screen's middle.
QRect placePopup(const QSize& size, std::optional<QPoint> pointer, const QRect& screen);

} // namespace lexivane
