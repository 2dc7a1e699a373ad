#include "BrowserChildWindow.h"

#include "BrowserTexts.h"
#include "FindBar.h"
#include "PaneContextMenu.h"
#include "PanePage.h"
#include "ui/widgets/Twips.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QWebEngineView>

namespace lexivane {

BrowserChildWindow::BrowserChildWindow(const AppContext& context, const Settings& settings,
                                       bool online, HostDimensionsSource host, SearchPageCopy copy,
                                       QWidget* parent)
    : QWidget(parent), context_(context), settings_(settings), online_(online),
      host_(std::move(host)), searchPage_(searchPageText(context.endpoints, copy))
{
    setWindowTitle(kChildWindowCaption);

    offlineNotice_ = new QLabel(kOfflineNotice, this);
    offlineNotice_->setObjectName(QStringLiteral("offlineNotice"));
    offlineNotice_->setWordWrap(true);
    offlineNotice_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    offlineNotice_->hide();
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

void BrowserChildWindow::placeFrame(const QRect& rule)
{
    QWidget& shown = frame();
    const QWidget* area = &shown != this ? shown.parentWidget() : nullptr;
    shown.setGeometry(area ? keptInsideChildArea(rule, area->size()) : rule);
}

QWebEngineView* BrowserChildWindow::makePane(const QString& name)
{
    pane_ = newPane(name, this);
    pane_->setZoomFactor(settings_.zoomFactor());
    installPaneContextMenu(*pane_, context_.desktop,
                           [this](const QString& text) { Q_EMIT webSearchRequested(text); });
    connect(static_cast<PanePage*>(pane_->page()), &PanePage::localCommandChosen, this,
            &BrowserChildWindow::runLocalCommand);
    return pane_;
}

void BrowserChildWindow::addCompanionPane(QWebEngineView* pane)
{
    pane->setZoomFactor(zoomFactor());
    companions_.append(pane);
}

void BrowserChildWindow::runLocalCommand(const QString& command, const QString& argument, int from)
{
    if (command == kTryAgainCommand) {
        // The start page's link goes back to the maker's site, and may come back here.
        openInPane(*pane_, argument);
    } else if (command == kOpenInBrowserCommand) {
        context_.desktop.openInBrowser(argument);
    } else {
        // The program's other commands, for whoever registered them.
        Q_EMIT localCommandChosen(command, argument, from);
    }
}

bool BrowserChildWindow::fillsChildArea()
{
    return settings_.pagesFillWindow() && &frame() != this && frame().parentWidget();
}

void BrowserChildWindow::fitToMainWindow()
{
    // Resizing the frame notifies this window again; that second pass finds the
    // size already right and only places the controls.
    if (layingOut_)
        return;
    layingOut_ = true;
    if (fillsChildArea()) {
        frame().setGeometry(frame().parentWidget()->rect());
        layOutFilled();
    } else if (host_) {
        layOutFor(host_());
    }
    placeFindBar();
    layingOut_ = false;
}

double BrowserChildWindow::zoomFactor() const
{
    return pane_ ? pane_->zoomFactor() : settings_.zoomFactor();
}

void BrowserChildWindow::setZoomFactor(double factor)
{
    if (pane_)
        pane_->setZoomFactor(factor);
    for (QWebEngineView* companion : std::as_const(companions_))
        companion->setZoomFactor(factor);
}

void BrowserChildWindow::reloadPage()
{
    if (pane_)
        pane_->reload();
}

void BrowserChildWindow::showFindBar()
{
    QWebEngineView* pane = paneOnScreen();
    if (!pane)
        return;
    // The strip searches the pane it was made for.
    if (findBar_ && findBarPane_ != pane) {
        delete findBar_;
        findBar_ = nullptr;
    }
    if (!findBar_) {
        findBar_ = new FindBar(*pane, this);
        findBarPane_ = pane;
    }
    placeFindBar();
    findBar_->open();
}

void BrowserChildWindow::placeFindBar()
{
    if (!findBar_ || !pane_)
        return;
    const QRect pane = pane_->geometry();
    const int height = findBar_->sizeHint().height();
    findBar_->setGeometry(pane.left(), pane.bottom() + 1 - height, pane.width(), height);
}

void BrowserChildWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitToMainWindow();
}

bool BrowserChildWindow::showPaneOrOfflineNotice(QWebEngineView& pane)
{
    pane.setVisible(online_);
    offlineNotice_->setVisible(!online_);
    return online_;
}

void BrowserChildWindow::placeOfflineNotice(const QRect& paneGeometry)
{
    offlineNotice_->setGeometry(paneGeometry);
}

} // namespace lexivane
