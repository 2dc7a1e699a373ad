/*
 * Builds and drives the web-search window: a toolbar and a link along the top, an address row with
 * a history box, and the results pane below. startSearch opens a blank page. The first load that
 * finishes on that blank page gets the search page written in with the pending query, and the
 * engine's answer then loads in the pane. Each later finished load sets the window title and,
 * unless it is blank or one of the program's local pages, moves its address to the top of the
 * history. A network failure is replaced by a local page whose wording depends on whether the
 * search itself failed.
 */
#include "WebSearchWindow.h"

#include "BrowserTexts.h"
#include "LocalPageServer.h"
#include "PaneCommands.h"
#include "PanePage.h"
#include "ui/widgets/ClickableLabel.h"

#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <QWebEngineView>

namespace lexivane {

namespace {

// The address row's height, in twips (the toolbar's is kToolbarHeight).
constexpr int kAddressRowHeight = 375;
// The address label sits a little lower than the history box beside it, so that
// their texts share a baseline; the box is wide enough for a long address.
constexpr int kAddressLabelTop = 60;
// These offsets use the same units as kAddressRowHeight and go through px() when placed.
constexpr int kAddressHistoryTop = 30;
constexpr int kAddressHistoryWidth = 9000;
constexpr int kAddressHistoryHeight = 315;

const QString kBlankPage = QStringLiteral("about:blank");

} // namespace

WebSearchWindow::WebSearchWindow(const AppContext& context, const Settings& settings, bool online,
                                 HostDimensionsSource host, QWidget* parent)
    : BrowserChildWindow(context, settings, online, std::move(host), SearchPageCopy::WebSearch,
                         parent)
{
    setObjectName(QStringLiteral("WebSearchWindow"));

    // The commands always act on resultsPane_, which is made further down. The lambda reads it
    // only when a command runs, after construction.
    paneToolbar_ = newPaneToolbar(this, [this](PaneCommand command) {
        runPaneCommand(*resultsPane_, command, context_.endpoints);
    });
    paneToolbar_->setObjectName(QStringLiteral("paneToolbar"));
    forumAdLink_ = new ClickableLabel(kForumAdText, this);
    forumAdLink_->setObjectName(QStringLiteral("forumAdLink"));
    forumAdLink_->setCursor(Qt::PointingHandCursor);
    connect(forumAdLink_, &ClickableLabel::clicked, this, &WebSearchWindow::forumAdClicked);

    buildAddressRow();

    resultsPane_ = makePane(QStringLiteral("resultsPane"));
    connect(resultsPane_, &QWebEngineView::loadFinished, this, &WebSearchWindow::onLoadFinished);
    auto* page = static_cast<PanePage*>(resultsPane_->page());
    connect(page, &PanePage::networkLoadFailed, this, &WebSearchWindow::onNetworkLoadFailed);
}

void WebSearchWindow::buildAddressRow()
{
    addressRow_ = new QWidget(this);
    addressRow_->setObjectName(QStringLiteral("addressRow"));
    addressLabel_ = new QLabel(QStringLiteral("&Address:"), addressRow_);
    addressLabel_->setObjectName(QStringLiteral("addressLabel"));
    addressLabel_->adjustSize();
    addressLabel_->move(0, px(kAddressLabelTop));
    addressHistory_ = new QComboBox(addressRow_);
    addressHistory_->setObjectName(QStringLiteral("addressHistory"));
    // The box starts right after the label's adjusted width, so the label's text decides where the
    // box begins.
    addressHistory_->setGeometry(addressLabel_->width(), px(kAddressHistoryTop),
                                 px(kAddressHistoryWidth), px(kAddressHistoryHeight));
    // The buddy makes the label's &A mnemonic move focus to the history box.
    addressLabel_->setBuddy(addressHistory_);
    // Choosing an address from the history opens it again.
    connect(addressHistory_, &QComboBox::activated, this,
            [this](int index) { openInPane(*resultsPane_, addressHistory_->itemText(index)); });
}

void WebSearchWindow::startSearch(const QString& searchBoxText)
{
    paneToolbar_->update();
    fitToMainWindow();
    // When offline, the notice is shown and nothing below runs: no query is kept and no page is
    // requested.
    if (!showPaneOrOfflineNotice(*resultsPane_))
        return;
    // Cleared before the blank page opens, so the load about to finish is the one that gets
    // filled.
    firstLoadHandled_ = false;
    // Moves the box to the label's own top, so the two sit level from now on.
    addressHistory_->move(addressLabel_->width(), addressLabel_->y());
    pendingQuery_ = webSearchQuery(searchBoxText);
    openInPane(*resultsPane_, kBlankPage);
}

void WebSearchWindow::onLoadFinished()
{
    const QString address = resultsPane_->url().toString();
    setWindowTitle(resultsPane_->title());

    if (!firstLoadHandled_) {
        firstLoadHandled_ = true;
        // Only the first finished load may be filled, and only if it is still the blank page. If
        // it is some other address, the flag is set anyway, so no later load is filled.
        if (address == kBlankPage)
            fillSearchPage(*resultsPane_, searchPage(), pendingQuery_);
    }
    // The program's own pages are no addresses to go back to.
    if (address.contains(kBlankPage) ||
        resultsPane_->url().scheme() == QLatin1StringView(kLocalScheme))
        return;
    setWindowTitle(resultsPane_->title());
    rememberShownAddress(address);
}

void WebSearchWindow::onNetworkLoadFailed(const QUrl& url)
{
    // The search itself names its term and offers the saved entries instead; a
    // page reached from the results names what failed, as elsewhere.
    const QUrl engine(context_.endpoints.searchEngine);
    // A failure counts as the search's own only while a query is pending and the failed address
    // has the engine's scheme, host and port. The path is not compared, so any page on the
    // engine's host counts.
    const bool searchFailed = !pendingQuery_.isEmpty() && url.scheme() == engine.scheme() &&
                              url.host() == engine.host() && url.port() == engine.port();
    static_cast<PanePage*>(resultsPane_->page())
        ->showLocalPage(searchFailed ? webSearchNotLoadedHtml(pendingQuery_, url.toString(),
                                                              pageColours(palette()))
                                     : pageNotLoadedHtml(url.toString(), pageColours(palette())));
}

void WebSearchWindow::rememberShownAddress(const QString& address)
{
    // The match is exact and case-sensitive. An address already in the list is taken out and put
    // back at index 0, so the list holds no duplicates and runs most recent first.
    const int shownBefore =
        addressHistory_->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (shownBefore >= 0)
        addressHistory_->removeItem(shownBefore);
    addressHistory_->insertItem(0, address);
    addressHistory_->setCurrentIndex(0);
}

void WebSearchWindow::layOutFor(const HostDimensions& host)
{
    const SearchWindowLayout layout = searchWindowLayout(host);
    placeFrame(
        QRect(px(layout.left), px(layout.top), px(layout.windowWidth), px(layout.windowHeight)));
    const int paneTop = placeTopRows();
    // The pane's height is clipped to the room below the top rows and is never negative. Example:
    // with 500 left and a wanted 600, the pane gets 500.
    const QRect pane(0, paneTop, width() - px(layout.paneWidthShortfall),
                     qBound(0, px(layout.paneHeight), height() - paneTop));
    resultsPane_->setGeometry(pane);
    placeOfflineNotice(pane);
}

void WebSearchWindow::layOutFilled()
{
    const int paneTop = placeTopRows();
    // When filled, the pane takes the full width and all the height below the top rows. qMax keeps
    // the height at zero when the window is shorter than those rows.
    const QRect pane(0, paneTop, width(), qMax(0, height() - paneTop));
    resultsPane_->setGeometry(pane);
    placeOfflineNotice(pane);
}

int WebSearchWindow::placeTopRows()
{
    const int toolbarHeight = px(kToolbarHeight);
    // The toolbar keeps its hinted width unless the window is narrower. The link fills whatever is
    // left to its right, down to zero.
    const int toolbarWidth = qMin(paneToolbar_->sizeHint().width(), width());
    paneToolbar_->setGeometry(0, 0, toolbarWidth, toolbarHeight);
    forumAdLink_->setGeometry(toolbarWidth, 0, qMax(0, width() - toolbarWidth), toolbarHeight);
    addressRow_->setGeometry(0, toolbarHeight, width(), px(kAddressRowHeight));
    return toolbarHeight + px(kAddressRowHeight);
}

} // namespace lexivane
