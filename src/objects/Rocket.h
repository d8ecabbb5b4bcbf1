#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The hornet: flies straight ahead, wobbling, until it meets something; an enemy or an enemy's
// balloon it meets is eliminated and paid for, anything else (but the player) stops it.
class Rocket final : public Component {
    ZEPLARA_COMPONENT(Rocket)
public:
    float force = 0.1f;
    static float MAX_SPEED_HORIZONTAL;
    ObjectRef gameController;
    TemplateRef collectedMoney;
    TemplateRef balloonExplosion;
    int timeCounter = 0;

    static constexpr int WOBBLE_PERIOD = 10;
    static constexpr float WOBBLE_STEP = 0.01f;

    void describe(Fields& fields) override;
    void onStep() override;
    void onContactBegin(const Contact& contact) override;

    void SetDirection(bool rightDirection);
    void SetGameController(const ObjectRef& controller) { gameController = controller; }
    void SetCollectedMoney(const TemplateRef& money) { collectedMoney = money; }
    void SetBalloonExplosion(const TemplateRef& explosion) { balloonExplosion = explosion; }

private:
    void OnCollsion(GameObject& other);
    void stop();
    class AudioController* sound() const;
    // Set by the first strike or stop: the hornet is gone at the end of the step and acts once.
    bool done_ = false;
};

}  // namespace zeplara
