/*
 * Computes the main window's resize rule from measures in twips, with no widgets involved. Each
 * output is a fixed offset from the window's size or the search pane's width. The list's height
 * follows the window's height. The bottom band's two offers share the room left of the Exit
 * button.
 */
#include "MainLayout.h"

#include <QtGlobal>
#include <algorithm>

namespace lexivane {

namespace {

// The offers' design places in the bottom band, and the room kept between them
// and before the Exit button.
constexpr int kFullBrandingOfferLeft = 120;
constexpr int kFullBrandingOfferWidth = 6400;
constexpr int kCoBrandingOfferWidth = 7000;
constexpr int kOfferGap = 180;

} // namespace

MainLayout mainLayout(const MainLayoutInput& in)
{
    MainLayout out;
    out.searchPaneHeight = 8900;
    const int wanted = in.windowHeight - 4850;
    // A 10200-twip window gives a 5350-twip list; at 4850 or less the list keeps the height it
    // had.
    out.keywordListHeight = wanted > 0 ? wanted : in.keywordListHeight;
    out.displayButtonTop = in.keywordListTop + out.keywordListHeight;
    out.displayButtonHeight = 500;
    out.controlsLeft = in.searchPaneLeft;
    out.searchBoxWidth = in.searchPaneWidth - 75;
    out.listAndButtonsWidth = in.searchPaneWidth - 50;
    out.donateButtonLeft = in.windowWidth - in.donateButtonWidth - 300;
    out.exitButtonLeft = in.windowWidth - in.exitButtonWidth - 300;

    const int designWidths = kFullBrandingOfferWidth + kCoBrandingOfferWidth;
    const int room =
        std::max(0, out.exitButtonLeft - kOfferGap - kFullBrandingOfferLeft - kOfferGap);
    // If the room is 6700, the offers get 3200 and 3500. The co-branding width is taken as the
    // remainder, so the two always add up to the shared room despite integer rounding.
    const int shared = std::min(room, designWidths);
    out.fullBrandingOfferLeft = kFullBrandingOfferLeft;
    out.fullBrandingOfferWidth = int(qint64(shared) * kFullBrandingOfferWidth / designWidths);
    out.coBrandingOfferLeft = out.fullBrandingOfferLeft + out.fullBrandingOfferWidth + kOfferGap;
    out.coBrandingOfferWidth = shared - out.fullBrandingOfferWidth;
    return out;
}

} // namespace lexivane
