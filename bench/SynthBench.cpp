// The synthesiser's work: the longest shipped track, and the most a clip may ask for within the
// definition limits (what a damaged music file costs at start at worst).
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/audio/SoundDefinition.h"
#include "platform/audio/Synthesizer.h"

namespace zeplara::bench {
namespace {

void BM_SynthesizeShippedTrack(benchmark::State& state) {
    const SoundDefinition definition = loadSoundDefinition(std::string(ZEPLARA_CONTENT_DIR) + "/music/trip.json", "trip");
    for (auto _ : state) benchmark::DoNotOptimize(synthesize(definition).samples.data());
}
BENCHMARK(BM_SynthesizeShippedTrack)->Unit(benchmark::kMillisecond);

// Every voice the limit allows, each a filtered, wobbling tone, together sounding just under
// the limit of notes' time.
void BM_SynthesizeAtTheLimits(benchmark::State& state) {
    nlohmann::json voices = nlohmann::json::array();
    const double each = MAX_SOUNDING_SECONDS / static_cast<double>(MAX_VOICES) - 0.1;
    for (std::size_t i = 0; i < MAX_VOICES; ++i) {
        voices.push_back({{"wave", "saw"},
                          {"frequency", 110 + 10 * static_cast<int>(i)},
                          {"duration", each},
                          {"vibrato", {{"rate", 5}, {"depth", 0.3}}},
                          {"lowpass", {{"from", 4000}, {"to", 400}}}});
    }
    const SoundDefinition definition =
        parseSoundDefinition({{"version", 1}, {"voices", voices}}, "limits", "limits.json");
    for (auto _ : state) benchmark::DoNotOptimize(synthesize(definition).samples.data());
}
BENCHMARK(BM_SynthesizeAtTheLimits)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zeplara::bench
