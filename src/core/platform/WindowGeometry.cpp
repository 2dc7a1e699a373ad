/*
 * Picks where a saved window reopens: the first screen that shows enough of the window's top strip
 * keeps its saved place, or else the window is centred on the primary screen; either way its size
 * is bounded by the screen it lands on.
 */
#include "WindowGeometry.h"

#include <algorithm>

namespace lexivane {

namespace {

// How much of the window's top edge must show on a screen for the user to reach it.
constexpr int kGrabWidth = 64;
constexpr int kGrabHeight = 16;

bool reachableOn(const QRect& window, const QRect& screen)
{
    // Only the topmost rows count, at most 32 of them: a 400-pixel-high window is judged by its
    // top 32 rows alone.
    const QRect top(window.left(), window.top(), window.width(), std::min(window.height(), 32));
    const QRect visible = top.intersected(screen);
    return visible.width() >= std::min(kGrabWidth, window.width()) &&
           visible.height() >= std::min(kGrabHeight, top.height());
}

QSize fitted(const QSize& size, const QRect& screen)
{
    return size.boundedTo(screen.size());
}

} // namespace

QRect placeOnScreens(const QRect& saved, const QList<QRect>& screens, qsizetype primary)
{
    if (screens.isEmpty())
        return saved;
    for (const QRect& screen : screens) {
        if (reachableOn(saved, screen))
            return QRect(saved.topLeft(), fitted(saved.size(), screen));
    }
    // An index outside the list falls back to the first screen.
    const QRect& home = screens.value(primary, screens.first());
    QRect placed(QPoint(), fitted(saved.size(), home));
    placed.moveCenter(home.center());
    return placed;
}

} // namespace lexivane
