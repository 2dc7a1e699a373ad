#include "PopupWindow.h"

#include "PopupKeys.h"
#include "PopupReader.h"
#include "core/platform/PopupPlacement.h"
#include "ui/browser/PanePage.h"
#include "ui/browser/SavedCopyBar.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QLoggingCategory>
#include <QScreen>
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
    // What the popup shows never sets its size: a long keyword or a note does not
    // widen it, as the layout's minimum size would otherwise.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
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
    // The definition first, over the pane, when the page has an article.
    reader_ = new PopupReader({paneA_, paneB_}, this);
    reader_->setZoomFactor(zoomFactor);
    connect(reader_, &PopupReader::linkChosen, this,
            [this](const QUrl& url) { openInPane(*front(), url.toString()); });
    layout->addWidget(header_);
    layout->addWidget(savedCopyBar_);
    layout->addLayout(panes_, 1);

    addShortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
    addShortcut(kPopupFavoriteKeys, [this] { Q_EMIT favoriteToggleRequested(); });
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

void PopupWindow::setEntryCheck(const ArticleExtractor::EntryCheck& check)
{
    reader_->setEntryCheck(check);
}

double PopupWindow::zoomFactor() const
{
    return front()->zoomFactor();
}

void PopupWindow::setZoomFactor(double factor)
{
    paneA_->setZoomFactor(factor);
    paneB_->setZoomFactor(factor);
    reader_->setZoomFactor(factor);
}

namespace {

// The frame the window manager drew around a shown window, when it drew one.
std::optional<QMargins> frameAround(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect contents = window.geometry();
    if (!window.isVisible() || frame == contents || !frame.contains(contents))
        return std::nullopt;
    return QMargins(contents.left() - frame.left(), contents.top() - frame.top(),
                    frame.right() - contents.right(), frame.bottom() - contents.bottom());
}

} // namespace

QMargins PopupWindow::knownFrame()
{
    // The popup's own frame once the window manager has drawn it; before that,
    // another window of the program's tells what to expect.
    if (const std::optional<QMargins> own = frameAround(*this)) {
        frame_ = *own;
        return frame_;
    }
    if (frame_.isNull()) {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (const std::optional<QMargins> other = frameAround(*window)) {
                frame_ = *other;
                break;
            }
        }
    }
    return frame_;
}

void PopupWindow::placeBeside(std::optional<QPoint> pointer)
{
    QScreen* screen = pointer ? QGuiApplication::screenAt(*pointer) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = knownFrame();
    // The user cannot make it larger than the screen takes either.
    setMaximumSize(largestPopupSize(area, frame));
    const QSize size = openingSize_.isValid() ? openingSize_ : this->size();
    const QRect placed = placePopup(size, pointer, area, frame);
    setGeometry(placed);
    placedFor_ = pointer;
    placedSize_ = placed.size();
    placedWithFrame_ = frame;
    awaitingFrame_ = true;
}

void PopupWindow::placeAgainOnceFramed()
{
    // The first popup is placed before the window manager framed it: once the
    // frame is known, it moves so that the frame, too, clears the pointer.
    if (!awaitingFrame_ || !frameAround(*this))
        return;
    awaitingFrame_ = false;
    if (knownFrame() != placedWithFrame_) {
        placeBeside(placedFor_);
        awaitingFrame_ = false;
    }
}

std::optional<QSize> PopupWindow::sizeMadeByUser() const
{
    // The popup's content never changes its size, so any other size than the one
    // it was placed at is the user's.
    if (placedSize_.isValid() && size() != placedSize_)
        return size();
    return std::nullopt;
}

bool PopupWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate)
        placeAgainOnceFramed();
    // A dialog of the main window (a message, Import Favorites) blocks the popup
    // while it is open, and its end gives the keyboard back to the main window:
    // the popup on top takes it back.
    if (event->type() == QEvent::WindowUnblocked && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !QApplication::activeModalWidget()) {
                raise();
                activateWindow();
            }
        });
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        qCInfo(lcPopup, "popup painted");
    }
    if (event->type() == QEvent::Show)
        ++showings_;
    // Unpinned, the popup goes as soon as the user turns to another window; the
    // check waits a turn, since focus can move between windows of this program.
    // Closing deactivates it too: that check is over should it show again meanwhile.
    if (event->type() == QEvent::WindowDeactivate && !isPinned())
        QTimer::singleShot(0, this, [this, showing = showings_] {
            if (showing == showings_ && isVisible() && !isActiveWindow() && !isPinned())
                close();
        });
    return QWidget::event(event);
}

void PopupWindow::closeEvent(QCloseEvent* event)
{
    stopBehind();
    // A pin holds this popup open, not the next one.
    header_->setPinned(false);
    awaitingFrame_ = false;
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace lexivane
