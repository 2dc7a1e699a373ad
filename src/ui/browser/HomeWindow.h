#pragma once

#include "ArticleExtractor.h"
#include "BrowserChildWindow.h"
#include "PaneCommands.h"
#include "core/pages/EntryOnScreen.h"
#include "core/pages/LocalPages.h"

#include <functional>
#include <optional>

class QWebEngineView;

namespace lexivane {

class PageSaver;
struct SavedCopy;
class ReaderView;
class SavedCopyBar;
class SavedPages;
struct SavedCopy;

// The home window: the pane that shows the maker's site at start and every
// dictionary entry afterwards, or the offline notice in its place. Every page it
// shows goes into the entry on screen, and Back and Forward show its pages again
// as they were shown.
class HomeWindow final : public BrowserChildWindow
{
    Q_OBJECT
public:
    HomeWindow(const AppContext& context, const Settings& settings, EntryOnScreen& shown,
               bool online, HostDimensionsSource host, QWidget* parent = nullptr);

    // The window's load: online, the pane opens the address (the maker's site when
    // it is empty); offline, the notice shows instead.
    void open(const QString& address);
    // Sends the pane to an address (see AddressPolicy for what it loads).
    void navigate(const QString& address);
    void runPaneCommand(PaneCommand command);
    // Whether Back and Forward have a page to go to.
    bool canGoBack() const;
    bool canGoForward() const;

    // Opens an entry's page (its keyword, record and address); should it fail for
    // a network reason, its saved copy shows instead, or else the page that says
    // so, naming the keyword. A page that loads is saved for offline reading. With
    // "Read Saved Copies First" on, a saved copy shows, without the network, once
    // the saved pages answer.
    void openEntry(const ShownPage& entry, EntryOnScreen::Showing showing);
    // Shows the saved copy of an address, with the bar that leads to the live page,
    // once the saved pages answer; then shown. Nothing when there is none.
    void showSavedCopy(const QString& address, std::function<void()> shown = {});
    // The saved pages the window saves to and reads from; none by default.
    void setSavedPages(SavedPages* saved, PageSaver* saver);
    // Shows a page the program made; it is no entry.
    void showLocalPage(const QString& html);
    // Shows the program's page on screen again with what changed on it, in its
    // place: Back leads where it led before. Another page on screen is left for it.
    void showLocalPageAgain(const QString& html);
    // What the start page tells, asked for when the maker's site fails at start.
    void setStartPageFacts(std::function<StartPageFacts()> facts)
    {
        startFacts_ = std::move(facts);
    }
    // The start page, when it is on screen, again with the facts as they are now.
    void showStartPageAgain();
    // What tells a link to a keyword's page from any other: a link followed to
    // one shows that entry. Without it every link leads to a web page.
    void setEntryAtAddress(EntryAtAddress entryAt) { entryAt_ = std::move(entryAt); }
    // Whether addresses in an article are pages of keywords, for their mark.
    void setEntryCheck(ArticleExtractor::EntryCheck check);

Q_SIGNALS:
    // The pane went to another page, so Back and Forward may have changed.
    void navigationChanged();

protected:
    void layOutFor(const HostDimensions& host) override;
    void layOutFilled() override;
    QWebEngineView* paneOnScreen() const override;

private:
    // What a look-up for a saved copy is for: a page asked for makes the answers
    // still awaited for pages asked before it stale; a stand-in for a page on
    // screen that failed does not, as the user may have asked for another since.
    enum class LookUp
    {
        ForPageAsked,
        ForStandIn,
    };
    // Looks for the address's saved copy off this thread; found follows, unless
    // another page came on screen or was asked for meanwhile.
    void findSavedCopy(const QString& address, LookUp lookUp,
                       std::function<void(const std::optional<SavedCopy>&)> found);
    void openLive(ShownPage entry, EntryOnScreen::Showing showing);
    void showSavedCopyOf(const QString& address, const SavedCopy& copy);
    void showLiveInstead(const ShownPage& page);
    void onNetworkLoadFailed(const QUrl& url);
    void onWebLoadSucceeded();
    void onLinkFollowed(const QUrl& url);
    // Shows a page of the trail again, as it was shown.
    void showAgain(const ShownPage& page);
    void showCopy(const QString& filePath);
    // The saved copy's bar asks for the live page of the entry on screen.
    void loadLiveAgain();
    void setSavedCopyBar(const ShownPage* page);
    void placePane(const QRect& area);

    EntryOnScreen& shown_;
    QWebEngineView* homePane_ = nullptr;
    std::function<StartPageFacts()> startFacts_;
    EntryAtAddress entryAt_;
    SavedPages* saved_ = nullptr;
    PageSaver* saver_ = nullptr;
    SavedCopyBar* savedCopyBar_ = nullptr;
    // View, Reader View over the pane.
    ReaderView* reader_ = nullptr;
    bool readingUnderWay_ = false;
    // Counts the pages shown and asked for: an answer asked for
    // before the last is stale.
    quint64 asked_ = 0;
};

} // namespace lexivane
