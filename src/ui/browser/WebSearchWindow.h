#pragma once

#include "BrowserChildWindow.h"
#include "core/pages/LocalPages.h"

class QComboBox;
class QLabel;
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
    WebSearchWindow(const AppContext& context, const Settings& settings, bool online,
                    HostDimensionsSource host, QWidget* parent = nullptr);

    // The window's load: online, the query is taken from the search box's text
    // and the pane opens the blank page that the search page is written into;
    // offline, the notice shows instead and nothing is requested.
    void startSearch(const QString& searchBoxText);
    // The query the search page is filled with.
    const QString& pendingQuery() const { return pendingQuery_; }

Q_SIGNALS:
    void forumAdClicked();

protected:
    void layOutFor(const HostDimensions& host) override;
    void layOutFilled() override;

private:
    void buildAddressRow();
    // Places the toolbar and the address row along the top; gives back where the
    // pane begins.
    int placeTopRows();
    void onLoadFinished();
    void rememberShownAddress(const QString& address);
    void onNetworkLoadFailed(const QUrl& url);

    QString pendingQuery_;
    // Set by the first completed document; only that one may be filled.
    bool firstLoadHandled_ = false;

    QToolBar* paneToolbar_ = nullptr;
    ClickableLabel* forumAdLink_ = nullptr;
    QWidget* addressRow_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QComboBox* addressHistory_ = nullptr;
    QWebEngineView* resultsPane_ = nullptr;
};

} // namespace lexivane
