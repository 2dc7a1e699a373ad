#include "HomeWindow.h"

#include "LocalPageServer.h"
#include "PanePage.h"

#include <QWebEngineView>

namespace lexivane {

HomeWindow::HomeWindow(AppContext& context, bool online, HostDimensionsSource host, QWidget* parent)
    : BrowserChildWindow(context, online, std::move(host), SearchPageCopy::Home, parent)
{
    setObjectName(QStringLiteral("HomeWindow"));
    homePane_ = makePane(QStringLiteral("homePane"));
    auto* page = static_cast<PanePage*>(homePane_->page());
    connect(page, &PanePage::networkLoadFailed, this, &HomeWindow::onNetworkLoadFailed);
}

void HomeWindow::open(const QString& address)
{
    fitToMainWindow();
    if (!showPaneOrOfflineNotice(*homePane_))
        return;
    onStartSite_ = address.isEmpty();
    entryKeyword_.clear();
    openInPane(*homePane_, onStartSite_ ? context_.endpoints.makerSite : address);
}

void HomeWindow::navigate(const QString& address)
{
    onStartSite_ = false;
    entryKeyword_.clear();
    openInPane(*homePane_, address);
}

void HomeWindow::openEntry(const QString& address, const QString& keyword)
{
    onStartSite_ = false;
    entryKeyword_ = keyword;
    openInPane(*homePane_, address);
}

void HomeWindow::showLocalPage(const QString& html)
{
    onStartSite_ = false;
    static_cast<PanePage*>(homePane_->page())->showLocalPage(html);
}

void HomeWindow::onNetworkLoadFailed(const QUrl& url)
{
    auto* page = static_cast<PanePage*>(homePane_->page());
    const PageColours colours = pageColours(palette());
    if (onStartSite_ && startFacts_) {
        page->showLocalPage(startPageHtml(startFacts_(), colours));
        return;
    }
    const QString address = url.toString();
    page->showLocalPage(
        pageNotLoadedHtml(entryKeyword_.isEmpty() ? address : entryKeyword_, address, colours));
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

void HomeWindow::layOutFilled()
{
    homePane_->setGeometry(rect());
    placeOfflineNotice(rect());
}

} // namespace lexivane
