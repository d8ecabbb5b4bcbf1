#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zeplara::bench {

// A comparison printed as "ratio NAME VALUE" after the benchmarks (lower is better).
void addRatioReport(std::string name, std::function<double()> measure);
// Runs every registered comparison (or only the one named `only`, when given) and prints its
// line; called by the bench program's main.
void runRatioReports(const std::string& only);

// Registers a comparison from a static initialiser.
struct RatioReport {
    RatioReport(std::string name, std::function<double()> measure) { addRatioReport(std::move(name), std::move(measure)); }
};

// Median and 99th percentile of a sample of durations, in microseconds.
struct TimingSummary {
    double median = 0.0;
    double p99 = 0.0;
};
TimingSummary summarise(std::vector<double> microseconds);
// How long `work` takes, in microseconds.
double microsecondsOf(const std::function<void()>& work);

}  // namespace zeplara::bench
