#pragma once

namespace lexivane {

// The main window's resize rule, in twips. The window's size is its outer size.
struct MainLayoutInput
{
    int windowWidth = 0;
    int windowHeight = 0;
    int searchPaneLeft = 0;
    int searchPaneWidth = 0;
    int keywordListTop = 0;
    int keywordListHeight = 0; // as it is before this resize
    int donateButtonWidth = 0;
    int exitButtonWidth = 0;
};

struct MainLayout
{
    int searchPaneHeight = 0;
    int keywordListHeight = 0;
    int displayButtonTop = 0;
    int displayButtonHeight = 0;
    int controlsLeft = 0; // searchBox, keywordList, searchButton, displayButton
    int searchBoxWidth = 0;
    int listAndButtonsWidth = 0; // keywordList, searchButton, displayButton
    int donateButtonLeft = 0;
    int exitButtonLeft = 0;
    // The two offers of the bottom band, left of the Exit button.
    int fullBrandingOfferLeft = 0;
    int fullBrandingOfferWidth = 0;
    int coBrandingOfferLeft = 0;
    int coBrandingOfferWidth = 0;
};

// The list takes the window's height less 4850; a window too low for that keeps
// the list's last height, and the display button still sits right below the list.
// The bottom band's offers keep their design widths while they fit left of the
// Exit button and share what room there is in the same proportion when not.
MainLayout mainLayout(const MainLayoutInput& in);

} // namespace lexivane
