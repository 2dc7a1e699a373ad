#include "ChildLayouts.h"

#include <algorithm>

namespace lexivane {

namespace {

// All sizes in twips.
// The home window stops short of the child area's right edge, where a vertical
// scroll bar of the area would sit.
constexpr int kHomeRightMargin = 250;
// Room the home pane leaves below itself inside its frame: the frame's title bar
// and borders.
constexpr int kHomePaneBottomMargin = 750;
// The web-search window hides its frame's border just outside the area's top left
// corner, and reaches that much further down.
constexpr int kSearchWindowOverhang = 75;
constexpr int kSearchWindowExtraHeight = 100;
// Its pane leaves a strip on the right free and, below, room for the frame's title
// bar and borders.
constexpr int kSearchPaneRightStrip = 100;
constexpr int kSearchPaneBottomMargin = 650;

int bandsHeight(const HostDimensions& host)
{
    return host.topBandHeight + host.bottomBandHeight + host.toolbarHeight;
}

} // namespace

HomeLayout homeLayout(const HostDimensions& host)
{
    return {host.width - host.searchPaneWidth - kHomeRightMargin, host.height,
            host.height - bandsHeight(host) - kHomePaneBottomMargin};
}

SearchWindowLayout searchWindowLayout(const HostDimensions& host)
{
    return {-kSearchWindowOverhang,
            -kSearchWindowOverhang,
            host.width - host.searchPaneWidth,
            host.height + kSearchWindowExtraHeight,
            kSearchPaneRightStrip,
            host.height - bandsHeight(host) - kSearchPaneBottomMargin};
}

QRect keptInsideChildArea(const QRect& window, const QSize& area)
{
    const int width = std::clamp(area.width() - window.left(), 0, std::max(window.width(), 0));
    const int height = std::clamp(area.height() - window.top(), 0, std::max(window.height(), 0));
    return {window.topLeft(), QSize(width, height)};
}

} // namespace lexivane
