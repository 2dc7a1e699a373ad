#pragma once

#include "HomeWindow.h"
#include "WebSearchWindow.h"
#include "ui/widgets/ChildLayouts.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace lexivane {

struct AppContext;
class PageSaver;
class Settings;
class SavedPages;

// Owns the two browser windows inside the main window's child area. The home
// window is loaded on first use and again after the user has closed it; every web
// search gets a new web-search window in place of the last one.
class BrowserWindows final : public QObject
{
    Q_OBJECT
public:
    // online: whether the machine was online at start-up, as the program found it once.
    // shown: the entry on screen, which the home window tells every page it shows.
    BrowserWindows(QMdiArea& area, const AppContext& context, const Settings& settings,
                   EntryOnScreen& shown, bool online, HostDimensionsSource host,
                   QObject* parent = nullptr);

    // The home window; one that is not there is made and opens the address (the
    // maker's site when it is empty).
    HomeWindow& home(const QString& openingAddress = {});
    // The web-search window, or null when none is open.
    WebSearchWindow* webSearch() const { return webSearch_; }

    // Shows the home window and brings it to the front.
    void showHome();
    // Sends the home pane to an address (see AddressPolicy for what it loads).
    void navigateHome(const QString& address);
    // Shows a page the program made in the home pane.
    void showLocalPageInHome(const QString& html);
    // What the home window's start page tells when the maker's site fails.
    void setStartPageFacts(std::function<StartPageFacts()> facts);
    // What tells the home pane's links to a keyword's page from others.
    void setEntryAtAddress(EntryAtAddress entryAt);
    // Which links in an article lead to entries, for the home window's reader.
    void setEntryCheck(ArticleExtractor::EntryCheck check);
    // The start page, when the home pane shows it, again with the facts as they are now.
    void showStartPageAgain();
    // Closes the web-search window if one is open and opens a new one, which
    // searches the web for the search box's text.
    void openWebSearch(const QString& searchBoxText);
    // Hides the web-search window if one is open.
    void hideWebSearch();
    // The saved pages the home window saves entries to and shows when they fail;
    // the windows save nothing without them.
    void setSavedPages(SavedPages& saved);
    SavedPages* savedPages() const { return saved_; }
    // The one page saver of the browser profile every pane of the program uses;
    // null until there are saved pages.
    PageSaver* pageSaver() const { return saver_; }
    // Shows an entry's saved copy in the home window once the saved pages answer;
    // nothing when there is none.
    void showSavedCopy(const QString& address);

    // The window in front that the user works in: the child area's current window
    // when it is on view, else the home window when it is; null when neither is.
    BrowserChildWindow* activeWindow() const;
    // Whether the home pane's Back and Forward have a page to go to.
    bool homeCanGoBack() const { return home_ && home_->canGoBack(); }
    bool homeCanGoForward() const { return home_ && home_->canGoForward(); }
    // Lays both windows out again, as the pages-fill preference now says.
    void refitWindows();

    // What a link on one of the program's pages runs: each part of the program
    // registers the commands of its own pages (a keyword's entry, the history's
    // and the saved entries' commands). The windows run their own (Try Again,
    // Open in Default Browser, a web search, a saved copy); a command nobody
    // registered, or whose owner is gone, does nothing.
    using LocalCommandHandler = std::function<void(const QString& argument, int from)>;
    void handleLocalCommand(QStringView command, QObject* owner, LocalCommandHandler handler);

protected:
    // Filled windows follow the child area's size.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // A new web-search window exists and is about to load.
    void webSearchWindowCreated(lexivane::WebSearchWindow* window);
    // The home pane went to another page.
    void homeNavigationChanged();

private:
    QMdiSubWindow* addChild(BrowserChildWindow* window);
    void runLocalCommand(const QString& command, const QString& argument, int from);

    QMdiArea& area_;
    const AppContext& context_;
    const Settings& settings_;
    EntryOnScreen& shown_;
    bool online_;
    HostDimensionsSource host_;
    QPointer<HomeWindow> home_;
    QPointer<WebSearchWindow> webSearch_;
    std::function<StartPageFacts()> startFacts_;
    EntryAtAddress entryAt_;
    ArticleExtractor::EntryCheck entryCheck_;
    struct LocalCommandOwner
    {
        QPointer<QObject> owner;
        LocalCommandHandler handler;
    };
    QHash<QString, LocalCommandOwner> localCommands_;
    SavedPages* saved_ = nullptr;
    PageSaver* saver_ = nullptr;
};

} // namespace lexivane
