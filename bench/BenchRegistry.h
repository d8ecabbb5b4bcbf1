#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Timing.h"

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

}  // namespace zeplara::bench
