#include "ViewCommand.h"

#include "core/platform/Settings.h"
#include "core/platform/ZoomSteps.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

namespace {

double actualSize(double)
{
    return 1.0;
}

} // namespace

ViewCommand::ViewCommand(MainWindow& mainWindow, BrowserWindows& browsers, Settings& settings)
    : QObject(&mainWindow), browsers_(browsers), settings_(settings)
{
    connect(&mainWindow, &MainWindow::zoomInRequested, this, [this] { zoomTo(zoomedIn); });
    connect(&mainWindow, &MainWindow::zoomOutRequested, this, [this] { zoomTo(zoomedOut); });
    connect(&mainWindow, &MainWindow::actualSizeRequested, this, [this] { zoomTo(actualSize); });
    connect(&mainWindow, &MainWindow::findInPageRequested, this, [this] {
        if (BrowserChildWindow* window = browsers_.activeWindow())
            window->showFindBar();
    });
    connect(&settings, &Settings::changed, this, [this](Settings::Value which) {
        if (which == Settings::Value::PagesFillWindow)
            browsers_.refitWindows();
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
    settings_.setZoomFactor(factor);
}

} // namespace lexivane
