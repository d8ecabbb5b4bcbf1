#pragma once

#include <functional>
#include <vector>

namespace zeplara::bench {

// Median and 99th percentile of a sample of durations, in microseconds.
struct TimingSummary {
    double median = 0.0;
    double p99 = 0.0;
};
TimingSummary summarise(std::vector<double> microseconds);
// How long `work` takes, in microseconds.
double microsecondsOf(const std::function<void()>& work);

}  // namespace zeplara::bench
