#include "platform/core/Time.h"

namespace zeplara {

int Time::beginFrame(double realSeconds) {
    frameSeconds_ = realSeconds > 0.0 ? realSeconds : 0.0;
    accumulator_ += frameSeconds_ * timeScale_;
    // A tiny tolerance so frames of one step at scale 1 give exactly one step despite rounding.
    const double epsilon = 1e-9;
    int steps = 0;
    while (accumulator_ + epsilon >= STEP_SECONDS && steps < MAX_STEPS_PER_FRAME) {
        accumulator_ -= STEP_SECONDS;
        ++steps;
    }
    if (steps == MAX_STEPS_PER_FRAME && accumulator_ >= STEP_SECONDS) accumulator_ = 0.0;
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

}  // namespace zeplara
