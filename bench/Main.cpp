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
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

void addRatioReport(std::string name, std::function<double()> measure) {
    entries().push_back({std::move(name), std::move(measure)});
}

void runRatioReports(const std::string& only) {
    for (const Entry& entry : entries()) {
        if (!only.empty() && entry.name != only) continue;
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
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--ratio=", 0) == 0) only = arg.substr(8);
        else argv[kept++] = argv[i];
    }
    argc = kept;
    if (!only.empty()) {
        std::string known;
        bool found = false;
        for (const auto& entry : zeplara::bench::entries()) {
            found |= entry.name == only;
            known += (known.empty() ? "" : ", ") + entry.name;
        }
        if (!found) {
            std::fprintf(stderr, "zeplara-bench: --ratio: no comparison named '%s'; there are: %s\n", only.c_str(), known.c_str());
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
