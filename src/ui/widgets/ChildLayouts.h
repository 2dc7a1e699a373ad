#pragma once

#include <QRect>
#include <QSize>
#include <functional>

namespace lexivane {

// The design height of a browser toolbar, the main window's and the web-search
// window's own, in twips.
inline constexpr int kToolbarHeight = 540;

// The main window's sizes that the child windows are laid out from, in twips:
// its outer width and height, the search pane's width and the heights of the
// bands above and below the child windows.
struct HostDimensions
{
    int width = 0;
    int height = 0;
    int searchPaneWidth = 0;
    int topBandHeight = 0;
    int bottomBandHeight = 0;
    int toolbarHeight = 0;
};

// Read when a child window lays itself out, so it always sees the main window's
// size of the moment.
using HostDimensionsSource = std::function<HostDimensions()>;

// The home window's size and its pane's height, in twips; the pane takes the
// window's inner width.
struct HomeLayout
{
    int windowWidth = 0;
    int windowHeight = 0;
    int paneHeight = 0;
};

// The web-search window's place and size and its pane's size, in twips; the
// pane's width is given as what it leaves free of the window's inner width.
struct SearchWindowLayout
{
    int left = 0;
    int top = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int paneWidthShortfall = 0;
    int paneHeight = 0;
};

HomeLayout homeLayout(const HostDimensions& host);
SearchWindowLayout searchWindowLayout(const HostDimensions& host);

// A child window's place and size as its rule gives them, cut where its right or
// bottom edge would pass the child area's: what lies outside the area is hidden
// behind the bands around it. Its left and top stay as the rule has them; sizes
// in pixels.
QRect keptInsideChildArea(const QRect& window, const QSize& area);

} // namespace lexivane
