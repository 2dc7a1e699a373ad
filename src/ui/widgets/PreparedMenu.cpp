#include "PreparedMenu.h"

#include <QCoreApplication>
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
bool spreadOverColumns(const QMenu& menu)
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

void PreparedMenu::layOutAhead()
{
    if (isVisible())
        return;
    // An opening makes the window and moves it to the screen it opens on; either
    // done then would throw the items' layout away. Made as an opening makes it:
    // winId() would also make the menu bar a native window, which takes the
    // activation from the window that has it.
    if (!windowHandle())
        create();
    if (QScreen* screen = openingScreen(*this); screen && windowHandle())
        windowHandle()->setScreen(screen);
    ensurePolished();
    (void)sizeHint();
}

void PreparedMenu::takeOpeningSize()
{
    QScreen* screen = openingScreen(*this);
    if (isVisible() || !screen)
        return;
    // As an opening sizes it: what it asks for, cut to the screen when it is too
    // big or spread over columns.
    const QSize wanted = sizeHint();
    const QRect area = screen->availableGeometry();
    QSize opening = wanted;
    if (wanted.height() > area.height() || wanted.width() > area.width() ||
        (wanted.height() < area.height() && spreadOverColumns(*this))) {
        const int frame = style()->pixelMetric(QStyle::PM_MenuDesktopFrameWidth, nullptr, this);
        opening = wanted.boundedTo(area.size() - QSize(2 * frame, 2 * frame));
    }
    if (opening == size() && !testAttribute(Qt::WA_PendingResizeEvent))
        return;
    // A hidden widget keeps its resize for when it is shown; it is handed over
    // now, as showing would.
    resize(opening);
    QResizeEvent resized(size(), QSize());
    QCoreApplication::sendEvent(this, &resized);
    setAttribute(Qt::WA_PendingResizeEvent, false);
}

} // namespace lexivane
