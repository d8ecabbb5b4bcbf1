#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The player's thrown chestnut: spins off, pops the balloons it hits (an enemy's pays), bounces
// on and brakes in the water, and is gone after a short life.
class Chestnut final : public Component {
    ZEPLARA_COMPONENT(Chestnut)
public:
    int timeCounter = 200;
    TemplateRef balloonExplosion;
    ObjectRef gameController;
    TemplateRef collectedMoney;
    bool hitTheWater = false;

    // The step of its life from which its spin is no longer driven.
    static constexpr int SPIN_STOPS_AT = 195;
    static constexpr float WATER_BRAKE = 0.9f;
    // Below this height a chestnut that touches anything is gone.
    static constexpr float LOST_BELOW = -2.0f;
    static constexpr float BOUNCE_FORCE = 20.0f;

    void describe(Fields& fields) override;
    void onStep() override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;

    void SetGameController(const ObjectRef& controller) { gameController = controller; }
    void SetCollectedMoney(const TemplateRef& money) { collectedMoney = money; }

private:
    // The hit routine: a burst where it hit, then the bounce off it.
    void hit(GameObject& other);
    void bounceOff(GameObject& other);
    void popEnemyBalloon(GameObject& enemyBalloon);
    class AudioController* sound() const;
};

}  // namespace zeplara
