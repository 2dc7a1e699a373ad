#pragma once

#include "BenchTiming.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <time.h>

namespace lexivane::bench {

// The processor time the calling thread has used, in milliseconds.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A 1 ms timer on the interface thread: the longest gap between its ticks is the
// longest time the thread did not answer while the event loop ran. The processor
// time the thread used within that gap tells work on it from a machine too busy
// to run it.
class GapWatch
{
public:
    GapWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const double gap = msSince(sinceTick_);
            const double cpu = threadCpuMs();
            if (gap > longest_) {
                longestAt_ = msSince(sinceStart_) - gap;
                longestBusy_ = cpu - cpuAtTick_;
            }
            cpuAtTick_ = cpu;
            longest_ = std::max(longest_, gap);
            over16_ += gap > 16;
            ++ticks_;
            sinceTick_.start();
            if (onTick)
                onTick();
        });
    }
    // Called at each tick, after the gap is taken.
    std::function<void()> onTick;
    void start()
    {
        longest_ = 0;
        longestBusy_ = 0;
        over16_ = 0;
        ticks_ = 0;
        cpuAtTick_ = threadCpuMs();
        sinceTick_.start();
        sinceStart_.start();
        timer_.start();
    }
    double stop()
    {
        timer_.stop();
        return longest_;
    }

    // How many gaps were longer than 16 ms, of how many.
    int over16() const { return over16_; }
    int ticks() const { return ticks_; }
    // When the longest gap began, in ms from the start.
    double longestAt() const { return longestAt_; }
    // The processor time the thread used within the longest gap, in ms.
    double longestBusy() const { return longestBusy_; }

private:
    int over16_ = 0;
    int ticks_ = 0;
    QTimer timer_;
    QElapsedTimer sinceTick_;
    QElapsedTimer sinceStart_;
    double longest_ = 0;
    double longestAt_ = 0;
    double longestBusy_ = 0;
    double cpuAtTick_ = 0;
};

} // namespace lexivane::bench
