#pragma once

#include "ArticleExtractor.h"

#include <QObject>
#include <QTimer>

class QLabel;
class QWebEngineView;

namespace lexivane {

// View, Reader View over a window's browser pane: each page's article alone, in a
// reader pane of the program's laid over the browser pane; the page as it is, with
// a quiet line that says so, where no article is found. While a page loads, the
// pane is covered in the palette's colour rather than show the site or the last
// article, for a moment: a page whose reading takes longer shows as it is until
// its article comes, and one whose document never gets ready (a script that never
// ends while it is parsed) is taken as one without an article.
class ReaderView final : public QObject
{
    Q_OBJECT
public:
    // The line is made as a child of the window right after its browser pane, and
    // the reader pane (when first turned on) between the two, so both lie over the
    // pane and under what the window adds later.
    ReaderView(QWebEngineView& pane, QWidget& window);

    void setOn(bool on);
    void setEntryCheck(ArticleExtractor::EntryCheck check)
    {
        extractor_->setEntryCheck(std::move(check));
    }
    // The reader pane, shown over the browser pane while it is in use; none until
    // the view is first turned on.
    QWebEngineView* readerPane() const { return readerPane_; }
    // Where the browser pane is: the reader pane takes the same place.
    void place(const QRect& paneGeometry);
    // The line saying that the page is shown as it is.
    QLabel& noArticleLine() const { return *noArticleLine_; }
    bool covers() const;

Q_SIGNALS:
    // A link of the article was chosen.
    void linkChosen(const QUrl& url);
    // The line came or went: the window lays its pane out again.
    void lineToggled();
    // The reader pane was made; it follows the window's zoom from now on.
    void readerPaneMade(QWebEngineView* pane);

private:
    enum class Reading
    {
        Off,
        // A page is loading or being read.
        Waiting,
        Article,
        NoArticle
    };
    void makeReaderPane();
    void read();
    // Whether the answer that came is for another page than the one on screen;
    // that one is read then.
    bool isStale();
    void setReading(Reading reading);

    QWebEngineView& pane_;
    QWidget& window_;
    QWebEngineView* readerPane_ = nullptr;
    // Stands over the pane, in the palette's colour, while a page is on its way:
    // no page of its own, so no load of the reader pane races the article's.
    QWidget* blank_ = nullptr;
    QLabel* noArticleLine_ = nullptr;
    ArticleExtractor* extractor_ = nullptr;
    Reading reading_ = Reading::Off;
    bool readingUnderWay_ = false;
    // A long article's beginning is on its way to the screen: its whole is read
    // once it is there.
    bool wholeWanted_ = false;
    // The address of the page the reading under way reads.
    QUrl readAddress_;
    // How long the reader pane stays blank for a page on its way.
    static constexpr int kBlankMs = 2000;
    QTimer waitingPatience_;
};

} // namespace lexivane
