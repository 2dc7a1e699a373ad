#pragma once

#include <optional>

namespace lexivane {

// The progress window's bar fills this many steps, one a tick, and the tick after
// the last step closes the window.
inline constexpr int kProgressSteps = 50;

// One tick of the progress window. `ticks` is the tick counter, kept by the caller
// across showings. Returns the bar's new value, or nullopt when this tick closes the
// window, which sets the counter back to 0. While the work the window stands for
// goes on, a full bar stays full and the window stays open.
inline std::optional<int> progressTick(int& ticks, int steps = kProgressSteps, bool workDone = true)
{
    if (ticks >= steps) {
        if (!workDone)
            return steps;
        ticks = 0;
        return std::nullopt;
    }
    return ++ticks;
}

} // namespace lexivane
