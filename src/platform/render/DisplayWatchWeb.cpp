#include "platform/render/DisplayWatch.h"

namespace zeplara::DisplayWatch {

// A page's canvas cannot go away under the game: closing the tab ends everything at once.
void watch(SDL_Window*, std::function<void()>) {}

void stop() {}

bool lost() { return false; }

}  // namespace zeplara::DisplayWatch
