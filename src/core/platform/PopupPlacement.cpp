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

// Along the axis across the line of text: below the pointer when it fits, else
// above it, else on the side with more room, cut to that room. Gives the start
// and the length.
std::pair<int, int> placeAcross(int pointer, int length, int low, int high)
{
    const int below = high - (pointer + kPopupPointerGap);
    const int above = (pointer - kPopupPointerGap) - low;
    if (length > below && length > above) {
        length = std::max(1, std::max(below, above));
        if (below >= above)
            return {std::max(low, pointer + kPopupPointerGap), length};
        return {std::max(low, pointer - kPopupPointerGap - length), length};
    }
    return {placeAlong(pointer, length, low, high), length};
}

} // namespace

QSize largestPopupSize(const QRect& screen, const QMargins& frame)
{
    return QSize(screen.width() * kPopupMostScreenPercent / 100 - frame.left() - frame.right(),
                 screen.height() * kPopupMostScreenPercent / 100 - frame.top() - frame.bottom())
        .expandedTo(QSize(1, 1));
}

QRect placePopup(const QSize& size, std::optional<QPoint> pointer, const QRect& screen,
                 const QMargins& frame)
{
    const QSize contents = size.boundedTo(largestPopupSize(screen, frame)).expandedTo(QSize(1, 1));
    QRect outer(QPoint(), contents.grownBy(frame));
    if (!pointer) {
        outer.moveCenter(screen.center());
        return outer.marginsRemoved(frame);
    }
    // QRect's right and bottom are the last pixel inside; the end is one past it.
    const int x =
        placeAlong(pointer->x(), outer.width(), screen.left(), screen.left() + screen.width());
    const auto [y, height] =
        placeAcross(pointer->y(), outer.height(), screen.top(), screen.top() + screen.height());
    outer = QRect(x, y, outer.width(), height);
    return outer.marginsRemoved(frame);
}

} // namespace lexivane
