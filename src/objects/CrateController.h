#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "state/Function.h"

namespace zeplara {

class AudioController;

// A heavy box the player can push and drop. Falling fast onto a balloon it bursts it and is
// blown away; hitting an enemy or an enemy's balloon fast it eliminates the enemy for twice its
// money; hitting anything else hard it breaks. It plays on its parent's sound component.
class CrateController final : public Component {
    ZEPLARA_COMPONENT(CrateController)
public:
    // Relative speeds above which a balloon or an enemy is hit, and above which anything else
    // breaks the crate.
    static constexpr float BALLOON_HIT_SPEED = 2.0f;
    static constexpr float BREAK_SPEED = 4.0f;
    // A crate's own speed along x or y above which an enemy passing through its trigger is hit.
    static constexpr float TRIGGER_HIT_SPEED = 3.0f;
    // The pushes without `lowerExplosion`: off a balloon, off an enemy.
    static constexpr float BALLOON_PUSH = 7000.0f;
    static constexpr float ENEMY_PUSH = 5000.0f;
    // The weaker push off an enemy is this share of `explosionForce`.
    static constexpr float LOWER_ENEMY_SHARE = 0.5f;
    static constexpr int ENEMY_PAY_FACTOR = 2;
    static constexpr int SELF_BREAK_STEPS = 200;

    float explosionForce = 300.0f;
    float explosionRadius = Function::BLAST_REACH;
    ObjectRef gameController;
    TemplateRef explosion;
    TemplateRef balloonExplosion;
    TemplateRef collectedMoney;
    bool lowerExplosion = false;
    bool destroyAfterTime = false;

    void describe(Fields& fields) override;
    void onStep() override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;

    void InstantiateExplosion();

    int stepsLeft() const { return timeCounter; }

private:
    void EnemyBalloonCollsion(GameObject& hit);
    void breakApart();
    void pushSelf(float force, Vec3 from);
    AudioController* sound() const;

    int timeCounter = SELF_BREAK_STEPS;
};

}  // namespace zeplara
