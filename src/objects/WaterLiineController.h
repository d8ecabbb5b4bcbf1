#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The surface of the water. Unless `isStatic`, after `timeCounter` steps it climbs, fast in
// some height bands and slow in the others, up to `TOP`. Whatever of the player its trigger
// touches loses both balloons; crates break and bubbles burst in it; enemies see to themselves.
class WaterLiineController final : public Component {
    ZEPLARA_COMPONENT(WaterLiineController)
public:
    static constexpr int START_DELAY = 150;
    static constexpr float TOP = 13.1f;
    static constexpr float FAST_STEP = 0.005f;
    static constexpr float SLOW_STEP = 0.002f;

    bool isStatic = false;

    void describe(Fields& fields) override;
    void onStep() override;
    void onTriggerEnter(const Contact& contact) override;

    // How far the surface climbs in one step from height `y` (0 at or above the top).
    static float riseAt(float y);
    float height() const { return GetY(); }
    int stepsBeforeRising() const { return timeCounter; }

private:
    float GetY() const;
    void drown(GameObject& player);

    // A designer's field: how long the water waits before it rises.
    int timeCounter = START_DELAY;
};

}  // namespace zeplara
