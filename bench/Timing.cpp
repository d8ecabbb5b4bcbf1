/*
 * Times a piece of work and reduces many such times to a median and a 99th percentile.
 */
#include "Timing.h"

#include <algorithm>
#include <chrono>

namespace zeplara::bench {

double microsecondsOf(const std::function<void()>& work) {
    // A steady clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy; 200 samples give indices 100 and 198, and an empty sample gives zeros.
TimingSummary summarise(std::vector<double> microseconds) {
    TimingSummary out;
    if (microseconds.empty()) return out;
    std::sort(microseconds.begin(), microseconds.end());
    out.median = microseconds[microseconds.size() / 2];
    out.p99 = microseconds[std::min(microseconds.size() - 1, microseconds.size() * 99 / 100)];
    return out;
}

}  // namespace zeplara::bench
