#pragma once

#include <QObject>

namespace lexivane {

class BrowserChildWindow;
class BrowserWindows;
class MainWindow;

// The View menu's commands: zoom and find work on the browser window in front;
// a changed choice re-lays out the browser windows; every change is written to
// the settings file at once, so it outlives a crash as well as a restart.
class ViewCommand final : public QObject
{
    Q_OBJECT
public:
    ViewCommand(MainWindow& mainWindow, BrowserWindows& browsers);

private:
    void zoomTo(double (*step)(double));
    void save();

    MainWindow& mainWindow_;
    BrowserWindows& browsers_;
};

} // namespace lexivane
