#include "WebSearchWindow.h"

#include "BrowserTexts.h"
#include "PaneCommands.h"
#include "PanePage.h"
#include "SearchPage.h"
#include "platform/ClickableLabel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QWebEngineView>

namespace lexivane {

namespace {

// Heights of the toolbar and the address row, in twips.
constexpr int kToolbarHeight = 540;
constexpr int kAddressRowHeight = 375;

const QString kBlankPage = QStringLiteral("about:blank");

} // namespace

WebSearchWindow::WebSearchWindow(AppContext& context, HostDimensionsSource host, QWidget* parent)
    : BrowserChildWindow(std::move(host), parent), context_(context)
{
    setObjectName(QStringLiteral("WebSearchWindow"));
    setWindowTitle(kChildWindowCaption);

    buildToolbar();
    forumAdLink =
        new ClickableLabel(QStringLiteral("Talk with other seekers in the Lexivane forum"), this);
    forumAdLink->setObjectName(QStringLiteral("forumAdLink"));
    forumAdLink->setCursor(Qt::PointingHandCursor);

    addressRow = new QWidget(this);
    addressRow->setObjectName(QStringLiteral("addressRow"));
    addressLabel = new QLabel(QStringLiteral("&Address:"), addressRow);
    addressLabel->setObjectName(QStringLiteral("addressLabel"));
    addressLabel->adjustSize();
    addressLabel->move(0, px(60));
    addressHistory = new QComboBox(addressRow);
    addressHistory->setObjectName(QStringLiteral("addressHistory"));
    addressHistory->setGeometry(addressLabel->width(), px(30), px(9000), px(315));
    addressLabel->setBuddy(addressHistory);
    // Choosing an address from the history opens it again.
    connect(addressHistory, &QComboBox::activated, this,
            [this](int index) { openInPane(*resultsPane, addressHistory->itemText(index)); });

    resultsPane = newPane(QStringLiteral("resultsPane"), this);
    connect(resultsPane, &QWebEngineView::loadFinished, this, &WebSearchWindow::onLoadFinished);
    offlineNotice = new QLabel(kOfflineNotice, this);
    offlineNotice->setObjectName(QStringLiteral("offlineNotice"));
    offlineNotice->setWordWrap(true);
    offlineNotice->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    offlineNotice->hide();
    searchPageSource =
        new QPlainTextEdit(searchPageText(context.endpoints, SearchPageCopy::WebSearch), this);
    searchPageSource->setObjectName(QStringLiteral("searchPageSource"));
    searchPageSource->setReadOnly(true);
    searchPageSource->hide();
}

void WebSearchWindow::buildToolbar()
{
    paneToolbar = new QToolBar(this);
    paneToolbar->setObjectName(QStringLiteral("paneToolbar"));
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_ArrowBack,     QStyle::SP_ArrowForward, QStyle::SP_BrowserStop,
        QStyle::SP_BrowserReload, QStyle::SP_DirHomeIcon,  QStyle::SP_FileDialogContentsView};
    for (int i = 0; i < paneCommandKeys().size(); ++i) {
        const QString key = paneCommandKeys()[i];
        QAction* button = paneToolbar->addAction(style()->standardIcon(pictures[i]), key);
        button->setObjectName(key);
        button->setData(key);
        connect(button, &QAction::triggered, this,
                [this, key] { runPaneCommand(*resultsPane, key, context_.endpoints); });
    }
}

void WebSearchWindow::load(const QString& searchBoxText)
{
    paneToolbar->update();
    applyLayout();
    if (!context_.onlineAtStart) {
        resultsPane->hide();
        offlineNotice->show();
        return;
    }
    resultsPane->show();
    offlineNotice->hide();
    firstLoadHandled = false;
    addressHistory->move(addressLabel->width(), addressLabel->y());
    pendingQuery = webSearchQuery(searchBoxText);
    openInPane(*resultsPane, kBlankPage);
}

void WebSearchWindow::onLoadFinished()
{
    const QString address = resultsPane->url().toString();
    setWindowTitle(resultsPane->title());

    if (!firstLoadHandled) {
        firstLoadHandled = true;
        if (address == kBlankPage)
            fillSearchPage(*resultsPane, searchPageSource->toPlainText(), pendingQuery);
    }
    if (address.contains(kBlankPage))
        return;
    setWindowTitle(resultsPane->title());
    rememberShownAddress(address);
}

void WebSearchWindow::rememberShownAddress(const QString& address)
{
    const int shownBefore =
        addressHistory->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (shownBefore >= 0)
        addressHistory->removeItem(shownBefore);
    addressHistory->insertItem(0, address);
    addressHistory->setCurrentIndex(0);
}

void WebSearchWindow::layOut(const HostDimensions& host)
{
    const SearchWindowLayout layout = searchWindowLayout(host);
    frame().setGeometry(px(layout.left), px(layout.top), px(layout.windowWidth),
                        px(layout.windowHeight));

    const int toolbarHeight = px(kToolbarHeight);
    const int toolbarWidth = qMin(paneToolbar->sizeHint().width(), width());
    paneToolbar->setGeometry(0, 0, toolbarWidth, toolbarHeight);
    forumAdLink->setGeometry(toolbarWidth, 0, qMax(0, width() - toolbarWidth), toolbarHeight);
    addressRow->setGeometry(0, toolbarHeight, width(), px(kAddressRowHeight));

    const int paneTop = toolbarHeight + px(kAddressRowHeight);
    const QRect pane(0, paneTop, width() - px(layout.paneWidthShortfall), px(layout.paneHeight));
    resultsPane->setGeometry(pane);
    offlineNotice->setGeometry(pane);
}

} // namespace lexivane
