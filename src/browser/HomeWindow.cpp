#include "HomeWindow.h"

#include "AddressPolicy.h"
#include "LocalPageServer.h"
#include "PanePage.h"
#include "SavedCopyBar.h"
#include "offline/SavedPages.h"
#include "saving/PageSaver.h"

#include <QWebEngineHistory>
#include <QWebEngineView>

namespace lexivane {

HomeWindow::HomeWindow(const AppContext& context, const Settings& settings, bool online,
                       HostDimensionsSource host, QWidget* parent)
    : BrowserChildWindow(context, settings, online, std::move(host), SearchPageCopy::Home, parent)
{
    setObjectName(QStringLiteral("HomeWindow"));
    homePane_ = makePane(QStringLiteral("homePane"));
    auto* page = static_cast<PanePage*>(homePane_->page());
    connect(page, &PanePage::networkLoadFailed, this, &HomeWindow::onNetworkLoadFailed);
    connect(homePane_, &QWebEngineView::urlChanged, this, &HomeWindow::navigationChanged);
    connect(homePane_, &QWebEngineView::loadFinished, this, &HomeWindow::navigationChanged);
    connect(page, &PanePage::webLoadSucceeded, this, &HomeWindow::onWebLoadSucceeded);
    savedCopyBar_ = new SavedCopyBar(this);
    connect(savedCopyBar_, &SavedCopyBar::liveRequested, this, [this] { openLive(entry_.link); });
}

bool HomeWindow::canGoBack() const
{
    return homePane_->history()->canGoBack();
}

bool HomeWindow::canGoForward() const
{
    return homePane_->history()->canGoForward();
}

void HomeWindow::setSavedPages(SavedPages* saved, PageSaver* saver)
{
    saved_ = saved;
    saver_ = saver;
}

void HomeWindow::open(const QString& address)
{
    fitToMainWindow();
    if (!showPaneOrOfflineNotice(*homePane_))
        return;
    const bool toStartSite = address.isEmpty();
    entry_ = {};
    hideSavedCopyBar();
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
        hideSavedCopyBar();
    }
}

void HomeWindow::openEntry(const QString& address, const QString& keyword)
{
    const auto url = loadableAddress(address);
    if (!url)
        return;
    onStartSite_ = false;
    entry_ = {*url, keyword, address};
    if (saved_ && settings_.readSavedCopiesFirst()) {
        if (const auto copy = saved_->find(address)) {
            showCopy(*copy, false);
            return;
        }
    }
    openLive(address);
}

void HomeWindow::openLive(const QString& address)
{
    hideSavedCopyBar();
    entryLoading_ = openInPane(*homePane_, address);
}

bool HomeWindow::showSavedCopy(const QString& address)
{
    const auto copy = saved_ ? saved_->find(address) : std::nullopt;
    if (!copy)
        return false;
    onStartSite_ = false;
    entry_ = {loadableAddress(address).value_or(QUrl()), copy->keywords.value(0), address};
    showCopy(*copy, false);
    return true;
}

void HomeWindow::showCopy(const SavedCopy& copy, bool loadFailed)
{
    entryLoading_ = false;
    savedCopyBar_->showFor(copy.savedAt, loadFailed ? SavedCopyBar::Reason::LoadFailed
                                                    : SavedCopyBar::Reason::Chosen);
    fitToMainWindow();
    static_cast<PanePage*>(homePane_->page())->showSavedCopy(copy.filePath);
}

void HomeWindow::hideSavedCopyBar()
{
    entryLoading_ = false;
    if (savedCopyBar_->isVisible()) {
        savedCopyBar_->hide();
        fitToMainWindow();
    }
}

void HomeWindow::onWebLoadSucceeded()
{
    // Only the entry's own page is saved, once: not a page reached from it.
    if (!entryLoading_)
        return;
    entryLoading_ = false;
    if (saver_)
        saver_->save(*homePane_->page(), entry_.link, {entry_.keyword});
}

void HomeWindow::showLocalPage(const QString& html)
{
    onStartSite_ = false;
    entry_ = {};
    hideSavedCopyBar();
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
    const bool entryLoad = entryLoading_;
    entryLoading_ = false;
    if (entryLoad && saved_) {
        if (const auto copy = saved_->find(entry_.link)) {
            showCopy(*copy, true);
            return;
        }
    }
    // Only the entry's own address is the entry: a link followed from its page, or
    // Back to some other page, fails as a page of its own.
    const QString address = url.toString();
    if (!entry_.keyword.isEmpty() && url.matches(entry_.address, QUrl::StripTrailingSlash))
        page->showLocalPage(entryNotLoadedHtml(entry_.keyword, address, colours,
                                               entryLoad && saved_ ? SavedCopyNote::NoneSaved
                                                                   : SavedCopyNote::None));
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
    placePane(QRect(0, 0, width(), qMin(px(layout.paneHeight), height())));
}

void HomeWindow::layOutFilled()
{
    placePane(rect());
}

void HomeWindow::placePane(const QRect& area)
{
    QRect pane = area;
    if (savedCopyBar_->isVisible()) {
        const int barHeight = savedCopyBar_->sizeHint().height();
        savedCopyBar_->setGeometry(area.left(), area.top(), area.width(), barHeight);
        pane.setTop(area.top() + barHeight);
    }
    homePane_->setGeometry(pane);
    placeOfflineNotice(pane);
}

} // namespace lexivane
