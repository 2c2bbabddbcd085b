// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small timing helper for the benchmarks: runs a piece of work many times and
// prints the median and the spread, so figures can be compared across runs.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

struct Figures
{
    double medianMicroseconds = 0;
    double p10Microseconds = 0;
    double p90Microseconds = 0;
};

// Times `work` `samples` times, each sample running it `repeat` times, and reports
// the per-call figures in microseconds.
inline Figures measure(const char *name, int samples, int repeat, const std::function<void()> &work)
{
    std::vector<double> perCall;
    perCall.reserve(static_cast<size_t>(samples));
    QElapsedTimer timer;
    for (int s = 0; s < samples; ++s) {
        timer.start();
        for (int r = 0; r < repeat; ++r)
            work();
        perCall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0 / repeat);
    }
    std::sort(perCall.begin(), perCall.end());
    const auto at = [&](double q) {
        return perCall[static_cast<size_t>(q * (perCall.size() - 1))];
    };
    const Figures figures{at(0.5), at(0.1), at(0.9)};
    std::printf("%-40s median %10.3f us   p10 %10.3f us   p90 %10.3f us\n", name,
                figures.medianMicroseconds, figures.p10Microseconds, figures.p90Microseconds);
    return figures;
}

// The median processor time of one call of `work` over `samples` calls, in
// milliseconds, printed beside the median wall time. On a busy machine the
// wall clock counts the time other programs had the processor; the process's
// own processor time does not.
inline double measureProcessor(const char *name, int samples, const std::function<void()> &work)
{
    const auto processorMs = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    std::vector<double> processor;
    std::vector<double> wall;
    QElapsedTimer timer;
    for (int s = 0; s < samples; ++s) {
        const double start = processorMs();
        timer.start();
        work();
        wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        processor.push_back(processorMs() - start);
    }
    std::sort(processor.begin(), processor.end());
    std::sort(wall.begin(), wall.end());
    const double median = processor[processor.size() / 2];
    std::printf("%-40s processor median %7.2f ms  p90 %7.2f ms   wall median %7.2f ms\n", name,
                median, processor[processor.size() * 9 / 10], wall[wall.size() / 2]);
    return median;
}

} // namespace bench
