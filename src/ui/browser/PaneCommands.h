#pragma once

#include "core/platform/WebEndpoints.h"

#include <functional>

class QToolBar;
class QWebEngineView;
class QWidget;

namespace lexivane {

// The six browser buttons, in toolbar order.
enum class PaneCommand
{
    Back,
    Forward,
    Stop,
    Refresh,
    Home,
    Search
};

// A toolbar of the six buttons, each named and captioned after its command
// ("Back", "Forward", ...), reporting the command pressed.
QToolBar* newPaneToolbar(QWidget* parent, std::function<void(PaneCommand)> triggered);

// Runs a browser button on a pane: Back, Forward, Stop, Refresh, Home (the
// maker's site) or Search (the search engine's home page). A button with nothing
// to do (Back with no history) does nothing.
void runPaneCommand(QWebEngineView& pane, PaneCommand command, const WebEndpoints& endpoints);

} // namespace lexivane
