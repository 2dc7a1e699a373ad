#pragma once

#include <QObject>

namespace lexivane {

class BrowserChildWindow;
class BrowserWindows;
class MainWindow;
class Settings;

// The View menu's commands: one checkable item for each choice the settings keep
// with a View item, in the order of their rows; zoom and find work on the browser
// window in front, and the zoom is kept in the settings for the windows opened
// next; Pages Fill the Window re-lays out the browser windows.
class ViewCommand final : public QObject
{
    Q_OBJECT
public:
    ViewCommand(MainWindow& mainWindow, BrowserWindows& browsers, Settings& settings);

private:
    void placeChoices(MainWindow& mainWindow);
    void zoomTo(double (*step)(double));

    BrowserWindows& browsers_;
    Settings& settings_;
};

} // namespace lexivane
