#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace lexivane {

// The page behind a reader pane: it shows only the program's reader pages, with
// every script off. A link chosen on it goes out as linkChosen for the window to
// follow; the page itself goes nowhere else.
class ReaderWebPage final : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit ReaderWebPage(QObject* parent = nullptr);

    // Shows the markup as a page of the program's.
    void showHtml(const QString& html);
    // The same in place of the page shown, scrolled where that one was: the whole
    // of an article after its beginning, which the reader may have scrolled.
    void showHtmlInPlace(const QString& html);

Q_SIGNALS:
    void linkChosen(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // A reader page opens no window.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    QUrl shown_;
    // Where the page shown last is to be scrolled once loaded; none for the top.
    QPointF place_;
};

// A pane showing reader pages; it carries the window's zoom like any pane. It
// starts on a blank reader page, so that its engine process is up by the time
// the first article is shown.
QWebEngineView* newReaderPane(const QString& name, QWidget* parent);
ReaderWebPage& readerPageOf(QWebEngineView& pane);

} // namespace lexivane
