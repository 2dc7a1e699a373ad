#include "HomeWindow.h"

#include "AddressPolicy.h"
#include "LocalPageServer.h"
#include "PanePage.h"
#include "ReaderPane.h"
#include "SavedCopyBar.h"
#include "core/offline/SavedPages.h"
#include "ui/saving/PageSaver.h"

#include <QLabel>
#include <QWebEngineView>

namespace lexivane {

namespace {

ShownPage webPage(ShownPage::Kind kind, const QString& address)
{
    ShownPage page;
    page.kind = kind;
    page.address = address;
    return page;
}

} // namespace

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
    connect(page, &PanePage::linkFollowed, this, [this](const QUrl& url) {
        shown_.show(webPage(ShownPage::Kind::WebPage, url.toString()),
                    EntryOnScreen::Showing::Read);
    });
    // Made right after the pane, so it lies over it and under the bars and the
    // find strip.
    readerPane_ = newReaderPane(QStringLiteral("readerPane"), this);
    readerPane_->hide();
    addCompanionPane(readerPane_);
    connect(&readerPageOf(*readerPane_), &ReaderWebPage::linkChosen, this,
            [this](const QUrl& url) { navigate(url.toString()); });
    extractor_ = new ArticleExtractor(*page, this);
    connect(
        extractor_, &ArticleExtractor::articleFound, this, [this](const ExtractedArticle& article) {
            readingUnderWay_ = false;
            if (reading_ == Reading::Off)
                return;
            readerPageOf(*readerPane_).showHtml(readerPageHtml(article, {pageColours(palette())}));
            setReading(Reading::Article);
        });
    connect(extractor_, &ArticleExtractor::noArticle, this, [this] {
        readingUnderWay_ = false;
        if (reading_ != Reading::Off)
            setReading(Reading::NoArticle);
    });
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        if (reading_ == Reading::Off)
            return;
        extractor_->cancel();
        readingUnderWay_ = false;
        setReading(Reading::Waiting);
    });
    connect(page, &PanePage::documentReady, this, [this] {
        if (reading_ != Reading::Off)
            readPage();
    });
    // A load that told no ready document (a jump inside the page) is read at its end.
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        if (reading_ == Reading::Waiting && !readingUnderWay_)
            readPage();
    });
    waitingPatience_.setSingleShot(true);
    waitingPatience_.setInterval(2 * ArticleExtractor::kPatienceMs);
    connect(&waitingPatience_, &QTimer::timeout, this, [this] {
        if (reading_ == Reading::Waiting && !readingUnderWay_)
            setReading(Reading::NoArticle);
    });
    noArticleLine_ = new QLabel(
        QStringLiteral("No article was found on this page; it is shown as it is."), this);
    noArticleLine_->setObjectName(QStringLiteral("noArticleLine"));
    noArticleLine_->setContentsMargins(6, 2, 6, 2);
    noArticleLine_->setForegroundRole(QPalette::PlaceholderText);
    noArticleLine_->hide();
    savedCopyBar_ = new SavedCopyBar(this);
    connect(savedCopyBar_, &SavedCopyBar::liveRequested, this, &HomeWindow::loadLiveAgain);
    // The note above the pane follows the page on screen, however it came there.
    connect(&shown_, &EntryOnScreen::changed, this, [this] {
        setSavedCopyBar(shown_.page());
        Q_EMIT navigationChanged();
    });
    connect(&settings_, &Settings::changed, this, [this](Settings::Value which) {
        if (which == Settings::Value::ReaderView)
            setReaderView(settings_.readerView());
    });
    setReaderView(settings_.readerView());
}

void HomeWindow::setReaderView(bool on)
{
    if (on == (reading_ != Reading::Off))
        return;
    if (!on) {
        extractor_->cancel();
        readingUnderWay_ = false;
        setReading(Reading::Off);
        return;
    }
    setReading(Reading::Waiting);
    // The page on screen is read now; one still loading when its document is ready.
    if (!homePane_->url().isEmpty() && !homePane_->page()->isLoading())
        readPage();
}

void HomeWindow::readPage()
{
    readingUnderWay_ = true;
    extractor_->read();
}

void HomeWindow::setReading(Reading reading)
{
    // Blank in the palette's colours while a page loads, rather than the last article.
    if (reading == Reading::Waiting && reading_ != Reading::Waiting)
        readerPageOf(*readerPane_).showHtml(readerPageHtml({}, {pageColours(palette())}));
    reading_ = reading;
    if (reading == Reading::Waiting)
        waitingPatience_.start();
    else
        waitingPatience_.stop();
    // Offline at start, the notice stands where the panes would.
    readerPane_->setVisible(homePane_->isVisibleTo(this) &&
                            (reading == Reading::Waiting || reading == Reading::Article));
    const bool lineWanted = reading == Reading::NoArticle;
    if (lineWanted != noArticleLine_->isVisible()) {
        noArticleLine_->setVisible(lineWanted);
        fitToMainWindow();
    }
}

QWebEngineView* HomeWindow::paneOnScreen() const
{
    return readerPane_->isVisible() ? readerPane_ : homePane_;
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
    if (!showPaneOrOfflineNotice(*homePane_))
        return;
    const bool toStartSite = address.isEmpty();
    const QString target = toStartSite ? context_.endpoints.makerSite : address;
    if (openInPane(*homePane_, target))
        shown_.show(
            webPage(toStartSite ? ShownPage::Kind::StartSite : ShownPage::Kind::WebPage, target),
            EntryOnScreen::Showing::Read);
}

void HomeWindow::navigate(const QString& address)
{
    // A text the pane does not load leaves it where it is, the start site's load
    // included, and that load keeps its start page should it fail.
    if (openInPane(*homePane_, address))
        shown_.show(webPage(ShownPage::Kind::WebPage, address), EntryOnScreen::Showing::Read);
}

void HomeWindow::openEntry(const ShownPage& entry, EntryOnScreen::Showing showing)
{
    if (!loadableAddress(entry.address))
        return;
    if (saved_ && settings_.readSavedCopiesFirst()) {
        if (const auto copy = saved_->find(entry.address)) {
            ShownPage fromCopy = entry;
            fromCopy.kind = ShownPage::Kind::SavedCopy;
            fromCopy.savedAt = copy->savedAt;
            fromCopy.afterFailedLoad = false;
            shown_.show(fromCopy, showing);
            showCopy(copy->filePath);
            return;
        }
    }
    ShownPage live = entry;
    live.kind = ShownPage::Kind::LiveEntry;
    if (openInPane(*homePane_, live.address))
        shown_.show(std::move(live), showing);
}

bool HomeWindow::showSavedCopy(const QString& address)
{
    const auto copy = saved_ ? saved_->find(address) : std::nullopt;
    if (!copy)
        return false;
    ShownPage page;
    page.kind = ShownPage::Kind::SavedCopy;
    page.keyword = copy->keywords.value(0);
    page.address = address;
    page.savedAt = copy->savedAt;
    shown_.show(std::move(page), EntryOnScreen::Showing::Read);
    showCopy(copy->filePath);
    return true;
}

void HomeWindow::showCopy(const QString& filePath)
{
    fitToMainWindow();
    static_cast<PanePage*>(homePane_->page())->showSavedCopy(filePath);
}

void HomeWindow::loadLiveAgain()
{
    const ShownPage* now = shown_.page();
    if (!now || now->kind != ShownPage::Kind::SavedCopy)
        return;
    ShownPage live = *now;
    live.kind = ShownPage::Kind::LiveEntry;
    live.savedAt = {};
    live.afterFailedLoad = false;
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
        openInPane(*homePane_, page.address);
        return;
    case ShownPage::Kind::OwnPage:
        pane->showLocalPage(page.html);
        return;
    case ShownPage::Kind::SavedCopy:
        if (const auto copy = saved_ ? saved_->find(page.address) : std::nullopt) {
            showCopy(copy->filePath);
            return;
        }
        // The copy was removed since: the live page in its place.
        ShownPage live = page;
        live.kind = ShownPage::Kind::LiveEntry;
        live.savedAt = {};
        live.afterFailedLoad = false;
        shown_.replaceCurrent(live);
        openInPane(*homePane_, live.address);
        return;
    }
}

void HomeWindow::setSavedCopyBar(const ShownPage* page)
{
    if (page && page->kind == ShownPage::Kind::SavedCopy) {
        savedCopyBar_->showFor(page->savedAt, page->afterFailedLoad
                                                  ? SavedCopyBar::Reason::LoadFailed
                                                  : SavedCopyBar::Reason::Chosen);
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
    if (saver_ && now && now->kind == ShownPage::Kind::LiveEntry)
        saver_->save(*homePane_->page(), now->address, {now->keyword});
}

void HomeWindow::showLocalPage(const QString& html)
{
    ShownPage page;
    page.kind = ShownPage::Kind::OwnPage;
    page.html = html;
    shown_.show(std::move(page), EntryOnScreen::Showing::Read);
    static_cast<PanePage*>(homePane_->page())->showLocalPage(html);
}

void HomeWindow::showLocalPageAgain(const QString& html)
{
    const ShownPage* now = shown_.page();
    if (!now || now->kind != ShownPage::Kind::OwnPage)
        return showLocalPage(html);
    ShownPage page = *now;
    page.html = html;
    shown_.replaceCurrent(std::move(page));
    static_cast<PanePage*>(homePane_->page())->showLocalPage(html);
}

void HomeWindow::onNetworkLoadFailed(const QUrl& url)
{
    auto* page = static_cast<PanePage*>(homePane_->page());
    const PageColours colours = pageColours(palette());
    const ShownPage* now = shown_.page();
    if (now && now->kind == ShownPage::Kind::StartSite && startFacts_) {
        page->showLocalPage(startPageHtml(startFacts_(), colours));
        return;
    }
    if (now && now->kind == ShownPage::Kind::LiveEntry) {
        if (const auto copy = saved_ ? saved_->find(now->address) : std::nullopt) {
            ShownPage standIn = *now;
            standIn.kind = ShownPage::Kind::SavedCopy;
            standIn.savedAt = copy->savedAt;
            standIn.afterFailedLoad = true;
            shown_.replaceCurrent(std::move(standIn));
            showCopy(copy->filePath);
            return;
        }
        page->showLocalPage(
            entryNotLoadedHtml(now->keyword, url.toString(), colours,
                               saved_ ? SavedCopyNote::NoneSaved : SavedCopyNote::None));
        return;
    }
    page->showLocalPage(pageNotLoadedHtml(url.toString(), colours));
}

void HomeWindow::showStartPageAgain()
{
    const ShownPage* now = shown_.page();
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
        navigate(context_.endpoints.searchEngine + u'/');
        return;
    case PaneCommand::Stop:
    case PaneCommand::Refresh:
        lexivane::runPaneCommand(*homePane_, command, context_.endpoints);
        return;
    }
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
    for (QWidget* bar :
         {static_cast<QWidget*>(savedCopyBar_), static_cast<QWidget*>(noArticleLine_)}) {
        if (!bar->isVisible())
            continue;
        const int barHeight = bar->sizeHint().height();
        bar->setGeometry(area.left(), pane.top(), area.width(), barHeight);
        pane.setTop(pane.top() + barHeight);
    }
    homePane_->setGeometry(pane);
    readerPane_->setGeometry(pane);
    placeOfflineNotice(pane);
}

} // namespace lexivane
