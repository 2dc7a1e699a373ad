#pragma once

#include "browser/BrowserWindows.h"
#include "lookup/MainWindow.h"

#include <memory>

namespace lexivane {

struct AppContext;
class SingleInstance;

// The windows a start leaves running: the main window and the browser windows in
// its child area.
struct RunningProgram
{
    explicit RunningProgram(AppContext& context);

    MainWindow mainWindow;
    BrowserWindows browsers;
};

// The start-up order: the single-instance check, the update reminder, then the
// main window with the home window inside it. A second start shows its message,
// ends the program through shutDownProgram and gives back nothing; no window,
// setting or dictionary has been touched then.
std::unique_ptr<RunningProgram> startProgram(AppContext& context, SingleInstance& instance);

} // namespace lexivane
