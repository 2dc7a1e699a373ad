#pragma once

#include "SearchPage.h"
#include "core/pages/LocalPages.h"
#include "core/platform/AppContext.h"
#include "core/platform/Settings.h"
#include "ui/widgets/ChildLayouts.h"

#include <QWidget>

class QLabel;
class QWebEngineView;

namespace lexivane {

class FindBar;

// What the two browser windows share: they are laid out in twips from the main
// window's sizes and follow them when notified, each carries its own copy of the
// search page, and each shows the offline notice in place of its pane when the
// machine was offline at start-up.
class BrowserChildWindow : public QWidget
{
    Q_OBJECT
public:
    // online: whether the machine was online at start-up; offline, the window shows
    // its notice in place of the pane.
    BrowserChildWindow(const AppContext& context, const Settings& settings, bool online,
                       HostDimensionsSource host, SearchPageCopy copy, QWidget* parent);

    // Sizes and places the window by its rule for the main window's size of the
    // moment, or over the whole child area when pages fill the window.
    void fitToMainWindow();
    // The search page exactly as the window writes it into a pane (CR LF line ends kept).
    const QString& searchPage() const { return searchPage_; }

    // The pane's zoom; a new window's pane starts at the zoom kept in the settings.
    double zoomFactor() const;
    void setZoomFactor(double factor);
    // Loads the pane's page again.
    void reloadPage();
    // Opens the find strip over the bottom of the pane.
    void showFindBar();

Q_SIGNALS:
    // The pane's context menu asked for a web search of its selected text.
    void webSearchRequested(const QString& text);
    // A link on one of the program's pages asks for a keyword's entry or a web search.
    void localCommandChosen(const QString& command, const QString& argument, int from);

protected:
    // Makes the window's browser pane: the one rule for navigation, the kept
    // zoom, the context menu of the program's own items, and the links of the
    // program's own pages (Try Again and Open in Default Browser act on the pane,
    // the others go out as localCommandChosen).
    QWebEngineView* makePane(const QString& name);
    int px(int twips) const;
    // The frame the window is shown in: its sub-window inside the main window, or
    // itself when it stands alone.
    QWidget& frame();
    // Places the frame where the window's rule puts it (in pixels), cut to the
    // child area it lives in.
    void placeFrame(const QRect& rule);
    // A further pane of the window over its browser pane: it follows the zoom.
    void addCompanionPane(QWebEngineView* pane);
    // The pane the user sees now, which find in page searches.
    virtual QWebEngineView* paneOnScreen() const { return pane_; }
    // The window's own layout rule for the given main-window sizes.
    virtual void layOutFor(const HostDimensions& host) = 0;
    // Places the controls over the window's whole inner size, the pane taking what
    // the rest leaves; the frame has already been sized to the child area.
    virtual void layOutFilled() = 0;
    void resizeEvent(QResizeEvent* event) override;

    // Online at start-up: the pane shows and true comes back. Offline: the notice
    // takes the pane's place and nothing may be requested.
    bool showPaneOrOfflineNotice(QWebEngineView& pane);
    void placeOfflineNotice(const QRect& paneGeometry);

    const AppContext& context_;
    const Settings& settings_;
    bool online_;

private:
    void runLocalCommand(const QString& command, const QString& argument, int from);
    bool fillsChildArea();
    void placeFindBar();

    HostDimensionsSource host_;
    QWebEngineView* pane_ = nullptr;
    QList<QWebEngineView*> companions_;
    FindBar* findBar_ = nullptr;
    QWebEngineView* findBarPane_ = nullptr;
    bool layingOut_ = false;
    QString searchPage_;
    QLabel* offlineNotice_ = nullptr;
};

} // namespace lexivane
