#include "LookupCommands.h"

#include "DisplayCommand.h"
#include "MainWindow.h"
#include "SearchCommand.h"
#include "ToolbarCommand.h"
#include "platform/Twips.h"

#include <QToolBar>

namespace lexivane {

HostDimensions mainWindowDimensions(const MainWindow& mainWindow)
{
    const double dpi = mainWindow.logicalDpiY();
    const auto twips = [dpi](int pixels) {
        return pixelsToTwips(pixels, dpi);
    };
    const QRect outer = mainWindow.frameGeometry();
    HostDimensions host;
    host.width = twips(outer.width());
    host.height = twips(outer.height());
    host.searchPaneWidth = twips(mainWindow.searchPane->width());
    host.topBandHeight = twips(mainWindow.topBand->height());
    host.bottomBandHeight = twips(mainWindow.bottomBand->height());
    host.toolbarHeight = twips(mainWindow.browserToolbar->height());
    return host;
}

void wireLookupCommands(MainWindow& mainWindow, BrowserWindows& browsers)
{
    new SearchCommand(mainWindow, browsers);
    new DisplayCommand(mainWindow, browsers);
    new ToolbarCommand(mainWindow, browsers);
}

} // namespace lexivane
