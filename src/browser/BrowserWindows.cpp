#include "BrowserWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace lexivane {

BrowserWindows::BrowserWindows(QMdiArea& area, AppContext& context, HostDimensionsSource host,
                               QObject* parent)
    : QObject(parent), area_(area), context_(context), host_(std::move(host))
{
}

QMdiSubWindow* BrowserWindows::addChild(QWidget* window)
{
    QMdiSubWindow* sub = area_.addSubWindow(window);
    // A closed window is gone; the next use makes and loads a new one.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

HomeWindow& BrowserWindows::home()
{
    if (!home_) {
        home_ = new HomeWindow(context_, host_);
        // A command that brings the home window back after the user closed it shows
        // what it loads there.
        addChild(home_)->show();
        home_->openPendingAddress();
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

void BrowserWindows::openWebSearch(const QString& searchBoxText)
{
    if (webSearch_) {
        webSearch_->parentWidget()->close();
        webSearch_ = nullptr;
    }
    webSearch_ = new WebSearchWindow(context_, host_);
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
