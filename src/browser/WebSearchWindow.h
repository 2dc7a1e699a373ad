#pragma once

#include "BrowserChildWindow.h"
#include "platform/AppContext.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolBar;
class QWebEngineView;

namespace lexivane {

class ClickableLabel;

// The web-search window: it writes the search page into its blank pane, sends the
// query, and keeps a history of the addresses it has shown, most recent first.
// Its toolbar and history work on its own pane.
class WebSearchWindow final : public BrowserChildWindow
{
    Q_OBJECT
public:
    WebSearchWindow(AppContext& context, HostDimensionsSource host, QWidget* parent = nullptr);

    // The window's load: online, the query is taken from the search box's text
    // and the pane opens the blank page that the search page is written into;
    // offline, the notice shows instead and nothing is requested.
    void load(const QString& searchBoxText);

    // The query the search page is filled with.
    QString pendingQuery;
    // Set by the first completed document; only that one may be filled.
    bool firstLoadHandled = false;

    QWidget* addressRow = nullptr;
    QLabel* addressLabel = nullptr;
    QComboBox* addressHistory = nullptr;
    QToolBar* paneToolbar = nullptr;
    ClickableLabel* forumAdLink = nullptr;
    QWebEngineView* resultsPane = nullptr;
    QLabel* offlineNotice = nullptr;
    // The search page; not shown.
    QPlainTextEdit* searchPageSource = nullptr;

protected:
    void layOut(const HostDimensions& host) override;

private:
    void buildToolbar();
    void onLoadFinished();
    void rememberShownAddress(const QString& address);

    AppContext& context_;
};

} // namespace lexivane
