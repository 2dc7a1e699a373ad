#include "TermHandOver.h"

#include "HandOverLog.h"
#include "features/lookup/SearchCommand.h"
#include "ui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QLoggingCategory>

namespace lexivane {

namespace {

constexpr int kModalCheckIntervalMs = 100;
// Far more than anyone sends while one message box is open; a flood beyond it
// loses its oldest terms rather than the program's memory.
constexpr qsizetype kMaxWaitingTerms = 100;

} // namespace

TermHandOver::TermHandOver(QObject* parent) : QObject(parent)
{
    retry_.setInterval(kModalCheckIntervalMs);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &TermHandOver::lookUpWaitingTerms);
    connect(&server_, &LookupRequestServer::termReceived, this, &TermHandOver::enqueue);
    connect(&server_, &LookupRequestServer::popupTermReceived, this, &TermHandOver::popupRequested);
}

bool TermHandOver::listen(const QString& socketPath)
{
    return server_.listen(socketPath);
}

void TermHandOver::enqueue(const QString& term)
{
    if (waiting_.size() == kMaxWaitingTerms) {
        qCInfo(lcHandOver, "dropped the waiting term \"%s\"", qUtf8Printable(waiting_.head()));
        waiting_.dequeue();
    }
    waiting_.enqueue(term);
    if (!mainWindow_)
        Q_EMIT mainWindowWanted();
    // Not at once: the term may have come in on a modal window's event loop, or
    // in the middle of the start-up.
    retry_.start(0);
}

void TermHandOver::attach(MainWindow& mainWindow, SearchCommand& search)
{
    mainWindow_ = &mainWindow;
    search_ = &search;
    connect(&mainWindow, &MainWindow::unloading, this, &TermHandOver::detach);
    retry_.start(0);
}

void TermHandOver::detach()
{
    server_.close();
    mainWindow_ = nullptr;
    search_ = nullptr;
    for (const QString& term : std::as_const(waiting_))
        qCInfo(lcHandOver, "the main window closed before \"%s\" was looked up",
               qUtf8Printable(term));
    waiting_.clear();
    retry_.stop();
}

void TermHandOver::lookUpWaitingTerms()
{
    // A lookup's own message box runs an event loop; the next term waits for it.
    if (waiting_.isEmpty() || !mainWindow_ || !search_ || lookingUp_)
        return;
    if (QApplication::activeModalWidget()) {
        retry_.start(kModalCheckIntervalMs);
        return;
    }
    lookUp(waiting_.dequeue());
    if (!waiting_.isEmpty())
        retry_.start(0);
}

void TermHandOver::lookUp(const QString& term)
{
    qCInfo(lcHandOver, "looking up \"%s\"", qUtf8Printable(term));
    lookingUp_ = true;
    MainWindow& window = *mainWindow_;
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    search_->lookUpHandedOver(term);
    lookingUp_ = false;
    if (mainWindow_)
        qCInfo(lcHandOver, "\"%s\" listed %lld keywords", qUtf8Printable(term),
               static_cast<long long>(mainWindow_->listedKeywordCount()));
}

} // namespace lexivane
