#include "HomeWindow.h"

#include "LocalPageServer.h"
#include "PanePage.h"
#include "SavedCopyBar.h"
#include "offline/SavedPages.h"
#include "saving/PageSaver.h"

#include <QWebEngineView>

namespace lexivane {

HomeWindow::HomeWindow(AppContext& context, bool online, HostDimensionsSource host, QWidget* parent)
    : BrowserChildWindow(context, online, std::move(host), SearchPageCopy::Home, parent)
{
    setObjectName(QStringLiteral("HomeWindow"));
    homePane_ = makePane(QStringLiteral("homePane"));
    auto* page = static_cast<PanePage*>(homePane_->page());
    connect(page, &PanePage::networkLoadFailed, this, &HomeWindow::onNetworkLoadFailed);
    connect(page, &PanePage::webLoadSucceeded, this, &HomeWindow::onWebLoadSucceeded);
    savedCopyBar_ = new SavedCopyBar(this);
    connect(savedCopyBar_, &SavedCopyBar::liveRequested, this, [this] { openLive(entryAddress_); });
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
    onStartSite_ = address.isEmpty();
    entryKeyword_.clear();
    hideSavedCopyBar();
    openInPane(*homePane_, onStartSite_ ? context_.endpoints.makerSite : address);
}

void HomeWindow::navigate(const QString& address)
{
    onStartSite_ = false;
    entryKeyword_.clear();
    hideSavedCopyBar();
    openInPane(*homePane_, address);
}

void HomeWindow::openEntry(const QString& address, const QString& keyword)
{
    onStartSite_ = false;
    entryKeyword_ = keyword;
    entryAddress_ = address;
    if (saved_ && context_.preferences.readSavedCopiesFirst) {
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
    entryAddress_ = address;
    entryKeyword_ = copy->keywords.value(0);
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
        saver_->save(*homePane_->page(), entryAddress_, {entryKeyword_});
}

void HomeWindow::showLocalPage(const QString& html)
{
    onStartSite_ = false;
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
    const bool entry = entryLoading_;
    entryLoading_ = false;
    if (entry && saved_) {
        if (const auto copy = saved_->find(entryAddress_)) {
            showCopy(*copy, true);
            return;
        }
    }
    const QString address = url.toString();
    page->showLocalPage(pageNotLoadedHtml(
        entryKeyword_.isEmpty() ? address : entryKeyword_, address, colours,
        entry && saved_ ? FailedPage::EntryWithoutSavedCopy : FailedPage::Result));
}

void HomeWindow::runPaneCommand(PaneCommand command)
{
    lexivane::runPaneCommand(*homePane_, command, context_.endpoints);
}

void HomeWindow::layOutFor(const HostDimensions& host)
{
    const HomeLayout layout = homeLayout(host);
    frame().resize(px(layout.windowWidth), px(layout.windowHeight));
    placePane(QRect(0, 0, width(), px(layout.paneHeight)));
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
