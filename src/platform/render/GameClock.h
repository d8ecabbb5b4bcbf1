#pragma once

#include <functional>

namespace zeplara {

class Engine;
class MotionBlend;

// The window's clock: the real seconds of each frame in, whole game frames of one physics step
// out (each exactly a headless run's frame, so the game is the same at any frame rate), and the
// drawing placed between the last two steps by the time left over.
class GameClock final {
public:
    // Plays one game frame, given the number played so far; false stops the run.
    using GameFrame = std::function<bool(long long gameFrames)>;

    // Counts `passedSeconds` of real time (a frame after a pause in the loop, `resumed`, plays
    // one game frame at once instead) and plays the whole game frames it holds with `play`, or
    // with the engine's bare frame when `play` is empty, up to the limit; `motion` keeps the
    // poses from before the last physics step and is told where to draw. False when a game
    // frame refused.
    bool advance(double passedSeconds, bool resumed, Engine& engine, MotionBlend& motion, const GameFrame& play);

    // Plays no game frame past this many in all (0: no limit).
    void setLimit(long long gameFrames) { limit_ = gameFrames; }
    bool limitReached() const { return limit_ > 0 && gameFrames_ >= limit_; }
    long long gameFrames() const { return gameFrames_; }
    // Real seconds not yet run as game frames.
    double pending() const { return pending_; }

private:
    long long limit_ = 0;
    long long gameFrames_ = 0;
    double pending_ = 0.0;
};

}  // namespace zeplara
