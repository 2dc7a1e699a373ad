#pragma once

#include "PopupHeader.h"
#include "core/pages/LocalPages.h"
#include "ui/browser/ArticleExtractor.h"

#include <QDateTime>
#include <QMargins>
#include <QWidget>
#include <optional>

class QStackedLayout;
class QWebEnginePage;
class QWebEngineView;

namespace lexivane {

class PopupReader;
class SavedCopyBar;

// The look-up popup: a small window above the others, without a task-bar entry,
// with the header line and a browser pane. A saved copy is shown at once while
// the live page loads in a second pane behind it, which takes the front when it
// has loaded, unless the user is reading the copy (has scrolled, selected or
// typed in it): then the note says the live page is ready and offers it. Escape
// closes it; so does losing the focus unless it is pinned; closed, it is
// unpinned. What to show, and what the keys and buttons do, is the popup command's.
// It holds its shape: nothing it shows changes its size; only the user does, by
// resizing it, and that size is the one it opens with next time.
class PopupWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit PopupWindow(double zoomFactor, QWidget* parent = nullptr);

    PopupHeader& header() { return *header_; }
    bool isPinned() const { return header_->isPinned(); }

    // The size to open with (the one the user made last time).
    void setOpeningSize(const QSize& size) { openingSize_ = size; }
    // Places the popup beside the pointer, or in the middle of the screen without
    // one, at its opening size as far as the screen takes it.
    void placeBeside(std::optional<QPoint> pointer);
    // The size the user gave the popup by resizing it since it was placed.
    std::optional<QSize> sizeMadeByUser() const;

    // The live page of an address in the front pane.
    void showLive(const QString& address);
    enum class CopyShowing
    {
        // The copy at once, the live page of its address loading behind it.
        LiveBehind,
        // The copy in place of its live page, which could not be loaded; the
        // note says so and offers to try again.
        StandIn
    };
    // A saved copy of an address, its note above it.
    void showSavedCopy(const QString& filePath, const QDateTime& savedAt, const QString& address,
                       CopyShowing showing);
    // A page the program made.
    void showLocalPage(const QString& html);
    // A page is on its way (its saved copy is being looked up) and the header
    // shows it already: the next paint is the popup's answer.
    void awaitPage() { painted_ = false; }

    // The page of the pane in front, as the engine is to save it.
    QWebEnginePage& frontPage() const;

    // Which links in an article lead to entries, for their mark.
    void setEntryCheck(const ArticleExtractor::EntryCheck& check);

    double zoomFactor() const;
    void setZoomFactor(double factor);

Q_SIGNALS:
    // The front pane's live page could not be loaded for a network reason.
    void liveLoadFailed(const QUrl& url);
    // The front pane's live page loaded.
    void liveLoaded();
    // The live page loaded behind a saved copy could not be had: the copy stays.
    void liveBehindFailed();
    // The live page loaded behind the saved copy now stands in its place.
    void liveTookOver();
    // The user asked for the live page from the saved copy's note: it loads in front.
    void liveAsked();
    // The user followed a link in the front pane to another page, which is on its way.
    void linkFollowed(const QUrl& url);
    void localCommandChosen(const QString& command, const QString& argument, int from);
    void favoriteToggleRequested();
    void backRequested();
    void forwardRequested();
    void zoomInRequested();
    void zoomOutRequested();
    void actualSizeRequested();
    // The window was closed (Escape, its frame, or losing the focus).
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWebEngineView* front() const;
    QWebEngineView* behind() const;
    void bringBehindToFront();
    void stopBehind();
    // Whether the user has scrolled, selected or typed in the saved copy in front.
    bool copyIsBeingRead() const;
    // No saved copy is on screen any more.
    void forgetCopy();
    // Watches the pane and the widgets the engine puts in it for the user's keys.
    void watchForReading(QWidget* widget);
    void addShortcut(const QKeySequence& keys, const std::function<void()>& action);
    QMargins knownFrame();
    void placeAgainOnceFramed();

    PopupHeader* header_ = nullptr;
    SavedCopyBar* savedCopyBar_ = nullptr;
    QStackedLayout* panes_ = nullptr;
    QWebEngineView* paneA_ = nullptr;
    QWebEngineView* paneB_ = nullptr;
    PopupReader* reader_ = nullptr;
    // The saved copy on screen: its time, the address it is a copy of, and the
    // live address loading behind it.
    QDateTime savedAt_;
    QString copyOf_;
    QString liveAddress_;
    // Whether the popup has been painted since it was given something to show.
    bool painted_ = false;
    // The user has typed or turned the wheel in the saved copy on screen.
    bool copyTouched_ = false;
    // The live page has loaded behind a copy that is being read, and waits.
    bool liveWaiting_ = false;
    // Its size to open with, and where it was placed: the pointer, the size it
    // was given, and the window manager's frame as known then.
    QSize openingSize_;
    std::optional<QPoint> placedFor_;
    QSize placedSize_;
    QMargins frame_;
    QMargins placedWithFrame_;
    bool awaitingFrame_ = false;
    // Counts the popup's showings: a check for deactivation belongs to the showing
    // it was made in, and does not close the popup shown again since.
    quint64 showings_ = 0;
};

} // namespace lexivane
