#pragma once

#include "BrowserChildWindow.h"
#include "LocalPages.h"
#include "PaneCommands.h"

#include <functional>

class QWebEngineView;

namespace lexivane {

class PageSaver;
class SavedCopyBar;
class SavedPages;
struct SavedCopy;

// The home window: the pane that shows the maker's site at start and every
// dictionary entry afterwards, or the offline notice in its place.
class HomeWindow final : public BrowserChildWindow
{
    Q_OBJECT
public:
    HomeWindow(const AppContext& context, const Settings& settings, bool online,
               HostDimensionsSource host, QWidget* parent = nullptr);

    // The window's load: online, the pane opens the address (the maker's site when
    // it is empty); offline, the notice shows instead.
    void open(const QString& address);
    // Sends the pane to an address (see AddressPolicy for what it loads).
    void navigate(const QString& address);
    void runPaneCommand(PaneCommand command);
    // Whether Back and Forward have a page to go to.
    bool canGoBack() const;
    bool canGoForward() const;

    // Opens an entry's page; should it fail for a network reason, its saved copy
    // shows instead, or else the page that says so, naming the keyword. A page
    // that loads is saved for offline reading. With "Read Saved Copies First" on,
    // a saved copy shows at once, without the network.
    void openEntry(const QString& address, const QString& keyword);
    // Shows the saved copy of an address, with the bar that leads to the live page;
    // false when there is none.
    bool showSavedCopy(const QString& address);
    // The saved pages the window saves to and reads from; none by default.
    void setSavedPages(SavedPages* saved, PageSaver* saver);
    // Shows a page the program made.
    void showLocalPage(const QString& html);
    // What the start page tells, asked for when the maker's site fails at start.
    void setStartPageFacts(std::function<StartPageFacts()> facts)
    {
        startFacts_ = std::move(facts);
    }

Q_SIGNALS:
    // The pane went to another page, so Back and Forward may have changed.
    void navigationChanged();

protected:
    void layOutFor(const HostDimensions& host) override;
    void layOutFilled() override;

private:
    void onNetworkLoadFailed(const QUrl& url);
    void onWebLoadSucceeded();
    void showCopy(const SavedCopy& copy, bool loadFailed);
    void openLive(const QString& address);
    void hideSavedCopyBar();
    void placePane(const QRect& area);

    QWebEngineView* homePane_ = nullptr;
    std::function<StartPageFacts()> startFacts_;
    // Whether the pane is on the maker's site as the window's load opened it.
    bool onStartSite_ = false;
    // The entry the pane was last sent to, as its failure page names it; its link
    // is the address as the dictionary has it, which its saved copy goes by.
    struct Entry
    {
        QUrl address;
        QString keyword;
        QString link;
    };
    Entry entry_;
    // The entry's live page is loading: it is saved when it loads, and its saved
    // copy stands in should it fail.
    bool entryLoading_ = false;
    SavedPages* saved_ = nullptr;
    PageSaver* saver_ = nullptr;
    SavedCopyBar* savedCopyBar_ = nullptr;
};

} // namespace lexivane
