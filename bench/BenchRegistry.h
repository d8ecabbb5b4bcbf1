#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Timing.h"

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

}  // namespace zeplara::bench
