#include "HomeWindow.h"

#include "AddressPolicy.h"
#include "LocalPageServer.h"
#include "PanePage.h"

#include <QWebEngineHistory>
#include <QWebEngineView>

namespace lexivane {

HomeWindow::HomeWindow(AppContext& context, bool online, HostDimensionsSource host, QWidget* parent)
    : BrowserChildWindow(context, online, std::move(host), SearchPageCopy::Home, parent)
{
    setObjectName(QStringLiteral("HomeWindow"));
    homePane_ = makePane(QStringLiteral("homePane"));
    auto* page = static_cast<PanePage*>(homePane_->page());
    connect(page, &PanePage::networkLoadFailed, this, &HomeWindow::onNetworkLoadFailed);
    connect(homePane_, &QWebEngineView::urlChanged, this, &HomeWindow::navigationChanged);
    connect(homePane_, &QWebEngineView::loadFinished, this, &HomeWindow::navigationChanged);
}

bool HomeWindow::canGoBack() const
{
    return homePane_->history()->canGoBack();
}

bool HomeWindow::canGoForward() const
{
    return homePane_->history()->canGoForward();
}

void HomeWindow::open(const QString& address)
{
    fitToMainWindow();
    if (!showPaneOrOfflineNotice(*homePane_))
        return;
    const bool toStartSite = address.isEmpty();
    entry_ = {};
    onStartSite_ =
        openInPane(*homePane_, toStartSite ? context_.endpoints.makerSite : address) && toStartSite;
}

void HomeWindow::navigate(const QString& address)
{
    // A text the pane does not load leaves it where it is, the start site's load
    // included, and that load keeps its start page should it fail.
    if (openInPane(*homePane_, address)) {
        onStartSite_ = false;
        entry_ = {};
    }
}

void HomeWindow::openEntry(const QString& address, const QString& keyword)
{
    if (const auto url = loadableAddress(address); url && openInPane(*homePane_, address)) {
        onStartSite_ = false;
        entry_ = {*url, keyword};
    }
}

void HomeWindow::showLocalPage(const QString& html)
{
    onStartSite_ = false;
    entry_ = {};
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
    // Only the entry's own address is the entry: a link followed from its page, or
    // Back to some other page, fails as a page of its own.
    const QString address = url.toString();
    if (!entry_.keyword.isEmpty() && url.matches(entry_.address, QUrl::StripTrailingSlash))
        page->showLocalPage(entryNotLoadedHtml(entry_.keyword, address, colours));
    else
        page->showLocalPage(pageNotLoadedHtml(address, colours));
}

void HomeWindow::runPaneCommand(PaneCommand command)
{
    // Where the toolbar goes is neither the start nor an entry; a button with
    // nowhere to go leaves the load in progress what it was.
    const QWebEngineHistory& history = *homePane_->history();
    if (command == PaneCommand::Home || command == PaneCommand::Search ||
        (command == PaneCommand::Back && history.canGoBack()) ||
        (command == PaneCommand::Forward && history.canGoForward()))
        onStartSite_ = false;
    lexivane::runPaneCommand(*homePane_, command, context_.endpoints);
}

void HomeWindow::layOutFor(const HostDimensions& host)
{
    const HomeLayout layout = homeLayout(host);
    placeFrame(QRect(frame().pos(), QSize(px(layout.windowWidth), px(layout.windowHeight))));
    const QRect pane(0, 0, width(), qMin(px(layout.paneHeight), height()));
    homePane_->setGeometry(pane);
    placeOfflineNotice(pane);
}

void HomeWindow::layOutFilled()
{
    homePane_->setGeometry(rect());
    placeOfflineNotice(rect());
}

} // namespace lexivane
