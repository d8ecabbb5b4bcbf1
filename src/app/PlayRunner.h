#pragma once

#include "app/Runner.h"

namespace zeplara {

// Plays `options.scene` in a window until it is closed or, when given, `options.steps` physics
// steps or `frames` presented frames have run; `options.screenshotFile` then gets the last frame.
// With `reportFirstFrame` it prints "first-frame <seconds>" (the monotonic clock) on stdout when
// the first frame is presented, for start-up measurements. The run's services are made as for
// headless runs, with the desktop's sound, browser and clipboard. Returns the exit code; failures (no display, bad content) go to stderr.
int playInWindow(const RunOptions& options, long long frames, bool reportFirstFrame = false);

}  // namespace zeplara
