#include "platform/render/GameWindow.h"

#include <SDL2/SDL.h>

namespace zeplara {
namespace {

// With a vsync that works presenting waits for the display; pacing then keeps out of its way.
constexpr double VSYNC_PACE_SHARE = 0.9;
constexpr Uint32 BACKGROUND_SLEEP_MS = 50;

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
    // Whatever vsync promised, no frame comes sooner than the display can show it: a display
    // that does not wait (a virtual one, a driver that refused) would otherwise spin the loop.
    const double target = vsync_ ? framePeriod_ * VSYNC_PACE_SHARE : framePeriod_;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
}

}  // namespace zeplara
