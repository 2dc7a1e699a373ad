#include "PopupPlacement.h"

#include <algorithm>

namespace lexivane {

namespace {

// The start of the popup along one axis: after the pointer when it fits there,
// else before it, and kept within [low, high - length] either way.
int placeAlong(int pointer, int length, int low, int high)
{
    int start = pointer + kPopupPointerGap;
    if (start + length > high)
        start = pointer - kPopupPointerGap - length;
    return std::clamp(start, low, std::max(low, high - length));
}

} // namespace

QRect placePopup(const QSize& size, std::optional<QPoint> pointer, const QRect& screen)
{
    const QSize fitted = size.boundedTo(screen.size()).expandedTo(QSize(1, 1));
    if (!pointer) {
        QRect placed(QPoint(), fitted);
        placed.moveCenter(screen.center());
        return placed;
    }
    // QRect's right and bottom are the last pixel inside; the end is one past it.
    const int x =
        placeAlong(pointer->x(), fitted.width(), screen.left(), screen.left() + screen.width());
    const int y =
        placeAlong(pointer->y(), fitted.height(), screen.top(), screen.top() + screen.height());
    return QRect(QPoint(x, y), fitted);
}

} // namespace lexivane
