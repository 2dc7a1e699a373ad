#include "BrowserChildWindow.h"

#include "BrowserTexts.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QWebEngineView>

namespace lexivane {

BrowserChildWindow::BrowserChildWindow(AppContext& context, HostDimensionsSource host,
                                       SearchPageCopy copy, QWidget* parent)
    : QWidget(parent), context_(context), host_(std::move(host)),
      searchPage_(searchPageText(context.endpoints, copy))
{
    setWindowTitle(kChildWindowCaption);

    offlineNotice_ = new QLabel(kOfflineNotice, this);
    offlineNotice_->setObjectName(QStringLiteral("offlineNotice"));
    offlineNotice_->setWordWrap(true);
    offlineNotice_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    offlineNotice_->hide();
    searchPageSource_ = new QPlainTextEdit(searchPage_, this);
    searchPageSource_->setObjectName(QStringLiteral("searchPageSource"));
    searchPageSource_->setReadOnly(true);
    searchPageSource_->hide();
}

int BrowserChildWindow::px(int twips) const
{
    return twipsToPixels(twips, logicalDpiY());
}

QWidget& BrowserChildWindow::frame()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return *sub;
    return *this;
}

void BrowserChildWindow::fitToMainWindow()
{
    // Resizing the frame notifies this window again; that second pass finds the
    // size already right and only places the controls.
    if (layingOut_ || !host_)
        return;
    layingOut_ = true;
    layOutFor(host_());
    layingOut_ = false;
}

void BrowserChildWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitToMainWindow();
}

bool BrowserChildWindow::showPaneOrOfflineNotice(QWebEngineView& pane)
{
    const bool online = context_.onlineAtStart;
    pane.setVisible(online);
    offlineNotice_->setVisible(!online);
    return online;
}

void BrowserChildWindow::placeOfflineNotice(const QRect& paneGeometry)
{
    offlineNotice_->setGeometry(paneGeometry);
}

} // namespace lexivane
