#include "MenuOpening.h"

#include <QCoreApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <optional>

namespace lexivane {

namespace {

QScreen* openingScreen(const QMenu& menu)
{
    const QWidget* parent = menu.parentWidget();
    return parent ? parent->screen() : menu.screen();
}

// Columns stand side by side: some item starts right of another.
bool spreadOverColumns(QMenu& menu)
{
    std::optional<int> left;
    for (QAction* action : menu.actions()) {
        const QRect place = menu.actionGeometry(action);
        if (place.isEmpty())
            continue;
        if (left && place.x() != *left)
            return true;
        left = place.x();
    }
    return false;
}

} // namespace

void layOutMenu(QMenu& menu)
{
    if (menu.isVisible())
        return;
    // Opening makes the window and moves it to the screen it opens on; either
    // done then would throw the items' layout away.
    (void)menu.winId();
    if (QScreen* screen = openingScreen(menu); screen && menu.windowHandle())
        menu.windowHandle()->setScreen(screen);
    menu.ensurePolished();
    (void)menu.sizeHint();
}

void takeOpeningSize(QMenu& menu)
{
    QScreen* screen = openingScreen(menu);
    if (menu.isVisible() || !screen)
        return;
    // As an opening sizes it: what it asks for, cut to the screen when it is too
    // big or spread over columns.
    const QSize wanted = menu.sizeHint();
    const QRect area = screen->availableGeometry();
    QSize size = wanted;
    if (wanted.height() > area.height() || wanted.width() > area.width() ||
        (wanted.height() < area.height() && spreadOverColumns(menu))) {
        const int frame =
            menu.style()->pixelMetric(QStyle::PM_MenuDesktopFrameWidth, nullptr, &menu);
        size = wanted.boundedTo(area.size() - QSize(2 * frame, 2 * frame));
    }
    if (size == menu.size() && !menu.testAttribute(Qt::WA_PendingResizeEvent))
        return;
    // A hidden widget keeps its resize for when it is shown; it is handed over
    // now, as showing would.
    menu.resize(size);
    QResizeEvent resized(menu.size(), QSize());
    QCoreApplication::sendEvent(&menu, &resized);
    menu.setAttribute(Qt::WA_PendingResizeEvent, false);
}

} // namespace lexivane
