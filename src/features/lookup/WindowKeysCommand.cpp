/*
 * Registers window-wide keys as captionless actions in the main window's Keys place. Each runs a
 * member function on the active browser child window or on the home window.
 */
#include "WindowKeysCommand.h"

#include "core/platform/Desktop.h"
#include "core/platform/ProgramVersion.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"

#include <QAction>

namespace lexivane {

WindowKeysCommand::WindowKeysCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    // Each key becomes an action owned by this object with no caption, named and given its
    // shortcuts, and bound to one member function.
    const auto key = [this, &mainWindow](const char* name, const QList<QKeySequence>& keys,
                                         void (WindowKeysCommand::*run)()) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, run);
        mainWindow.place(a, MainWindow::Place::Keys);
    };
    key("reloadPageAction", {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)},
        &WindowKeysCommand::reloadPage);
    key("closeChildWindowAction",
        {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)},
        &WindowKeysCommand::closeChildWindow);
    key("helpPageAction", {QKeySequence(Qt::Key_F1)}, &WindowKeysCommand::showHelp);
}

void WindowKeysCommand::reloadPage()
{
    // With no active browser window, the key does nothing.
    if (BrowserChildWindow* window = browsers_.activeWindow())
        window->reloadPage();
}

void WindowKeysCommand::closeChildWindow()
{
    // Closes the child window's parent widget rather than the child itself.
    if (BrowserChildWindow* window = browsers_.activeWindow())
        window->parentWidget()->close();
}

void WindowKeysCommand::showHelp()
{
    // The help page is built from the program title, its version and the main window's palette
    // colours. Then the home window is shown and the web search hidden.
    browsers_.home().showLocalPage(
        helpPageHtml(kApplicationTitle, kProgramVersion, pageColours(mainWindow_.palette())));
    browsers_.showHome();
    browsers_.hideWebSearch();
}

} // namespace lexivane
