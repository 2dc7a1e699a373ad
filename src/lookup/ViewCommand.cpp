#include "ViewCommand.h"

#include "browser/BrowserWindows.h"
#include "mainwindow/MainWindow.h"
#include "platform/Preferences.h"
#include "platform/ZoomSteps.h"

namespace lexivane {

namespace {

double actualSize(double)
{
    return 1.0;
}

} // namespace

ViewCommand::ViewCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    connect(&mainWindow, &MainWindow::zoomInRequested, this, [this] { zoomTo(zoomedIn); });
    connect(&mainWindow, &MainWindow::zoomOutRequested, this, [this] { zoomTo(zoomedOut); });
    connect(&mainWindow, &MainWindow::actualSizeRequested, this, [this] { zoomTo(actualSize); });
    connect(&mainWindow, &MainWindow::findInPageRequested, this, [this] {
        if (BrowserChildWindow* window = browsers_.activeWindow())
            window->showFindBar();
    });
    connect(&mainWindow, &MainWindow::preferencesChanged, this, [this] {
        browsers_.refitWindows();
        save();
    });
}

void ViewCommand::zoomTo(double (*step)(double))
{
    BrowserChildWindow* window = browsers_.activeWindow();
    if (!window)
        return;
    const double factor = step(window->zoomFactor());
    window->setZoomFactor(factor);
    // The next window the program opens starts at this zoom, in this run and the next.
    mainWindow_.context().preferences.zoomFactor = factor;
    save();
}

void ViewCommand::save()
{
    const AppContext& context = mainWindow_.context();
    savePreferences(context.applicationName, context.preferences);
}

} // namespace lexivane
