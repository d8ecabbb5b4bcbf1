#pragma once

#include <functional>
#include <vector>

#include "app/Runner.h"

namespace zeplara {

class Engine;

// Extension points of windowed play: what happens when the game goes to the background
// (muted true) and comes back (muted false). The audio layer fills it from a static initialiser.
struct PlayHooks {
    using MuteHook = std::function<void(Engine&, bool muted)>;
    static PlayHooks& instance();
    std::vector<MuteHook> mute;
};

// Plays `options.scene` in a window until it is closed or, when given, `options.steps` physics
// steps or `frames` presented frames have run; `options.screenshotFile` then gets the last frame.
// With `reportFirstFrame` it prints "first-frame <seconds>" (the monotonic clock) on stdout when
// the first frame is presented, for start-up measurements. The runner's setup and teardown hooks
// run as in headless runs. Returns the exit code; failures (no display, bad content) go to stderr.
int playInWindow(const RunOptions& options, long long frames, bool reportFirstFrame = false);

}  // namespace zeplara
