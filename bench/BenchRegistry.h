#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zeplara::bench {

// A comparison printed as "ratio NAME VALUE" after the benchmarks (lower is better). One made
// only when asked for by name (a long one) is left out of the default run.
void addRatioReport(std::string name, std::function<double()> measure, bool onlyWhenAsked = false);
// Runs every registered comparison (or only those named in `only`, a comma-separated list, when
// given) and prints its line; called by the bench program's main.
void runRatioReports(const std::string& only);

// Registers a comparison from a static initialiser.
struct RatioReport {
    static constexpr bool WhenAsked = true;
    RatioReport(std::string name, std::function<double()> measure, bool onlyWhenAsked = false) {
        addRatioReport(std::move(name), std::move(measure), onlyWhenAsked);
    }
};

// The value of a bench option given as --NAME=VALUE on the command line, or null.
const std::string* benchOption(const std::string& name);

// Median and 99th percentile of a sample of durations, in microseconds.
struct TimingSummary {
    double median = 0.0;
    double p99 = 0.0;
};
TimingSummary summarise(std::vector<double> microseconds);
// How long `work` takes, in microseconds.
double microsecondsOf(const std::function<void()>& work);

}  // namespace zeplara::bench
