/*
 * Moves a pane's zoom factor through a fixed ascending table of steps, and clamps stored factors
 * into the allowed range.
 */
#include "ZoomSteps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lexivane {

namespace {

constexpr std::array kSteps{0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                            1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};
// Factors read back from a pane or the file differ from a step by rounding only.
constexpr double kSameStep = 0.005;

} // namespace

double zoomedIn(double factor)
{
    // A factor within kSameStep of a step counts as on it: 0.996 goes up to 1.1, since 1.0 is not
    // above 1.001.
    const auto next = std::find_if(kSteps.begin(), kSteps.end(),
                                   [factor](double step) { return step > factor + kSameStep; });
    // From 5.0 or above no step is larger, so 5.0 is returned.
    return next == kSteps.end() ? kSteps.back() : *next;
}

double zoomedOut(double factor)
{
    const auto next = std::find_if(kSteps.rbegin(), kSteps.rend(),
                                   [factor](double step) { return step < factor - kSameStep; });
    return next == kSteps.rend() ? kSteps.front() : *next;
}

double boundedZoom(double factor)
{
    if (!std::isfinite(factor))
        return 1.0;
    return std::clamp(factor, kSmallestZoom, kLargestZoom);
}

} // namespace lexivane
