#pragma once

#include "core/pages/ReaderArticle.h"
#include "ui/browser/ArticleExtractor.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QWebEngineView;

namespace lexivane {

// The definition first: over the popup's pane, the article's title, lead and
// first image, typeset by the program, with "Read the Whole Entry" (the article
// alone) and "Show the Page" (the page as it is) below. It reads the page of
// whichever of the given panes is on screen as soon as its document is ready, a
// saved copy included; a page without an article is shown as it is, with a quiet
// line over its foot that says so.
class PopupReader final : public QWidget
{
    Q_OBJECT
public:
    // The panes lie on one another in the popup; the reader covers the one shown.
    PopupReader(const QList<QWebEngineView*>& panes, QWidget* parent);

    void setEntryCheck(const ArticleExtractor::EntryCheck& check);
    void setZoomFactor(double factor);

Q_SIGNALS:
    // A link of the article was chosen.
    void linkChosen(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Part
    {
        None,
        Lead,
        Whole
    };
    // Whether a part shown in place of the same part keeps the reader's place.
    enum class InPlace
    {
        No,
        Yes
    };
    void watch(QWebEngineView* pane);
    void showPart(Part part, InPlace inPlace = InPlace::No);
    QWebEngineView* paneOnScreen() const;
    void cover(const QWebEngineView& pane);

    QList<QWebEngineView*> panes_;
    QList<ArticleExtractor*> extractors_;
    QWebEngineView* readerPane_ = nullptr;
    QPushButton* wholeButton_ = nullptr;
    QPushButton* pageButton_ = nullptr;
    // Over the bottom of the pane, for a page without an article.
    QLabel* noArticleLine_ = nullptr;
    ExtractedArticle article_;
    // Whether article_ is the whole article, or a long one's beginning.
    bool whole_ = false;
    Part part_ = Part::None;
};

} // namespace lexivane
