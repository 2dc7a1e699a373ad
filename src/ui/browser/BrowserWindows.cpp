#include "BrowserWindows.h"

#include "core/offline/SavedSearchPage.h"
#include "ui/saving/PageSaver.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QWebEngineProfile>

namespace lexivane {

BrowserWindows::BrowserWindows(QMdiArea& area, const AppContext& context, const Settings& settings,
                               EntryOnScreen& shown, bool online, HostDimensionsSource host,
                               QObject* parent)
    : QObject(parent), area_(area), context_(context), settings_(settings), shown_(shown),
      online_(online), host_(std::move(host))
{
    area_.viewport()->installEventFilter(this);
    // The links these windows answer themselves, registered as any other part's.
    handleLocalCommand(kSearchWebCommand, this,
                       [this](const QString& text, int) { openWebSearch(text); });
    handleLocalCommand(kShowSavedCopyCommand, this,
                       [this](const QString& address, int) { showSavedCopy(address); });
}

QMdiSubWindow* BrowserWindows::addChild(BrowserChildWindow* window)
{
    QMdiSubWindow* sub = area_.addSubWindow(window);
    // A closed window is gone; the next use makes and loads a new one.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The main window's Ctrl+W and Ctrl+F4 close the window in front from anywhere;
    // the frame's own Close would make those keys ambiguous inside it.
    if (QMenu* frameMenu = sub->systemMenu()) {
        for (QAction* action : frameMenu->actions()) {
            if (action->shortcuts() == QKeySequence::keyBindings(QKeySequence::Close))
                action->setShortcuts({});
        }
    }
    // The pane's context menu may come from the web-search window that the new
    // search replaces; it goes once that menu has closed.
    connect(window, &BrowserChildWindow::webSearchRequested, this, &BrowserWindows::openWebSearch,
            Qt::QueuedConnection);
    return sub;
}

BrowserChildWindow* BrowserWindows::activeWindow() const
{
    if (QMdiSubWindow* current = area_.currentSubWindow(); current && current->isVisible()) {
        if (auto* window = qobject_cast<BrowserChildWindow*>(current->widget()))
            return window;
    }
    if (home_ && home_->parentWidget()->isVisible())
        return home_;
    return nullptr;
}

void BrowserWindows::refitWindows()
{
    if (home_)
        home_->fitToMainWindow();
    if (webSearch_)
        webSearch_->fitToMainWindow();
}

bool BrowserWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == area_.viewport() &&
        settings_.pagesFillWindow())
        refitWindows();
    return QObject::eventFilter(watched, event);
}

HomeWindow& BrowserWindows::home(const QString& openingAddress)
{
    if (!home_) {
        // A new window takes the focus as it shows; typing in the search pane goes
        // on there, as it does while the window is open.
        const QPointer<QWidget> focused = QApplication::focusWidget();
        home_ = new HomeWindow(context_, settings_, shown_, online_, host_);
        home_->setStartPageFacts(startFacts_);
        home_->setEntryAtAddress(entryAt_);
        home_->setEntryCheck(entryCheck_);
        home_->setSavedPages(saved_, saver_);
        connect(home_, &HomeWindow::localCommandChosen, this, &BrowserWindows::runLocalCommand);
        connect(home_, &HomeWindow::navigationChanged, this,
                &BrowserWindows::homeNavigationChanged);
        // A command that brings the home window back after the user closed it shows
        // what it loads there.
        addChild(home_)->show();
        home_->open(openingAddress);
        if (focused && !area_.isAncestorOf(focused))
            focused->setFocus();
    }
    return *home_;
}

void BrowserWindows::showHome()
{
    HomeWindow& window = home();
    auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    sub->show();
    sub->raise();
    area_.setActiveSubWindow(sub);
}

void BrowserWindows::navigateHome(const QString& address)
{
    home().navigate(address);
}

void BrowserWindows::showLocalPageInHome(const QString& html)
{
    home().showLocalPage(html);
}

void BrowserWindows::setEntryCheck(ArticleExtractor::EntryCheck check)
{
    entryCheck_ = std::move(check);
    if (home_)
        home_->setEntryCheck(entryCheck_);
}

void BrowserWindows::setStartPageFacts(std::function<StartPageFacts()> facts)
{
    startFacts_ = std::move(facts);
    if (home_)
        home_->setStartPageFacts(startFacts_);
}

void BrowserWindows::setEntryAtAddress(EntryAtAddress entryAt)
{
    entryAt_ = std::move(entryAt);
    if (home_)
        home_->setEntryAtAddress(entryAt_);
}

void BrowserWindows::showStartPageAgain()
{
    if (home_)
        home_->showStartPageAgain();
}

void BrowserWindows::handleLocalCommand(QStringView command, QObject* owner,
                                        LocalCommandHandler handler)
{
    localCommands_.insert(command.toString(), {owner, std::move(handler)});
}

void BrowserWindows::runLocalCommand(const QString& command, const QString& argument, int from)
{
    // A name no one registered (or whose owner is gone) does nothing.
    if (const auto found = localCommands_.constFind(command);
        found != localCommands_.cend() && found->owner)
        found->handler(argument, from);
}

void BrowserWindows::setSavedPages(SavedPages& saved)
{
    saved_ = &saved;
    saver_ = new PageSaver(*QWebEngineProfile::defaultProfile(), saved, this);
    if (home_)
        home_->setSavedPages(saved_, saver_);
}

void BrowserWindows::showSavedCopy(const QString& address)
{
    home().showSavedCopy(address, [this] { showHome(); });
}

void BrowserWindows::openWebSearch(const QString& searchBoxText)
{
    if (webSearch_) {
        webSearch_->parentWidget()->close();
        webSearch_ = nullptr;
    }
    webSearch_ = new WebSearchWindow(context_, settings_, online_, host_);
    connect(webSearch_, &WebSearchWindow::localCommandChosen, this,
            &BrowserWindows::runLocalCommand);
    QMdiSubWindow* sub = addChild(webSearch_);
    Q_EMIT webSearchWindowCreated(webSearch_);
    sub->show();
    sub->raise();
    area_.setActiveSubWindow(sub);
    webSearch_->startSearch(searchBoxText);
}

void BrowserWindows::hideWebSearch()
{
    if (webSearch_)
        webSearch_->parentWidget()->hide();
}

} // namespace lexivane
