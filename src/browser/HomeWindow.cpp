#include "HomeWindow.h"

#include "BrowserTexts.h"
#include "PanePage.h"
#include "SearchPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QWebEngineView>

namespace lexivane {

HomeWindow::HomeWindow(AppContext& context, HostDimensionsSource host, QWidget* parent)
    : BrowserChildWindow(std::move(host), parent), context_(context)
{
    setObjectName(QStringLiteral("HomeWindow"));
    setWindowTitle(kChildWindowCaption);

    homePane = newPane(QStringLiteral("homePane"), this);
    offlineNotice = new QLabel(kOfflineNotice, this);
    offlineNotice->setObjectName(QStringLiteral("offlineNotice"));
    offlineNotice->setWordWrap(true);
    offlineNotice->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    offlineNotice->hide();
    searchPageSource =
        new QPlainTextEdit(searchPageText(context.endpoints, SearchPageCopy::Home), this);
    searchPageSource->setObjectName(QStringLiteral("searchPageSource"));
    searchPageSource->setReadOnly(true);
    searchPageSource->hide();
}

void HomeWindow::load()
{
    applyLayout();
    if (!context_.onlineAtStart) {
        homePane->hide();
        offlineNotice->show();
        return;
    }
    homePane->show();
    offlineNotice->hide();
    if (context_.pendingHomeAddress.isEmpty())
        context_.pendingHomeAddress = context_.endpoints.makerSite;
    openInPane(*homePane, context_.pendingHomeAddress);
    context_.pendingHomeAddress.clear();
}

void HomeWindow::layOut(const HostDimensions& host)
{
    const HomeLayout layout = homeLayout(host);
    frame().resize(px(layout.windowWidth), px(layout.windowHeight));
    homePane->setGeometry(0, 0, width(), px(layout.paneHeight));
    offlineNotice->setGeometry(0, 0, width(), px(layout.paneHeight));
}

} // namespace lexivane
