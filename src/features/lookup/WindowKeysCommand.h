#pragma once

#include <QObject>

namespace lexivane {

class BrowserWindows;
class MainWindow;

// The keys that act on the browser windows from anywhere in the main window: F5
// and Ctrl+R load the page in front again, Ctrl+W and Ctrl+F4 close the window in
// front, F1 shows the program's help in the home window.
class WindowKeysCommand final : public QObject
{
    Q_OBJECT
public:
    WindowKeysCommand(MainWindow& mainWindow, BrowserWindows& browsers);

private:
    void reloadPage();
    void closeChildWindow();
    void showHelp();

    MainWindow& mainWindow_;
    BrowserWindows& browsers_;
};

} // namespace lexivane
