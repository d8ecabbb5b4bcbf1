#pragma once

#include <functional>

struct SDL_Window;

namespace zeplara {

// Keeps a display that goes away from ending the process. X ends a client whose connection
// breaks (its window destroyed by the window manager, the client killed) with exit code 1,
// and an error about a destroyed window the same way. Watching the window turns both into a
// flag the main loop reads, so the game shuts down as if closed; the hook runs first, at once,
// in case the display library ends the process anyway. Elsewhere than X (another desktop, the
// browser) this does nothing.
namespace DisplayWatch {

void watch(SDL_Window* window, std::function<void()> onLost);
// Stops watching (the window is about to be destroyed).
void stop();
bool lost();

}  // namespace DisplayWatch
}  // namespace zeplara
