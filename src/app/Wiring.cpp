#include "Wiring.h"

#include "browser/BrowserWindows.h"
#include "lookup/LookupCommands.h"
#include "mainwindow/MainWindow.h"
#include "outreach/OutreachCommands.h"
#include "update/UpdateCommand.h"

namespace lexivane {

void wireCommands(MainWindow& mainWindow, AppContext& context, BrowserWindows& browsers)
{
    wireLookupCommands(mainWindow, browsers);
    wireUpdateCommand(mainWindow, context);
    wireOutreachCommands(mainWindow, context, browsers);
    // Read when the maker's site fails, so the count is the dictionary's as it is then.
    browsers.setStartPageFacts([&mainWindow, &context] {
        return StartPageFacts{kApplicationTitle, QStringLiteral(LEXIVANE_VERSION),
                              mainWindow.dictionary().current().size(),
                              mainWindow.dictionary().path(), context.endpoints.makerSite};
    });
}

} // namespace lexivane
