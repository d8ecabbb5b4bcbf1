// The heaviest level against bare libraries: its step against a bare Box2D world of the same
// bodies ("ratio level_step_max"), and its frame, update and draw, as the bot plays it, against
// the same frame's SDL calls alone ("ratio level_frame_max"), moving things drawn halfway between
// two steps as the window draws them. Measured interleaved; medians.

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>

#include "BareWorld.h"
#include "BenchRegistry.h"
#include "LevelPlay.h"
#include "bot/Bot.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/OffscreenTarget.h"

namespace zeplara::bench {
namespace {

constexpr int DRAWN_FRAMES = 1000;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// Where between two steps each frame is drawn.
constexpr double DRAWN_BETWEEN = 0.5;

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
    SDL_Renderer* screen = target.renderer();
    FrameRenderer renderer(screen);
    std::vector<double> engineTimes;
    std::vector<double> plainTimes;
    int sprites = 0;
    const bool played = playLevel(scene, DRAWN_FRAMES, nullptr, [&](GameRun& runner, Bot& bot, bool counted) {
        Engine& engine = runner.engine();
        applyBotActions(engine, bot.act(engine));
        bool advanced = true;
        MotionBlend& motion = renderer.motion();
        const double frame = microsecondsOf([&] {
            // As the window plays it: the poses before the step kept, the frame drawn between.
            motion.beginGameFrame(engine);
            advanced = runner.frame();
            motion.endGameFrame(engine);
            motion.settle(engine, DRAWN_BETWEEN * Time::STEP_SECONDS);
            renderer.draw(engine, WIDTH, HEIGHT);
            SDL_RenderPresent(screen);
        });
        const double plain = microsecondsOf([&] {
            renderer.redrawLast();
            SDL_RenderPresent(screen);
        });
        if (counted) {
            engineTimes.push_back(frame);
            plainTimes.push_back(plain);
            sprites = std::max(sprites, renderer.stats().sprites);
        }
        return advanced;
    });
    if (!played || plainTimes.empty()) return std::nan("");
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
