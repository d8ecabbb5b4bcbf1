#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// A white star of the starry sky: drifts to and fro (or stands), starts twinkling a few steps
// after the level starts, out of step with the others, and silently takes both of the player's
// balloons when the player or one of its balloons touches it.
class StarController final : public Component {
    ZEPLARA_COMPONENT(StarController)
public:
    enum class Movement { none = 0, vertical = 1, horizontal = 2 };

    Movement movement = Movement::none;

    // The twinkle starts this many steps after the start at the earliest, and before the last.
    static constexpr int AWAKE_MIN = 2;
    static constexpr int AWAKE_LIMIT = 20;
    static constexpr int SWING_PERIOD = 100;
    static constexpr float SWING_STEP = 0.01f;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;
    void onTriggerEnter(const Contact& contact) override;

    int stepsToTwinkle() const { return awakeCounter; }

private:
    double timeCounter = 0.0;
    int awakeCounter = 0;
    int maxTimeCounter = 10000;
};

}  // namespace zeplara
