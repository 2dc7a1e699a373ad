#pragma once

#include "ui/browser/PaneCommands.h"

#include <QObject>

namespace lexivane {

class BrowserWindows;
class MainWindow;

// The main toolbar's browser buttons work on the home pane, whichever child
// window is in front.
class ToolbarCommand final : public QObject
{
    Q_OBJECT
public:
    ToolbarCommand(MainWindow& mainWindow, BrowserWindows& browsers);

    void run(PaneCommand command);

private:
    MainWindow& mainWindow_;
    BrowserWindows& browsers_;
};

} // namespace lexivane
