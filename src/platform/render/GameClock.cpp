/*
 * Turns uneven real time into whole fixed game steps: saved time is spent step by step, each
 * between the motion blend's begin and end, and the remainder goes to settle.
 */
#include "platform/render/GameClock.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/MotionBlend.h"

namespace zeplara {

bool GameClock::advance(double passedSeconds, bool resumed, Engine& engine, MotionBlend& motion,
                        const GameFrame& play) {
    // Resuming replaces the saved time with a single step, so a long pause is not caught up.
    pending_ = resumed ? Time::STEP_SECONDS : pending_ + passedSeconds;
    // Rounding must not cost a frame that is due to the last bit.
    const double epsilon = 1e-9;
    while (pending_ + epsilon >= Time::STEP_SECONDS) {
        if (limitReached()) break;
        pending_ -= Time::STEP_SECONDS;
        motion.beginGameFrame(engine);
        if (!play)
            engine.runOneFrame(Time::STEP_SECONDS);
        else if (!play(gameFrames_))
            return false;
        motion.endGameFrame(engine);
        ++gameFrames_;
    }
    if (pending_ < 0.0) pending_ = 0.0;
    motion.settle(engine, pending_);
    return true;
}

}  // namespace zeplara
