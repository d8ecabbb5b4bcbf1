#pragma once

#include <memory>
#include <string>

#include "app/GameRun.h"

namespace zeplara {

// How a window plays a run, beyond the run's own options.
struct WindowPlay {
    // Quit after this many presented frames (0: no limit).
    long long frames = 0;
    // Print "first-frame <seconds>" (the monotonic clock) on stdout when the first frame is
    // presented, for start-up measurements.
    bool reportFirstFrame = false;
    // Pace frames as a display of this rate would (0: the real display's).
    int refreshHz = 0;
    // Write a line a frame there: its time, the seconds its work took, the seconds the game's
    // clock moved on for it, whether it was presented, the game frames run so far, and the
    // pilot's drawn and current world positions (for measuring smoothness).
    std::string frameLogFile;
};

// Plays `run` in a window until it is closed or, when given, its step budget or the frames
// presented have run; the run's screenshot file then gets the last frame. The window opens
// before the run starts, so a missing display is told at once. Returns the exit code;
// failures go to stderr.
int playInWindow(std::unique_ptr<GameRun> run, const WindowPlay& play);

}  // namespace zeplara
