#include "platform/render/GameWindow.h"

#include <algorithm>

#include <SDL2/SDL.h>

namespace zeplara {
namespace {

// With a vsync that works presenting waits for the display; pacing then keeps out of its way.
constexpr double VSYNC_PACE_SHARE = 0.9;
constexpr Uint32 BACKGROUND_SLEEP_MS = 50;
constexpr double PACE_AWAKE_SECONDS = 0.002;

}  // namespace

void GameWindow::prepareVideo() {}

// A window in the background still gets its loop run: it sleeps instead of drawing.
void GameWindow::restInBackground() { SDL_Delay(BACKGROUND_SLEEP_MS); }

void GameWindow::runLoop(std::function<bool()> keepGoing, std::function<void()> ended) {
    while (runFrame()) {
        if (!keepGoing()) break;
    }
    if (ended) ended();
}

void GameWindow::pace(uint64_t frameStart) {
    if (paced_) {
        // The next tick of the asked-for display after this frame's work, as a display that
        // syncs would take it: a frame that ran late waits for the tick after.
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const auto period = static_cast<uint64_t>(framePeriod_ * frequency);
        uint64_t now = SDL_GetPerformanceCounter();
        if (firstTick_ == 0 || period == 0) firstTick_ = now;
        const uint64_t tick = firstTick_ + ((now - firstTick_) / std::max<uint64_t>(period, 1) + 1) * period;
        // Sleeping wakes late by up to a millisecond or so; the rest is waited out awake.
        const auto awake = static_cast<uint64_t>(PACE_AWAKE_SECONDS * frequency);
        if (tick > now + awake) SDL_Delay(static_cast<Uint32>(static_cast<double>(tick - now - awake) * 1000.0 / frequency));
        while ((now = SDL_GetPerformanceCounter()) < tick) {
        }
        waitedTick_ = tick;
        return;
    }
    // Whatever vsync promised, no frame comes sooner than the display can show it: a display
    // that does not wait (a virtual one, a driver that refused) would otherwise spin the loop.
    const double target = vsync_ ? framePeriod_ * VSYNC_PACE_SHARE : framePeriod_;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
}

}  // namespace zeplara
