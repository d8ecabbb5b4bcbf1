#pragma once

#include "characters/FirstComponent.h"
#include "platform/core/Body.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "state/Globals.h"

namespace zeplara {

// A floating, wobbling money pick-up. The player, one of its balloons or a crate bursts it and
// is paid at once; the money text shows when the burst is over. The water bursts it for nothing.
class BubbleController final : public Component {
    ZEPLARA_COMPONENT(BubbleController)
public:
    static constexpr int BURST_STEPS = 13;
    static constexpr float WOBBLE_PER_STEP = 0.009f;
    static constexpr float WOBBLE_LIMIT = 10.0f;
    static constexpr float TURN_PER_STEP = 0.5f;
    // Below and right of these it has drifted out of the arena.
    static constexpr float LOST_BELOW_Y = -2.0f;
    static constexpr float LOST_RIGHT_OF_X = -5.0f;

    TemplateRef collectedMoney;
    ObjectRef gameController;

    void describe(Fields& fields) override;
    void onStep() override;
    void onTriggerEnter(const Contact& contact) override;

    void DestroyBubble(bool addMoney);

    bool isBursting() const { return wasTouched; }
    int burstStepsLeft() const { return destroyCounter; }

private:
    // Held still every step: its body is found once.
    FirstComponent<Body> body_;
    int itemMoneyValue = Value::Bubble;
    bool wasTouched = false;
    float counter = -WOBBLE_LIMIT;
    float rotationCounter = 0.0f;
    int destroyCounter = 0;
    bool destroyedByWater = false;
};

}  // namespace zeplara
