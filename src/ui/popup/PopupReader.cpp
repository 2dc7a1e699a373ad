/*
 * Lays a reader view over whichever stacked web pane is visible, typesetting an extracted
 * article's lead or whole text as HTML. Each pane gets its own ArticleExtractor, appended in the
 * same order as panes_, so panes_.indexOf(pane) finds that pane's extractor. Loads and extractor
 * signals from a pane that is not on screen are ignored. part_ records what is shown, and showPart
 * switches it, hiding the reader for None. The no-article line belongs to the parent, not to the
 * reader, so it can stay visible while the reader is hidden.
 */
#include "PopupReader.h"

#include "ui/browser/LocalPageServer.h"
#include "ui/browser/PanePage.h"
#include "ui/browser/ReaderPane.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

// The popup's category: the moment the lead is on screen, for timing it from outside.
Q_LOGGING_CATEGORY(lcPopupLead, "lexivane.popup", QtWarningMsg)

namespace lexivane {

PopupReader::PopupReader(const QList<QWebEngineView*>& panes, QWidget* parent)
    : QWidget(parent), panes_(panes)
{
    setObjectName(QStringLiteral("popupReader"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    readerPane_ = newReaderPane(QStringLiteral("popupReaderPane"), this);
    connect(&readerPageOf(*readerPane_), &ReaderWebPage::linkChosen, this,
            &PopupReader::linkChosen);
    connect(readerPane_->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // part_ is read when the load finishes, so only a lead page is logged and a whole article
        // is not.
        if (ok && part_ == Part::Lead)
            qCInfo(lcPopupLead, "lead shown");
    });
    layout->addWidget(readerPane_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 4, 6, 4);
    wholeButton_ = new QPushButton(QStringLiteral("Read the Whole Entry"), this);
    wholeButton_->setObjectName(QStringLiteral("readWholeEntryButton"));
    pageButton_ = new QPushButton(QStringLiteral("Show the Page"), this);
    pageButton_->setObjectName(QStringLiteral("showThePageButton"));
    buttons->addWidget(wholeButton_);
    buttons->addWidget(pageButton_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The reader switches to Whole at once, showing what it has. If that is only a beginning, the
    // on-screen pane's extractor reads the rest, and articleFound later redraws it in place.
    connect(wholeButton_, &QPushButton::clicked, this, [this] {
        // A long article's beginning stands in for it while the rest is read.
        showPart(Part::Whole);
        if (!whole_)
            extractors_.value(panes_.indexOf(paneOnScreen()))->readWhole();
    });
    connect(pageButton_, &QPushButton::clicked, this, [this] {
        // The whole article asked for earlier is not wanted any more.
        extractors_.value(panes_.indexOf(paneOnScreen()))->cancel();
        showPart(Part::None);
    });
    hide();
    // Parented to the popup rather than to this widget, the line survives showPart(None), which
    // hides the reader.
    noArticleLine_ = new QLabel(
        QStringLiteral("No article was found on this page; it is shown as it is."), parent);
    noArticleLine_->setObjectName(QStringLiteral("popupNoArticleLine"));
    noArticleLine_->setContentsMargins(6, 2, 6, 2);
    noArticleLine_->setAutoFillBackground(true);
    // The placeholder colour gives the line a muted text colour.
    noArticleLine_->setForegroundRole(QPalette::PlaceholderText);
    noArticleLine_->hide();
    for (QWebEngineView* pane : panes_)
        watch(pane);
}

void PopupReader::watch(QWebEngineView* pane)
{
    // The cast requires each pane's page to be a PanePage.
    auto* page = static_cast<PanePage*>(pane->page());
    auto* extractor = new ArticleExtractor(*page, this);
    extractors_.append(extractor);
    // This filter lets the reader follow the pane's geometry.
    pane->installEventFilter(this);
    // A new page in the pane on screen takes the old article away; a page loading
    // behind a saved copy leaves the copy's.
    connect(page, &QWebEnginePage::loadStarted, this, [this, pane, extractor] {
        if (pane != paneOnScreen())
            return;
        extractor->cancel();
        noArticleLine_->hide();
        showPart(Part::None);
    });
    // The lead needs only a long article's beginning; the whole is read when asked for.
    connect(page, &PanePage::documentReady, this, [this, pane, extractor] {
        // Only the pane on screen is read, and only its beginning at first.
        if (pane == paneOnScreen())
            extractor->read();
    });
    // Trace: the user clicks "Read the Whole Entry", so part_ is Whole and shows the beginning.
    // articleFound then calls found(article, true) and shows Whole in place, keeping the reader's
    // scroll. Any other find shows the lead.
    const auto found = [this, pane](const ExtractedArticle& article, bool whole) {
        if (pane != paneOnScreen())
            return;
        article_ = article;
        whole_ = whole;
        noArticleLine_->hide();
        if (part_ == Part::Whole)
            showPart(Part::Whole, InPlace::Yes);
        else
            showPart(Part::Lead);
    };
    connect(extractor, &ArticleExtractor::beginningFound, this,
            [found](const ExtractedArticle& beginning) { found(beginning, false); });
    connect(extractor, &ArticleExtractor::articleFound, this,
            [found](const ExtractedArticle& article) { found(article, true); });
    connect(extractor, &ArticleExtractor::noArticle, this, [this, pane] {
        if (pane != paneOnScreen())
            return;
        // A long article's beginning may be on screen while its whole, read when
        // asked for, turns out no article.
        showPart(Part::None);
        // cover places the line at the pane's foot even though the reader is hidden.
        cover(*pane);
        noArticleLine_->show();
        // raise keeps the line above the pane, which shares its parent.
        noArticleLine_->raise();
    });
}

void PopupReader::setEntryCheck(const ArticleExtractor::EntryCheck& check)
{
    for (ArticleExtractor* extractor : std::as_const(extractors_))
        extractor->setEntryCheck(check);
}

void PopupReader::setZoomFactor(double factor)
{
    readerPane_->setZoomFactor(factor);
}

QWebEngineView* PopupReader::paneOnScreen() const
{
    // The first pane visible within the parent wins. Without one, it falls back to the first pane,
    // or to nullptr when there are no panes.
    for (QWebEngineView* pane : panes_)
        if (pane->isVisibleTo(parentWidget()))
            return pane;
    return panes_.value(0);
}

void PopupReader::showPart(Part part, InPlace inPlace)
{
    part_ = part;
    if (part == Part::None) {
        hide();
        return;
    }
    // Colours come from the current palette on every show, so a palette change applies at the next
    // part shown.
    const ReaderStyle style{pageColours(palette())};
    const QString html =
        part == Part::Lead ? leadPageHtml(article_, style) : readerPageHtml(article_, style);
    if (inPlace == InPlace::Yes)
        readerPageOf(*readerPane_).showHtmlInPlace(html);
    else
        readerPageOf(*readerPane_).showHtml(html);
    // The whole-entry button is only offered over a lead.
    wholeButton_->setVisible(part == Part::Lead);
    if (QWebEngineView* pane = paneOnScreen()) {
        // The reader takes the pane's zoom, so switching to it keeps the text size.
        readerPane_->setZoomFactor(pane->zoomFactor());
        cover(*pane);
    }
    QWidget::show();
    // raise lifts the reader above the stacked panes, which share its parent.
    raise();
}

void PopupReader::cover(const QWebEngineView& pane)
{
    // The pane's geometry is in its parent's coordinates, so the reader and the line must share
    // that parent.
    const QRect area = pane.geometry();
    setGeometry(area);
    const int lineHeight = noArticleLine_->sizeHint().height();
    // Example: a pane with top 40 and height 300 has bottom 339. With a line height of 20, y = 339
    // + 1 − 20 = 320, so the line fills rows 320–339, the pane's last.
    noArticleLine_->setGeometry(area.left(), area.bottom() + 1 - lineHeight, area.width(),
                                lineHeight);
}

bool PopupReader::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // Show is included because a stacked pane that becomes current is shown rather than moved.
    // Resize and Move follow window resizing.
    if ((type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show) &&
        watched == paneOnScreen())
        cover(*static_cast<QWebEngineView*>(watched));
    // The event is passed on and never consumed.
    return QWidget::eventFilter(watched, event);
}

} // namespace lexivane
