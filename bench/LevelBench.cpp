// The heaviest level against bare libraries: its step against a bare Box2D world of the same
// bodies ("ratio level_step_max"), and its frame, update and draw, as the bot plays it, against
// the same frame's SDL calls alone ("ratio level_frame_max"), moving things drawn halfway between
// two steps as the window draws them. Measured interleaved; medians.

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BareWorld.h"
#include "BenchRegistry.h"
#include "LevelTiming.h"
#include "platform/core/Engine.h"
#include "platform/render/OffscreenTarget.h"

namespace zeplara::bench {
namespace {

constexpr int DRAWN_FRAMES = 1000;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

double levelStepRatio() {
    const std::string& scene = heaviestLevel();
    auto engine = levelEngine(scene);
    return compareSteps(("level_step_max: " + scene).c_str(), *engine);
}

const RatioReport levelStep("level_step_max", levelStepRatio);

double levelFrameRatio() {
    const std::string& scene = heaviestLevel();
    OffscreenTarget target;
    std::string error;
    if (!target.open(WIDTH, HEIGHT, error)) {
        std::fprintf(stderr, "level_frame: %s\n", error.c_str());
        return std::nan("");
    }
    FrameTimer timer(scene, target.renderer(), WIDTH, HEIGHT);
    while (static_cast<int>(timer.frames.size()) < DRAWN_FRAMES) {
        if (!timer.next()) return std::nan("");
    }
    const std::vector<double>& engineTimes = timer.frames;
    const std::vector<double>& plainTimes = timer.plain;
    const int sprites = timer.sprites;
    const TimingSummary e = summarise(engineTimes);
    const TimingSummary p = summarise(plainTimes);
    std::printf(
        "level_frame: %s (up to %d sprites), a frame (update and draw) median %.2f ms p99 %.2f ms; its SDL calls "
        "alone median %.2f ms p99 %.2f ms (%zu frames, %dx%d software renderer)\n",
        scene.c_str(), sprites, e.median / 1000.0, e.p99 / 1000.0, p.median / 1000.0, p.p99 / 1000.0,
        engineTimes.size(), WIDTH, HEIGHT);
    return p.median > 0.0 ? e.median / p.median : std::nan("");
}

const RatioReport levelFrame("level_frame_max", levelFrameRatio);

}  // namespace
}  // namespace zeplara::bench
