#include "MainLayout.h"

namespace lexivane {

MainLayout mainLayout(const MainLayoutInput& in)
{
    MainLayout out;
    out.searchPaneHeight = 8900;
    const int wanted = in.windowHeight - 4850;
    out.keywordListHeight = wanted > 0 ? wanted : in.keywordListHeight;
    out.displayButtonTop = in.keywordListTop + out.keywordListHeight;
    out.displayButtonHeight = 500;
    out.controlsLeft = in.searchPaneLeft;
    out.searchBoxWidth = in.searchPaneWidth - 75;
    out.listAndButtonsWidth = in.searchPaneWidth - 50;
    out.donateButtonLeft = in.windowWidth - in.donateButtonWidth - 300;
    out.exitButtonLeft = in.windowWidth - in.exitButtonWidth - 300;
    return out;
}

} // namespace lexivane
