#pragma once

#include <memory>

#include "app/GameRun.h"

namespace zeplara {

// Plays `run` in a window until it is closed or, when given, its step budget or `frames`
// presented frames have run; the run's screenshot file then gets the last frame. With
// `reportFirstFrame` it prints "first-frame <seconds>" (the monotonic clock) on stdout when the
// first frame is presented, for start-up measurements. The window opens before the run starts,
// so a missing display is told at once. Returns the exit code; failures go to stderr.
int playInWindow(std::unique_ptr<GameRun> run, long long frames, bool reportFirstFrame = false);

}  // namespace zeplara
