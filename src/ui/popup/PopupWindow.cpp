#include "PopupWindow.h"

#include "PopupReader.h"
#include "ui/browser/PanePage.h"
#include "ui/browser/SavedCopyBar.h"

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
        const QString address = liveAddress_;
        showLive(address);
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
                liveAddress_ = url.toString();
            }
        });
        connect(page, &QWebEnginePage::loadFinished, this, [this, pane](bool ok) {
            if (ok && pane == front() && !savedAt_.isNull() && pane->url().isLocalFile())
                qCInfo(lcPopup, "saved copy shown");
        });
        connect(page, &PanePage::webLoadSucceeded, this, [this, pane] {
            if (pane == behind() && !liveAddress_.isEmpty())
                bringBehindToFront();
        });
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
    behind()->stop();
}

void PopupWindow::showLive(const QString& address)
{
    stopBehind();
    savedAt_ = {};
    painted_ = false;
    savedCopyBar_->hide();
    openInPane(*front(), address);
}

void PopupWindow::showSavedCopy(const QString& filePath, const QDateTime& savedAt,
                                const QString& liveAddress)
{
    stopBehind();
    painted_ = false;
    savedAt_ = savedAt;
    savedCopyBar_->showFor(savedAt, SavedCopyBar::Reason::Chosen);
    pageOf(*front()).showSavedCopy(filePath);
    // The live page comes in behind the copy; should it fail, the copy stays.
    if (openInPane(*behind(), liveAddress))
        liveAddress_ = liveAddress;
}

void PopupWindow::bringBehindToFront()
{
    QWebEngineView* live = behind();
    QWebEngineView* copy = front();
    liveAddress_.clear();
    savedAt_ = {};
    savedCopyBar_->hide();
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
    savedAt_ = {};
    painted_ = false;
    savedCopyBar_->hide();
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
