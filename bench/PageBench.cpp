// The heaviest level timed as the browser page runs it, the same code built natively and for the
// page: "steps" times its logic alone (the page's figure against the native one), "frames" its
// whole frame, update and draw, against a plain SDL draw of the same sprites in the same place
// (in the page, the browser's WebGL canvas). Prints one result line; scripts/test-web.sh reads it.
//   zeplara-pagebench steps|frames FRAMES [SCENE]   (no scene: the heaviest level, found first)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "LevelTiming.h"
#include "Timing.h"
#include "app/RegisterGame.h"
#include "platform/base/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/RendererSetup.h"

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#include <emscripten.h>
#else
#include "platform/render/OffscreenTarget.h"
#endif

namespace zeplara::bench {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// The counted frames are played twice, the first time unreported: the browser compiles the hot
// code anew as it runs, and what a player feels is the steady game.
struct Run {
    std::string scene;
    int wanted = 0;
    bool warm = false;
};

void reportSteps(const Run& run, const StepTimer& timer) {
    // A mean, not a median: a step takes about one tick of the page's clock, and only a sum of
    // many is finer than the tick. The slowest hundredth is left out: the level's end, where the
    // save goes to the disk, and the machine's own hiccups.
    std::vector<double> steps = timer.steps;
    std::sort(steps.begin(), steps.end());
    const size_t kept = steps.size() - steps.size() / 100;
    double sum = 0.0;
    for (size_t i = 0; i < kept; ++i) sum += steps[i];
    const auto at = [&](double share) { return steps[std::min(steps.size() - 1, static_cast<size_t>(share * steps.size()))]; };
    std::printf("level-step %s %.4f %.3f %.3f %.3f %zu\n", run.scene.c_str(), sum / static_cast<double>(kept), at(0.5),
                at(0.9), at(0.99), steps.size());
    std::fflush(stdout);
}

void reportFrames(const Run& run, const FrameTimer& timer) {
    const TimingSummary f = summarise(timer.frames);
    const TimingSummary p = summarise(timer.plain);
    std::printf("level-frame %s %.1f %.1f %zu %d %d\n", run.scene.c_str(), f.median, p.median, timer.frames.size(),
                timer.sprites, timer.rasterised);
    std::fflush(stdout);
}

int timeSteps(Run run) {
    StepTimer timer(run.scene);
    for (int pass = 0; pass < 2; ++pass) {
        timer.steps.clear();
        while (static_cast<int>(timer.steps.size()) < run.wanted) {
            if (!timer.next()) return std::fprintf(stderr, "zeplara-pagebench: %s stopped\n", run.scene.c_str()), 1;
        }
    }
    reportSteps(run, timer);
    return 0;
}

// The counted frames are wanted twice over (the first time for the warm-up); true once done.
bool enoughFrames(FrameTimer& timer, Run& run) {
    if (static_cast<int>(timer.plain.size()) < run.wanted) return false;
    if (run.warm) return true;
    run.warm = true;
    timer.frames.clear();
    timer.plain.clear();
    timer.rasterised = 0;
    return false;
}

#ifdef __EMSCRIPTEN__
// The page's frames come one per turn of the browser's loop, as the game's own do: each frame's
// WebGL work is handed to the browser before the next begins. Not paced to the display, so the
// figure is the frame's own cost.
struct PageFrames {
    Run run;
    SDL_Window* window = nullptr;
    SDL_Renderer* screen = nullptr;
    std::unique_ptr<FrameTimer> timer;
    // Each frame takes two turns: the frame, then its SDL calls alone.
    bool redrawNext = false;
};

void pageFrame(void* data) {
    auto* page = static_cast<PageFrames*>(data);
    page->redrawNext = !page->redrawNext;
    if (!page->redrawNext) {
        page->timer->redrawFrame();
        if (!enoughFrames(*page->timer, page->run)) return;
        reportFrames(page->run, *page->timer);
    } else if (page->timer->drawFrame()) {
        return;
    } else {
        std::fprintf(stderr, "zeplara-pagebench: %s stopped\n", page->run.scene.c_str());
    }
    emscripten_cancel_main_loop();
}

int timeFrames(Run run) {
    static PageFrames page;
    std::string error;
    if (!startVideo("", error)) return std::fprintf(stderr, "zeplara-pagebench: %s\n", error.c_str()), 1;
    page.window = SDL_CreateWindow("Zeplara", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WIDTH, HEIGHT, 0);
    page.screen = page.window ? createRenderer(page.window, false, error) : nullptr;
    if (!page.screen) return std::fprintf(stderr, "zeplara-pagebench: no renderer: %s\n", error.c_str()), 1;
    page.run = run;
    page.timer = std::make_unique<FrameTimer>(run.scene, page.screen, WIDTH, HEIGHT, [] {
        // The browser's WebGL takes glFinish for a flush; a pixel read back waits for the drawing.
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    });
    emscripten_set_main_loop_arg(&pageFrame, &page, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
#else
int timeFrames(Run run) {
    OffscreenTarget target;
    std::string error;
    if (!target.open(WIDTH, HEIGHT, error)) return std::fprintf(stderr, "zeplara-pagebench: %s\n", error.c_str()), 1;
    FrameTimer timer(run.scene, target.renderer(), WIDTH, HEIGHT);
    do {
        if (!timer.next()) return std::fprintf(stderr, "zeplara-pagebench: %s stopped\n", run.scene.c_str()), 1;
    } while (!enoughFrames(timer, run));
    reportFrames(run, timer);
    return 0;
}
#endif

}  // namespace
}  // namespace zeplara::bench

int main(int argc, char** argv) {
    using namespace zeplara::bench;
    const std::string mode = argc > 1 ? argv[1] : "";
    const int frames = argc > 2 ? std::atoi(argv[2]) : 0;
    if ((mode != "steps" && mode != "frames") || frames <= 0 || argc > 4) {
        std::fprintf(stderr, "usage: zeplara-pagebench steps|frames FRAMES [SCENE]\n");
        return 2;
    }
    zeplara::registerGame(zeplara::Registry::instance());
    zeplara::Log::setThreshold(zeplara::LogLevel::Error);
    Run run;
    run.scene = argc > 3 ? argv[3] : heaviestLevel();
    run.wanted = frames;
    return mode == "steps" ? timeSteps(run) : timeFrames(run);
}
