#pragma once

#include <cstdint>

namespace zeplara {

// The engine's clock: fixed physics steps driven by frames of real time.
class Time final {
public:
    static constexpr double STEP_SECONDS = 0.02;
    // Keeps a slow frame from running an ever-growing backlog of steps.
    static constexpr int MAX_STEPS_PER_FRAME = 5;

    float timeScale() const { return timeScale_; }
    // Negative scales count as 0.
    void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    uint64_t frameCount() const { return frames_; }
    uint64_t stepCount() const { return steps_; }
    // Real seconds of the current frame, and game seconds simulated so far.
    double frameSeconds() const { return frameSeconds_; }
    double gameSeconds() const { return static_cast<double>(steps_) * STEP_SECONDS; }
    // Scaled seconds run by frames but not yet by a step.
    double leftover() const { return accumulator_; }

    // How many steps a frame of `realSeconds` calls for at the current scale.
    int beginFrame(double realSeconds);
    void countStep() { ++steps_; }
    // Game time carried over towards the next step, in seconds: what a frame at a game speed
    // other than 1 leaves for the next one. A run set back to it steps as the first one did.
    double carriedSeconds() const { return accumulator_; }
    void setCarriedSeconds(double seconds) { accumulator_ = seconds > 0.0 ? seconds : 0.0; }
    void endFrame() { ++frames_; }

private:
    float timeScale_ = 1.0f;
    double accumulator_ = 0.0;
    double frameSeconds_ = 0.0;
    uint64_t frames_ = 0;
    uint64_t steps_ = 0;
};

}  // namespace zeplara
