#include "BrowserChildWindow.h"

#include "platform/Twips.h"

#include <QMdiSubWindow>

namespace lexivane {

BrowserChildWindow::BrowserChildWindow(HostDimensionsSource host, QWidget* parent)
    : QWidget(parent), host_(std::move(host))
{
}

int BrowserChildWindow::px(int twips) const
{
    return twipsToPixels(twips, logicalDpiY());
}

QWidget& BrowserChildWindow::frame()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return *sub;
    return *this;
}

void BrowserChildWindow::applyLayout()
{
    // Resizing the frame notifies this window again; that second pass finds the
    // size already right and only places the controls.
    if (layingOut_ || !host_)
        return;
    layingOut_ = true;
    layOut(host_());
    layingOut_ = false;
}

void BrowserChildWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

} // namespace lexivane
