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
// reader pane stays blank in the palette's colours rather than show the last
// article, for a moment: a page whose reading takes longer shows as it is until
// its article comes, and one whose document never gets ready (a script that never
// ends while it is parsed) is taken as one without an article.
class ReaderView final : public QObject
{
    Q_OBJECT
public:
    // The reader pane and the line are made as children of the window, right after
    // its browser pane, so they lie over it and under what comes later.
    ReaderView(QWebEngineView& pane, QWidget& window);

    void setOn(bool on);
    void setEntryCheck(ArticleExtractor::EntryCheck check)
    {
        extractor_->setEntryCheck(std::move(check));
    }
    // The reader pane, shown over the browser pane while it is in use.
    QWebEngineView& readerPane() const { return *readerPane_; }
    // The line saying that the page is shown as it is.
    QLabel& noArticleLine() const { return *noArticleLine_; }
    bool covers() const;

Q_SIGNALS:
    // A link of the article was chosen.
    void linkChosen(const QUrl& url);
    // The line came or went: the window lays its pane out again.
    void lineToggled();

private:
    enum class Reading
    {
        Off,
        // A page is loading or being read.
        Waiting,
        Article,
        NoArticle
    };
    void read();
    void setReading(Reading reading);

    QWebEngineView& pane_;
    QWidget& window_;
    QWebEngineView* readerPane_ = nullptr;
    QLabel* noArticleLine_ = nullptr;
    ArticleExtractor* extractor_ = nullptr;
    Reading reading_ = Reading::Off;
    bool readingUnderWay_ = false;
    // How long the reader pane stays blank for a page on its way.
    static constexpr int kBlankMs = 2000;
    QTimer waitingPatience_;
};

} // namespace lexivane
