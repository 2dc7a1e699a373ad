#pragma once

namespace lexivane {

// The zoom of a browser pane moves through fixed steps, as a web browser's does,
// between a quarter and five times the page's own size.
inline constexpr double kSmallestZoom = 0.25;
inline constexpr double kLargestZoom = 5.0;

// The next step above or below a factor; a factor between steps goes to the
// nearest step in that direction, and the ends stay where they are.
double zoomedIn(double factor);
double zoomedOut(double factor);
// A factor within the range (a stored value may be anything); 1 for one that is
// not a number.
double boundedZoom(double factor);

} // namespace lexivane
