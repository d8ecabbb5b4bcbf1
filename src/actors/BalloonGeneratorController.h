#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Blows up free balloons above itself: one at a time, or (fast) every few steps whether or not
// the earlier ones are still there. Its balloons are its children until they go.
class BalloonGeneratorController final : public Component {
    ZEPLARA_COMPONENT(BalloonGeneratorController)
public:
    static constexpr int PLAIN_DELAY = 60;
    static constexpr Vec3 SPAWN_OFFSET{0.0f, 0.18f, 0.1f};

    TemplateRef balloon;
    bool fastGenerator = false;
    bool staticGenerator = false;
    bool randomSpawnTime = false;
    int spawnTime = 135;
    int randomSpawnTimeFloor = 60;
    int randomSpawnTimeCeiliing = 300;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;

    int RandomNumber();
    // Steps until the next balloon; -1 when none is scheduled.
    int stepsUntilNext() const { return counter; }

private:
    int counter = -1;
};

}  // namespace zeplara
