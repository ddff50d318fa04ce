#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

// Clocks of the benchmarks, in seconds. CPU time does not count the time a thread waited for a
// processor that other work held, so it stays meaningful on a shared machine.
namespace BenchClock {

inline double seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline double threadCpu()
{
    return seconds(CLOCK_THREAD_CPUTIME_ID);
}

inline double processCpu()
{
    return seconds(CLOCK_PROCESS_CPUTIME_ID);
}

inline double wall()
{
    return seconds(CLOCK_MONOTONIC);
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace BenchClock
