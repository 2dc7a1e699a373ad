#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace lexivane::bench {

// Milliseconds since the timer started.
inline double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The middle value (the upper of the two middle ones of an even count).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of `runs` timings of `work`, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(msSince(timer));
    }
    return median(std::move(times));
}

} // namespace lexivane::bench
