#pragma once

#include "BrowserChildWindow.h"
#include "LocalPages.h"
#include "PaneCommands.h"

#include <functional>

class QWebEngineView;

namespace lexivane {

// The home window: the pane that shows the maker's site at start and every
// dictionary entry afterwards, or the offline notice in its place.
class HomeWindow final : public BrowserChildWindow
{
    Q_OBJECT
public:
    HomeWindow(AppContext& context, bool online, HostDimensionsSource host,
               QWidget* parent = nullptr);

    // The window's load: online, the pane opens the address (the maker's site when
    // it is empty); offline, the notice shows instead.
    void open(const QString& address);
    // Sends the pane to an address (see AddressPolicy for what it loads).
    void navigate(const QString& address);
    void runPaneCommand(PaneCommand command);

    // Opens an entry's page; should it fail for a network reason, the page that
    // says so names the keyword.
    void openEntry(const QString& address, const QString& keyword);
    // Shows a page the program made.
    void showLocalPage(const QString& html);
    // What the start page tells, asked for when the maker's site fails at start.
    void setStartPageFacts(std::function<StartPageFacts()> facts)
    {
        startFacts_ = std::move(facts);
    }

protected:
    void layOutFor(const HostDimensions& host) override;
    void layOutFilled() override;

private:
    void onNetworkLoadFailed(const QUrl& url);

    QWebEngineView* homePane_ = nullptr;
    std::function<StartPageFacts()> startFacts_;
    // Whether the pane is on the maker's site as the window's load opened it.
    bool onStartSite_ = false;
    QString entryKeyword_;
};

} // namespace lexivane
