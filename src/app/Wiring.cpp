#include "Wiring.h"

#include "lookup/LookupCommands.h"
#include "lookup/MainWindow.h"
#include "outreach/OutreachCommands.h"
#include "update/UpdateCommand.h"

namespace lexivane {

void wireCommands(MainWindow& mainWindow, AppContext& context, BrowserWindows& browsers)
{
    wireLookupCommands(mainWindow, browsers);
    wireUpdateCommand(mainWindow, context);
    wireOutreachCommands(mainWindow, context, browsers);
}

} // namespace lexivane
