#pragma once

#include <cmath>

namespace lexivane {

// Window layouts are worked out in twips: 1440 to the inch, so 15 to a pixel at
// 96 dpi, scaled by the screen's logical dpi.
inline int twipsToPixels(int twips, double logicalDpi = 96.0)
{
    return int(std::lround(twips * logicalDpi / 1440.0));
}

inline int pixelsToTwips(int pixels, double logicalDpi = 96.0)
{
    return int(std::lround(pixels * 1440.0 / logicalDpi));
}

} // namespace lexivane
