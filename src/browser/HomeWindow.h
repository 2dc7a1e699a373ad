#pragma once

#include "BrowserChildWindow.h"
#include "platform/AppContext.h"

class QLabel;
class QPlainTextEdit;
class QWebEngineView;

namespace lexivane {

// The home window: the pane that shows the maker's site at start and every
// dictionary entry afterwards, or the offline notice in its place.
class HomeWindow final : public BrowserChildWindow
{
    Q_OBJECT
public:
    HomeWindow(AppContext& context, HostDimensionsSource host, QWidget* parent = nullptr);

    // The window's load: online, the pane opens pendingHomeAddress (the maker's site when
    // it is empty) and pendingHomeAddress is emptied; offline, the notice shows instead.
    void load();

    QWebEngineView* homePane = nullptr;
    QLabel* offlineNotice = nullptr;
    // The search page; not shown.
    QPlainTextEdit* searchPageSource = nullptr;

protected:
    void layOut(const HostDimensions& host) override;

private:
    AppContext& context_;
};

} // namespace lexivane
