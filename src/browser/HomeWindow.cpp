#include "HomeWindow.h"

#include "PanePage.h"

#include <QWebEngineView>

namespace lexivane {

HomeWindow::HomeWindow(AppContext& context, HostDimensionsSource host, QWidget* parent)
    : BrowserChildWindow(context, std::move(host), SearchPageCopy::Home, parent)
{
    setObjectName(QStringLiteral("HomeWindow"));
    homePane_ = newPane(QStringLiteral("homePane"), this);
}

void HomeWindow::openPendingAddress()
{
    fitToMainWindow();
    if (!showPaneOrOfflineNotice(*homePane_))
        return;
    if (context_.pendingHomeAddress.isEmpty())
        context_.pendingHomeAddress = context_.endpoints.makerSite;
    openInPane(*homePane_, context_.pendingHomeAddress);
    context_.pendingHomeAddress.clear();
}

void HomeWindow::navigate(const QString& address)
{
    openInPane(*homePane_, address);
}

void HomeWindow::runPaneCommand(PaneCommand command)
{
    lexivane::runPaneCommand(*homePane_, command, context_.endpoints);
}

void HomeWindow::layOutFor(const HostDimensions& host)
{
    const HomeLayout layout = homeLayout(host);
    frame().resize(px(layout.windowWidth), px(layout.windowHeight));
    const QRect pane(0, 0, width(), px(layout.paneHeight));
    homePane_->setGeometry(pane);
    placeOfflineNotice(pane);
}

} // namespace lexivane
