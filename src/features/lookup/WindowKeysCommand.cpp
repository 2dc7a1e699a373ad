#include "WindowKeysCommand.h"

#include "core/platform/Desktop.h"
#include "core/platform/ProgramVersion.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

WindowKeysCommand::WindowKeysCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    connect(&mainWindow, &MainWindow::reloadPageRequested, this, &WindowKeysCommand::reloadPage);
    connect(&mainWindow, &MainWindow::closeChildWindowRequested, this,
            &WindowKeysCommand::closeChildWindow);
    connect(&mainWindow, &MainWindow::helpPageRequested, this, &WindowKeysCommand::showHelp);
}

void WindowKeysCommand::reloadPage()
{
    if (BrowserChildWindow* window = browsers_.activeWindow())
        window->reloadPage();
}

void WindowKeysCommand::closeChildWindow()
{
    if (BrowserChildWindow* window = browsers_.activeWindow())
        window->parentWidget()->close();
}

void WindowKeysCommand::showHelp()
{
    browsers_.home().showLocalPage(
        helpPageHtml(kApplicationTitle, kProgramVersion, pageColours(mainWindow_.palette())));
    browsers_.showHome();
    browsers_.hideWebSearch();
}

} // namespace lexivane
