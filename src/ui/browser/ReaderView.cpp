#include "ReaderView.h"

#include "LocalPageServer.h"
#include "PanePage.h"
#include "ReaderPane.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcReader, "lexivane.browser.reader", QtInfoMsg)

namespace lexivane {

ReaderView::ReaderView(QWebEngineView& pane, QWidget& window)
    : QObject(&window), pane_(pane), window_(window)
{
    noArticleLine_ = new QLabel(
        QStringLiteral("No article was found on this page; it is shown as it is."), &window);
    noArticleLine_->setObjectName(QStringLiteral("noArticleLine"));
    noArticleLine_->setContentsMargins(6, 2, 6, 2);
    noArticleLine_->setForegroundRole(QPalette::PlaceholderText);
    noArticleLine_->hide();

    auto* page = static_cast<PanePage*>(pane.page());
    extractor_ = new ArticleExtractor(*page, this);
    // A long article's beginning is shown first; the whole is read once that is
    // on screen (reading it meanwhile only slows the showing down) and takes its
    // place where the user has scrolled to by then.
    connect(extractor_, &ArticleExtractor::beginningFound, this,
            [this](const ExtractedArticle& beginning) {
                if (reading_ == Reading::Off || isStale())
                    return;
                readerPageOf(*readerPane_)
                    .showHtml(readerPageHtml(beginning, {pageColours(window_.palette())}));
                wholeWanted_ = true;
                setReading(Reading::Article);
            });
    connect(extractor_, &ArticleExtractor::articleFound, this,
            [this](const ExtractedArticle& article) {
                readingUnderWay_ = false;
                if (reading_ == Reading::Off || isStale())
                    return;
                const QString html = readerPageHtml(article, {pageColours(window_.palette())});
                if (reading_ == Reading::Article)
                    readerPageOf(*readerPane_).showHtmlInPlace(html);
                else
                    readerPageOf(*readerPane_).showHtml(html);
                setReading(Reading::Article);
            });
    connect(extractor_, &ArticleExtractor::noArticle, this, [this] {
        readingUnderWay_ = false;
        if (reading_ != Reading::Off && !isStale())
            setReading(Reading::NoArticle);
    });
    // The engine may tell a new page's start after its document is ready, or the
    // other way round: a reading goes on across a start, and its answer counts
    // only for the address it read.
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        if (reading_ != Reading::Off)
            setReading(Reading::Waiting);
    });
    connect(page, &PanePage::documentReady, this, [this] {
        if (reading_ != Reading::Off)
            read();
    });
    // A load that told no ready document (a jump inside the page) is read at its end.
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        if (reading_ == Reading::Waiting && !readingUnderWay_)
            read();
    });
    // A page slow to read is not hidden for long: it shows as it is until its
    // article comes; one whose document never got ready is given up.
    waitingPatience_.setSingleShot(true);
    waitingPatience_.setInterval(kBlankMs);
    connect(&waitingPatience_, &QTimer::timeout, this, [this] {
        if (reading_ != Reading::Waiting)
            return;
        if (readingUnderWay_)
            blank_->hide();
        else
            setReading(Reading::NoArticle);
    });
}

void ReaderView::makeReaderPane()
{
    // Made when first wanted: a pane costs the engine a page of its own.
    blank_ = new QWidget(&window_);
    blank_->setObjectName(QStringLiteral("readerBlank"));
    blank_->setAutoFillBackground(true);
    blank_->setBackgroundRole(QPalette::Base);
    blank_->hide();
    blank_->stackUnder(noArticleLine_);
    blank_->setGeometry(pane_.geometry());
    readerPane_ = newReaderPane(QStringLiteral("readerPane"), &window_);
    readerPane_->hide();
    readerPane_->stackUnder(noArticleLine_);
    readerPane_->setGeometry(pane_.geometry());
    readerPane_->setZoomFactor(pane_.zoomFactor());
    connect(&readerPageOf(*readerPane_), &ReaderWebPage::linkChosen, this, &ReaderView::linkChosen);
    connect(readerPane_->page(), &QWebEnginePage::loadFinished, this, [this] {
        if (!wholeWanted_ || reading_ != Reading::Article)
            return;
        wholeWanted_ = false;
        extractor_->readWhole();
    });
    Q_EMIT readerPaneMade(readerPane_);
}

void ReaderView::place(const QRect& paneGeometry)
{
    if (!readerPane_)
        return;
    blank_->setGeometry(paneGeometry);
    readerPane_->setGeometry(paneGeometry);
}

void ReaderView::setOn(bool on)
{
    if (on == (reading_ != Reading::Off))
        return;
    if (on && !readerPane_)
        makeReaderPane();
    extractor_->cancel();
    readingUnderWay_ = false;
    wholeWanted_ = false;
    if (!on) {
        setReading(Reading::Off);
        return;
    }
    setReading(Reading::Waiting);
    // The page on screen is read now, even while its images load; a document still
    // being parsed is read again when it is ready.
    if (!pane_.url().isEmpty())
        read();
}

bool ReaderView::covers() const
{
    return readerPane_ && readerPane_->isVisibleTo(&window_);
}

bool ReaderView::isStale()
{
    if (pane_.url() == readAddress_)
        return false;
    // The page on screen is another: it is read now.
    read();
    return true;
}

void ReaderView::read()
{
    readAddress_ = pane_.url();
    qCDebug(lcReader) << "reading" << pane_.url();
    readingUnderWay_ = true;
    wholeWanted_ = false;
    extractor_->read();
}

void ReaderView::setReading(Reading reading)
{
    qCDebug(lcReader) << "reading" << int(reading_) << "->" << int(reading) << pane_.url();
    reading_ = reading;
    if (reading == Reading::Waiting)
        waitingPatience_.start();
    else
        waitingPatience_.stop();
    // Offline at start, the notice stands where the panes would.
    if (readerPane_) {
        const bool paneShown = pane_.isVisibleTo(&window_);
        blank_->setVisible(paneShown && reading == Reading::Waiting);
        readerPane_->setVisible(paneShown && reading == Reading::Article);
    }
    const bool lineWanted = reading == Reading::NoArticle;
    if (lineWanted != noArticleLine_->isVisibleTo(&window_)) {
        noArticleLine_->setVisible(lineWanted);
        Q_EMIT lineToggled();
    }
}

} // namespace lexivane
