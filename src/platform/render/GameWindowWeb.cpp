#include "platform/render/GameWindow.h"

#include <emscripten.h>

#include <SDL2/SDL.h>

namespace zeplara {
namespace {

struct BrowserLoop {
    GameWindow* window;
    std::function<bool()> keepGoing;
    std::function<void()> ended;
};

void browserFrame(void* data) {
    auto* loop = static_cast<BrowserLoop*>(data);
    if (loop->window->runFrame() && loop->keepGoing()) return;
    emscripten_cancel_main_loop();
    if (loop->ended) loop->ended();
}

}  // namespace

// A tap arrives as a finger; its mouse copy would press a second time.
void GameWindow::prepareVideo() { SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); }

// A hidden tab gets no animation frames at all: there is nothing to sleep through.
void GameWindow::restInBackground() {}

void GameWindow::runLoop(std::function<bool()> keepGoing, std::function<void()> ended) {
    // The browser paces the frames to the display itself; the page would freeze in a loop here.
    // This call is left by an exception that the browser's runtime catches: no destructor runs,
    // but the callers' stack is reused, so what the frames use must live elsewhere.
    static BrowserLoop loop;
    loop = {this, std::move(keepGoing), std::move(ended)};
    emscripten_set_main_loop_arg(&browserFrame, &loop, 0, 1);
}

// Each frame is one animation frame of the browser: there is nothing to wait for here.
void GameWindow::pace(uint64_t) {}

}  // namespace zeplara
