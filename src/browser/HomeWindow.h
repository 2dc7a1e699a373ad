#pragma once

#include "BrowserChildWindow.h"
#include "PaneCommands.h"

class QWebEngineView;

namespace lexivane {

// The home window: the pane that shows the maker's site at start and every
// dictionary entry afterwards, or the offline notice in its place.
class HomeWindow final : public BrowserChildWindow
{
    Q_OBJECT
public:
    HomeWindow(AppContext& context, HostDimensionsSource host, QWidget* parent = nullptr);

    // The window's load: online, the pane opens the context's pending home address
    // (the maker's site when there is none) and the address is used up; offline,
    // the notice shows instead.
    void openPendingAddress();
    // Sends the pane to an address (see AddressPolicy for what it loads).
    void navigate(const QString& address);
    void runPaneCommand(PaneCommand command);

protected:
    void layOutFor(const HostDimensions& host) override;

private:
    QWebEngineView* homePane_ = nullptr;
};

} // namespace lexivane
