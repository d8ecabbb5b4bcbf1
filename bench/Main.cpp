/*
 * Runs the Google Benchmark timings and then the ratio reports, which other files put in a shared
 * list through addRatioReport. The program's own options are taken out of argv first, because the
 * library would reject them as unrecognised. The names asked for are checked against the list
 * before anything is timed.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRegistry.h"
#include "app/RegisterGame.h"
#include "platform/base/Log.h"
#include "platform/core/Registry.h"

namespace zeplara::bench {
namespace {

struct Entry {
    std::string name;
    std::function<double()> measure;
    bool onlyWhenAsked = false;
};

// A function-local static is built on first use, so static initialisers in other files can add
// entries whatever order they run in.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

std::vector<std::pair<std::string, std::string>>& options() {
    static std::vector<std::pair<std::string, std::string>> list;
    return list;
}

// Splits at commas and drops empty names: "a,,b" gives a and b, and an empty string gives no
// names. A last name without a comma after it ends at the string's size, since find's npos is
// clamped to it.
std::vector<std::string> namesIn(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

constexpr const char* OWN_HELP =
    "zeplara-bench: the Google Benchmark timings, then a line 'ratio NAME VALUE' for each comparison.\n"
    "  --ratio=NAME[,NAME...]   only these comparisons (with --benchmark_filter=- nothing else runs)\n"
    "  frame_jitter and slow_frames run only when named, as they play three one-minute runs in a\n"
    "  window (Xvfb when there is no display):\n"
    "    build/zeplara-bench --benchmark_filter=- --ratio=frame_jitter,slow_frames\n"
    "  --pacing-hz=HZ           the display rate they pace to (default 60)\n"
    "  --pacing-seconds=S       the length of each of their runs (default 60)\n\n";

}  // namespace

void addRatioReport(std::string name, std::function<double()> measure, bool onlyWhenAsked) {
    entries().push_back({std::move(name), std::move(measure), onlyWhenAsked});
}

// Names come without the leading dashes, as in "pacing-hz". The first of repeated options wins,
// and the result is null when it was not given. The pointer leads into the list, so it holds only
// while no option is added.
const std::string* benchOption(const std::string& name) {
    for (const auto& [key, value] : options()) {
        if (key == name) return &value;
    }
    return nullptr;
}

void runRatioReports(const std::string& only) {
    const std::vector<std::string> asked = namesIn(only);
    for (const Entry& entry : entries()) {
        const bool named = std::find(asked.begin(), asked.end(), entry.name) != asked.end();
        // With no names, everything runs except the entries that must be asked for; with names,
        // exactly those run, in the order they were registered.
        if (asked.empty() ? entry.onlyWhenAsked : !named) continue;
        const double value = entry.measure();
        std::printf("ratio %s %.3f\n", entry.name.c_str(), value);
        std::fflush(stdout);
    }
}

}  // namespace zeplara::bench

int main(int argc, char** argv) {
    zeplara::registerGame(zeplara::Registry::instance());
    zeplara::Log::setThreshold(zeplara::LogLevel::Error);
    // --ratio=NAME reports that ratio alone (with --benchmark_filter=- nothing else runs).
    std::string only;
    // The kept arguments are moved down within argv itself, from slot 1 as slot 0 is the program's
    // name. kept never passes i, so no argument is overwritten before it is read.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--ratio=", 0) == 0) only = arg.substr(8);
        else if (arg.rfind("--pacing-", 0) == 0 && arg.find('=') != std::string::npos) {
            const size_t equals = arg.find('=');
            // "--pacing-hz=50" has its equals sign at 11, so it is stored as "pacing-hz" and "50".
            zeplara::bench::options().emplace_back(arg.substr(2, equals - 2), arg.substr(equals + 1));
        } else {
            // --help also stays in argv, so the library prints its own help after this one.
            if (arg == "--help") std::fputs(zeplara::bench::OWN_HELP, stdout);
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // A mistyped name ends the program here with 2, rather than after the timings have run.
    for (const std::string& name : zeplara::bench::namesIn(only)) {
        std::string known;
        bool found = false;
        for (const auto& entry : zeplara::bench::entries()) {
            found |= entry.name == name;
            known += (known.empty() ? "" : ", ") + entry.name;
        }
        if (!found) {
            std::fprintf(stderr, "zeplara-bench: --ratio: no comparison named '%s'; there are: %s\n", name.c_str(), known.c_str());
            return 2;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zeplara::bench::runRatioReports(only);
    return 0;
}
