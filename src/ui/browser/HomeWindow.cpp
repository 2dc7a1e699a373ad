/*
 * Runs the home window's single pane, which a reader view can cover and a saved-copy bar can top.
 * The pane shows web pages, live entries, saved copies and the program's own pages, and each one
 * is recorded in the shared EntryOnScreen trail. A change to that trail updates the bar and emits
 * navigationChanged. Saved copies are looked up asynchronously through findSavedCopy, and the
 * asked_ counter drops any answer meant for an earlier request. A network failure becomes the
 * start page, the entry's saved copy, or a not-loaded page, depending on the kind of page on
 * screen. Back and Forward step through the trail, and showAgain shows each page again according
 * to its kind.
 */
#include "HomeWindow.h"

#include "AddressPolicy.h"
#include "LocalPageServer.h"
#include "PanePage.h"
#include "ReaderView.h"
#include "SavedCopyBar.h"
#include "core/offline/SavedPages.h"
#include "ui/saving/PageSaver.h"

#include <QLabel>
#include <QWebEngineView>

namespace lexivane {

HomeWindow::HomeWindow(const AppContext& context, const Settings& settings, EntryOnScreen& shown,
                       bool online, HostDimensionsSource host, QWidget* parent)
    : BrowserChildWindow(context, settings, online, std::move(host), SearchPageCopy::Home, parent),
      shown_(shown)
{
    setObjectName(QStringLiteral("HomeWindow"));
    homePane_ = makePane(QStringLiteral("homePane"));
    auto* page = static_cast<PanePage*>(homePane_->page());
    connect(page, &PanePage::networkLoadFailed, this, &HomeWindow::onNetworkLoadFailed);
    connect(page, &PanePage::webLoadSucceeded, this, &HomeWindow::onWebLoadSucceeded);
    connect(page, &PanePage::linkFollowed, this, &HomeWindow::onLinkFollowed);
    reader_ = new ReaderView(*homePane_, *this);
    connect(reader_, &ReaderView::readerPaneMade, this, &HomeWindow::addCompanionPane);
    // A link in the article leads where the page's own link would: to a keyword's
    // entry when it is one, else to the web page.
    connect(reader_, &ReaderView::linkChosen, this, [this](const QUrl& url) {
        // With no entryAt_ set, every article link is treated as a web page.
        if (auto entry = entryAt_ ? entryAt_(url) : std::nullopt)
            openEntry(*entry, EntryOnScreen::Showing::Read);
        else
            navigate(url.toString());
    });
    // The no-article line takes height above the pane in placePane, so toggling it needs a new
    // layout.
    connect(reader_, &ReaderView::lineToggled, this, &HomeWindow::fitToMainWindow);
    savedCopyBar_ = new SavedCopyBar(this);
    connect(savedCopyBar_, &SavedCopyBar::liveRequested, this, &HomeWindow::loadLiveAgain);
    // The note above the pane follows the page on screen, however it came there.
    connect(&shown_, &EntryOnScreen::changed, this, [this] {
        // Any change to the trail makes saved-copy answers still awaited for the page before
        // stale.
        ++asked_;
        setSavedCopyBar(shown_.page());
        Q_EMIT navigationChanged();
    });
    connect(&settings_, &Settings::changed, this, [this](Settings::Value which) {
        if (which == Settings::Value::ReaderView)
            reader_->setOn(settings_.readerView());
    });
    // The changed signal covers only later changes, so the current Reader View preference is
    // applied here once.
    reader_->setOn(settings_.readerView());
}

void HomeWindow::setEntryCheck(ArticleExtractor::EntryCheck check)
{
    reader_->setEntryCheck(std::move(check));
}

QWebEngineView* HomeWindow::paneOnScreen() const
{
    return reader_->covers() ? reader_->readerPane() : homePane_;
}

bool HomeWindow::canGoBack() const
{
    return shown_.canGoBack();
}

bool HomeWindow::canGoForward() const
{
    return shown_.canGoForward();
}

void HomeWindow::setSavedPages(SavedPages* saved, PageSaver* saver)
{
    saved_ = saved;
    saver_ = saver;
}

void HomeWindow::open(const QString& address)
{
    fitToMainWindow();
    // When offline, the notice shows and nothing is recorded in the trail.
    if (!showPaneOrOfflineNotice(*homePane_))
        return;
    const bool toStartSite = address.isEmpty();
    // An empty address goes to the maker's site and is marked StartSite, so a failed load shows
    // the start page instead of a not-loaded page.
    const QString target = toStartSite ? context_.endpoints.makerSite : address;
    // Only an address the pane accepted is recorded.
    if (openInPane(*homePane_, target))
        shown_.show(
            webPage(target, toStartSite ? ShownPage::Kind::StartSite : ShownPage::Kind::WebPage),
            EntryOnScreen::Showing::Read);
}

void HomeWindow::navigate(const QString& address)
{
    // A text the pane does not load leaves it where it is, the start site's load
    // included, and that load keeps its start page should it fail.
    if (openInPane(*homePane_, address))
        shown_.show(webPage(address), EntryOnScreen::Showing::Read);
}

void HomeWindow::openEntry(const ShownPage& entry, EntryOnScreen::Showing showing)
{
    if (!loadableAddress(entry.address))
        return;
    // With saved pages present and the preference on, the network is tried only when no copy is
    // found.
    if (saved_ && settings_.readSavedCopiesFirst()) {
        findSavedCopy(entry.address, LookUp::ForPageAsked,
                      [this, entry, showing](const std::optional<SavedCopy>& copy) {
                          // With no copy found, the entry loads live, the same way the
                          // preference-off path does.
                          if (!copy)
                              return openLive(entry, showing);
                          shown_.show(asSavedCopy(entry, copy->savedAt, false), showing);
                          showCopy(copy->filePath);
                      });
        return;
    }
    // An answer still awaited for the entry before is not wanted now.
    ++asked_;
    openLive(entry, showing);
}

void HomeWindow::openLive(ShownPage entry, EntryOnScreen::Showing showing)
{
    // Marking the entry LiveEntry is what lets onWebLoadSucceeded save it and onNetworkLoadFailed
    // look for its copy.
    entry.kind = ShownPage::Kind::LiveEntry;
    if (openInPane(*homePane_, entry.address))
        shown_.show(std::move(entry), showing);
}

void HomeWindow::findSavedCopy(const QString& address, LookUp lookUp,
                               std::function<void(const std::optional<SavedCopy>&)> found)
{
    // Say asked_ is 4: a ForPageAsked look-up takes 5, while a ForStandIn look-up also holds 5
    // without raising it. A page asked for or shown next makes asked_ 6, and both answers are then
    // dropped.
    const quint64 asked = lookUp == LookUp::ForPageAsked ? ++asked_ : asked_;
    // The answer is delivered on the window's own thread, through the window as context.
    saved_->find(address).then(
        this, [this, asked, found = std::move(found)](const std::optional<SavedCopy>& copy) {
            if (asked == asked_)
                found(copy);
        });
}

void HomeWindow::showSavedCopy(const QString& address, std::function<void()> shown)
{
    if (!saved_)
        return;
    findSavedCopy(address, LookUp::ForPageAsked,
                  [this, address, shown = std::move(shown)](const std::optional<SavedCopy>& copy) {
                      // With no copy, nothing changes and the shown callback is not called.
                      if (!copy)
                          return;
                      showSavedCopyOf(address, *copy);
                      if (shown)
                          shown();
                  });
}

void HomeWindow::showSavedCopyOf(const QString& address, const SavedCopy& copy)
{
    ShownPage page;
    page.kind = ShownPage::Kind::SavedCopy;
    // The keyword whose page the address is, as a link to it would name it; the
    // copy's own keyword for a page the dictionary no longer has.
    page.keyword = copy.keywords.value(0);
    // An address the dictionary still knows takes that entry's keyword and record over the copy's
    // own.
    if (auto entry = entryAt_ ? entryAt_(QUrl(address)) : std::nullopt) {
        page.keyword = entry->keyword;
        page.record = entry->record;
    }
    page.address = address;
    page.savedAt = copy.savedAt;
    shown_.show(std::move(page), EntryOnScreen::Showing::Read);
    showCopy(copy.filePath);
}

void HomeWindow::showCopy(const QString& filePath)
{
    fitToMainWindow();
    static_cast<PanePage*>(homePane_->page())->showSavedCopy(filePath);
}

void HomeWindow::loadLiveAgain()
{
    const ShownPage* now = shown_.page();
    // The bar's request matters only while a saved copy is on screen.
    if (!now || now->kind != ShownPage::Kind::SavedCopy)
        return;
    ShownPage live = asLive(*now);
    // replaceCurrent puts the live page in the copy's place, so Back still leads where it did.
    if (openInPane(*homePane_, live.address))
        shown_.replaceCurrent(std::move(live));
}

void HomeWindow::showAgain(const ShownPage& page)
{
    auto* pane = static_cast<PanePage*>(homePane_->page());
    switch (page.kind) {
    case ShownPage::Kind::StartSite:
    case ShownPage::Kind::WebPage:
    case ShownPage::Kind::LiveEntry:
        // These kinds are shown again by loading their address.
        openInPane(*homePane_, page.address);
        return;
    case ShownPage::Kind::OwnPage:
        // The program's own page is rebuilt from the HTML kept in the trail, without the network.
        pane->showLocalPage(page.html);
        return;
    case ShownPage::Kind::SavedCopy:
        // Without saved pages, the copy is replaced by the live page.
        if (!saved_)
            return showLiveInstead(page);
        findSavedCopy(page.address, LookUp::ForPageAsked,
                      [this, page](const std::optional<SavedCopy>& copy) {
                          if (copy)
                              showCopy(copy->filePath);
                          else
                              showLiveInstead(page);
                      });
        return;
    }
}

void HomeWindow::showLiveInstead(const ShownPage& page)
{
    // The copy was removed since: the live page in its place.
    const ShownPage live = asLive(page);
    // The trail is updated before the load, so the page on screen is named as live straight away.
    shown_.replaceCurrent(live);
    openInPane(*homePane_, live.address);
}

void HomeWindow::setSavedCopyBar(const ShownPage* page)
{
    if (page && page->kind == ShownPage::Kind::SavedCopy) {
        // A copy that stands in for a failed load gets the LoadFailed wording, and one the user
        // chose gets Chosen.
        savedCopyBar_->showFor(page->savedAt, page->afterFailedLoad
                                                  ? SavedCopyBar::Reason::LoadFailed
                                                  : SavedCopyBar::Reason::Chosen);
        // The bar takes height above the pane, so the pane is laid out again whenever the bar
        // shows or hides.
        fitToMainWindow();
    } else if (savedCopyBar_->isVisible()) {
        savedCopyBar_->hide();
        fitToMainWindow();
    }
}

void HomeWindow::onWebLoadSucceeded()
{
    // Only an entry's own page is saved: not a page reached from it by a link,
    // which is a page of its own on screen.
    const ShownPage* now = shown_.page();
    // saver_ stays null until saved pages are set, and pages of other kinds are never saved.
    if (saver_ && now && now->kind == ShownPage::Kind::LiveEntry)
        saver_->save(*homePane_->page(), now->address, {now->keyword});
}

void HomeWindow::onLinkFollowed(const QUrl& url)
{
    // The pane is on its way there already: the page is only named. A link to a
    // keyword's page is that entry, read; its saved copy stands in should it fail.
    if (auto entry = entryAt_ ? entryAt_(url) : std::nullopt)
        shown_.show(std::move(*entry), EntryOnScreen::Showing::Read);
    else
        shown_.show(webPage(url.toString()), EntryOnScreen::Showing::Read);
}

void HomeWindow::showLocalPage(const QString& html)
{
    shown_.show(ownPage({}, html), EntryOnScreen::Showing::Read);
    static_cast<PanePage*>(homePane_->page())->showLocalPage(html);
}

void HomeWindow::showLocalPageAgain(const QString& html)
{
    const ShownPage* now = shown_.page();
    // When no program page is on screen, the HTML is shown as a new page in the trail.
    if (!now || now->kind != ShownPage::Kind::OwnPage)
        return showLocalPage(html);
    ShownPage page = *now;
    page.html = html;
    // Replacing in place keeps Back pointing where it did before.
    shown_.replaceCurrent(std::move(page));
    static_cast<PanePage*>(homePane_->page())->showLocalPage(html);
}

void HomeWindow::onNetworkLoadFailed(const QUrl& url)
{
    auto* page = static_cast<PanePage*>(homePane_->page());
    const PageColours colours = pageColours(palette());
    const ShownPage* now = shown_.page();
    // The start site's failure shows the start page only when facts are set; otherwise it falls
    // through to the plain not-loaded page.
    if (now && now->kind == ShownPage::Kind::StartSite && startFacts_) {
        page->showLocalPage(startPageHtml(startFacts_(), colours));
        return;
    }
    if (now && now->kind == ShownPage::Kind::LiveEntry) {
        // Without saved pages, the not-loaded page carries no note about a saved copy.
        if (!saved_) {
            page->showLocalPage(
                entryNotLoadedHtml(now->keyword, url.toString(), colours, SavedCopyNote::None));
            return;
        }
        // ForStandIn keeps earlier look-ups valid. The entry is copied because the page on screen
        // may change before the answer comes.
        findSavedCopy(
            now->address, LookUp::ForStandIn,
            [this, entry = *now, failed = url.toString()](const std::optional<SavedCopy>& copy) {
                if (copy) {
                    // The failed live entry is replaced in place by its saved copy.
                    shown_.replaceCurrent(asSavedCopy(entry, copy->savedAt, true));
                    return showCopy(copy->filePath);
                }
                // The palette is read again when the answer comes, so the colours are current
                // then.
                static_cast<PanePage*>(homePane_->page())
                    ->showLocalPage(entryNotLoadedHtml(
                        entry.keyword, failed, pageColours(palette()), SavedCopyNote::NoneSaved));
            });
        return;
    }
    page->showLocalPage(pageNotLoadedHtml(url.toString(), colours));
}

void HomeWindow::showStartPageAgain()
{
    const ShownPage* now = shown_.page();
    // The page is rebuilt only while the start site's failure page is up, that is, while the pane
    // is on the local scheme.
    if (!startFacts_ || !now || now->kind != ShownPage::Kind::StartSite ||
        homePane_->url().scheme() != QLatin1StringView(kLocalScheme))
        return;
    static_cast<PanePage*>(homePane_->page())
        ->showLocalPage(startPageHtml(startFacts_(), pageColours(palette())));
}

void HomeWindow::runPaneCommand(PaneCommand command)
{
    switch (command) {
    case PaneCommand::Back:
        // With no page behind, Back does nothing.
        if (const auto page = shown_.back())
            showAgain(*page);
        return;
    case PaneCommand::Forward:
        if (const auto page = shown_.forward())
            showAgain(*page);
        return;
    case PaneCommand::Home:
        navigate(context_.endpoints.makerSite);
        return;
    case PaneCommand::Search:
        // The search command goes to the search engine's root address.
        navigate(context_.endpoints.searchEngine + u'/');
        return;
    case PaneCommand::Stop:
    case PaneCommand::Refresh:
        // Stop and Refresh act on the pane itself and do not touch the trail.
        lexivane::runPaneCommand(*homePane_, command, context_.endpoints);
        return;
    }
}

void HomeWindow::layOutFor(const HostDimensions& host)
{
    const HomeLayout layout = homeLayout(host);
    // The frame keeps its position and is resized to the layout's size.
    placeFrame(QRect(frame().pos(), QSize(px(layout.windowWidth), px(layout.windowHeight))));
    // The pane's height is capped at the window's height.
    placePane(QRect(0, 0, width(), qMin(px(layout.paneHeight), height())));
}

void HomeWindow::layOutFilled()
{
    placePane(rect());
}

void HomeWindow::placePane(const QRect& area)
{
    QRect pane = area;
    // The visible bars stack from the top, saved-copy bar first. Each takes its hinted height and
    // pushes the pane down: bars of 24 and 20 start the pane at 44.
    for (QWidget* bar :
         {static_cast<QWidget*>(savedCopyBar_), static_cast<QWidget*>(&reader_->noArticleLine())}) {
        if (!bar->isVisible())
            continue;
        const int barHeight = bar->sizeHint().height();
        bar->setGeometry(area.left(), pane.top(), area.width(), barHeight);
        pane.setTop(pane.top() + barHeight);
    }
    homePane_->setGeometry(pane);
    // The reader pane and the offline notice get the same rectangle as the web pane.
    reader_->place(pane);
    placeOfflineNotice(pane);
}

} // namespace lexivane
