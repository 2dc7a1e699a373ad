#include "PopupWindow.h"

#include "ui/browser/PanePage.h"
#include "ui/browser/SavedCopyBar.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QLoggingCategory>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

// Off unless asked for: the moments the popup shows, for timing it from outside.
Q_LOGGING_CATEGORY(lcPopup, "lexivane.popup", QtWarningMsg)

namespace lexivane {

namespace {

const QString kFrontPane = QStringLiteral("popupPane");
const QString kBehindPane = QStringLiteral("popupLivePane");

PanePage& pageOf(QWebEngineView& pane)
{
    return *static_cast<PanePage*>(pane.page());
}

} // namespace

PopupWindow::PopupWindow(double zoomFactor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PopupWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new PopupHeader(this);
    connect(header_, &PopupHeader::favoriteToggleRequested, this,
            &PopupWindow::favoriteToggleRequested);
    savedCopyBar_ = new SavedCopyBar(this);
    connect(savedCopyBar_, &SavedCopyBar::liveRequested, this, [this] {
        if (liveWaiting_)
            return bringBehindToFront();
        const QString address = copyOf_;
        showLive(address);
        Q_EMIT liveAsked();
    });
    panes_ = new QStackedLayout;
    paneA_ = newPane(kFrontPane, this);
    paneB_ = newPane(kBehindPane, this);
    for (QWebEngineView* pane : {paneA_, paneB_}) {
        pane->setZoomFactor(zoomFactor);
        panes_->addWidget(pane);
        PanePage* page = &pageOf(*pane);
        connect(page, &PanePage::localCommandChosen, this, &PopupWindow::localCommandChosen);
        connect(page, &PanePage::networkLoadFailed, this, [this, pane](const QUrl& url) {
            if (pane == front()) {
                Q_EMIT liveLoadFailed(url);
            } else if (!liveAddress_.isEmpty()) {
                // The copy stays, and says the live page could not be had now.
                savedCopyBar_->showFor(savedAt_, SavedCopyBar::Reason::LoadFailed);
                liveAddress_.clear();
                Q_EMIT liveBehindFailed();
            }
        });
        connect(page, &PanePage::linkFollowed, this, [this, pane](const QUrl& url) {
            if (pane != front())
                return;
            // A link out of a saved copy leaves the copy, and its live page behind.
            if (!savedAt_.isNull()) {
                stopBehind();
                forgetCopy();
            }
            Q_EMIT linkFollowed(url);
        });
        connect(page, &QWebEnginePage::loadFinished, this, [this, pane](bool ok) {
            if (ok && pane == front() && !savedAt_.isNull() && pane->url().isLocalFile())
                qCInfo(lcPopup, "saved copy shown");
        });
        connect(page, &PanePage::webLoadSucceeded, this, [this, pane] {
            if (pane == front()) {
                Q_EMIT liveLoaded();
            } else if (!liveAddress_.isEmpty()) {
                if (!copyIsBeingRead())
                    return bringBehindToFront();
                // The reader keeps the copy and its place in it until they ask.
                liveWaiting_ = true;
                savedCopyBar_->showFor(savedAt_, SavedCopyBar::Reason::LiveReady);
            }
        });
        watchForReading(pane);
    }
    panes_->setCurrentWidget(paneA_);
    layout->addWidget(header_);
    layout->addWidget(savedCopyBar_);
    layout->addLayout(panes_, 1);

    addShortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), [this] { Q_EMIT favoriteToggleRequested(); });
    addShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { Q_EMIT backRequested(); });
    addShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { Q_EMIT forwardRequested(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { Q_EMIT zoomInRequested(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { Q_EMIT zoomInRequested(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { Q_EMIT zoomOutRequested(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { Q_EMIT actualSizeRequested(); });
    addShortcut(QKeySequence::Copy,
                [this] { front()->page()->triggerAction(QWebEnginePage::Copy); });
}

void PopupWindow::watchForReading(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool PopupWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The engine puts its own widget in the pane, which takes the keys.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            watchForReading(child);
        break;
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (!savedAt_.isNull()) {
            for (QObject* at = watched; at; at = at->parent())
                if (at == front()) {
                    copyTouched_ = true;
                    break;
                }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool PopupWindow::copyIsBeingRead() const
{
    const QWebEnginePage* page = front()->page();
    return copyTouched_ || page->hasSelection() || !page->scrollPosition().isNull();
}

void PopupWindow::forgetCopy()
{
    savedAt_ = {};
    copyOf_.clear();
    copyTouched_ = false;
    liveWaiting_ = false;
    savedCopyBar_->hide();
}

void PopupWindow::addShortcut(const QKeySequence& keys, const std::function<void()>& action)
{
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
}

QWebEngineView* PopupWindow::front() const
{
    return static_cast<QWebEngineView*>(panes_->currentWidget());
}

QWebEngineView* PopupWindow::behind() const
{
    return front() == paneA_ ? paneB_ : paneA_;
}

void PopupWindow::stopBehind()
{
    liveAddress_.clear();
    liveWaiting_ = false;
    behind()->stop();
}

void PopupWindow::showLive(const QString& address)
{
    stopBehind();
    forgetCopy();
    painted_ = false;
    openInPane(*front(), address);
}

void PopupWindow::showSavedCopy(const QString& filePath, const QDateTime& savedAt,
                                const QString& address, CopyShowing showing)
{
    stopBehind();
    forgetCopy();
    painted_ = false;
    savedAt_ = savedAt;
    copyOf_ = address;
    savedCopyBar_->showFor(savedAt, showing == CopyShowing::StandIn
                                        ? SavedCopyBar::Reason::LoadFailed
                                        : SavedCopyBar::Reason::Chosen);
    pageOf(*front()).showSavedCopy(filePath);
    // The live page comes in behind the copy; should it fail, the copy stays.
    if (showing == CopyShowing::LiveBehind && openInPane(*behind(), address))
        liveAddress_ = address;
}

QWebEnginePage& PopupWindow::frontPage() const
{
    return *front()->page();
}

void PopupWindow::bringBehindToFront()
{
    QWebEngineView* live = behind();
    QWebEngineView* copy = front();
    liveAddress_.clear();
    forgetCopy();
    panes_->setCurrentWidget(live);
    live->setObjectName(kFrontPane);
    copy->setObjectName(kBehindPane);
    // The copy's pane is free for the next live page behind a copy.
    openInPane(*copy, QStringLiteral("about:blank"));
    Q_EMIT liveTookOver();
}

void PopupWindow::showLocalPage(const QString& html)
{
    stopBehind();
    forgetCopy();
    painted_ = false;
    pageOf(*front()).showLocalPage(html);
}

double PopupWindow::zoomFactor() const
{
    return front()->zoomFactor();
}

void PopupWindow::setZoomFactor(double factor)
{
    paneA_->setZoomFactor(factor);
    paneB_->setZoomFactor(factor);
}

bool PopupWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        qCInfo(lcPopup, "popup painted");
    }
    // Unpinned, the popup goes as soon as the user turns to another window; the
    // check waits a turn, since focus can move between windows of this program.
    if (event->type() == QEvent::WindowDeactivate && !isPinned())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow() && !isPinned())
                close();
        });
    return QWidget::event(event);
}

void PopupWindow::closeEvent(QCloseEvent* event)
{
    stopBehind();
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace lexivane
