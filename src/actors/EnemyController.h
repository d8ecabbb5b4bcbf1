#pragma once

#include "characters/BalloonCarrier.h"
#include "characters/EnemyWorth.h"
#include "characters/FirstComponent.h"
#include "characters/GroundTouches.h"
#include "platform/core/Body.h"
#include "platform/core/Component.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/Registry.h"
#include "platform/ui/Animator.h"

namespace zeplara {

// An enemy character: flies under its balloons like the player, steered by a small decision
// routine that presses simulated buttons; falls when its balloons are popped, blows up new ones
// after a while on the ground or in the water, and is eliminated by the player's touch while it
// has none.
class EnemyController final : public Component, public BalloonCarrier, public EnemyWorth {
    ZEPLARA_COMPONENT(EnemyController)
public:
    // The numbers index the rows of the value tables, so keep the two in the same order.
    enum class EnemyType { normal = 0, medium = 1, hard = 2 };
    enum class EnemyMovement { random = 0, vertical = 1, horizontal = 2 };

    ObjectRef balloon;
    // Decides whether balloons are left for the hard kind alone.
    ObjectRef balloonSecond;
    // The object that carries the animator.
    ObjectRef enemy;
    TemplateRef explosion;
    TemplateRef collectedMoney;
    TemplateRef balloonExplosion;
    ObjectRef gameController;
    EnemyType enemyType = EnemyType::normal;
    EnemyMovement enemyMovement = EnemyMovement::random;
    // Limits the enemy to a fixed up-and-rest pattern until it bursts a player balloon.
    bool tutorialChicken = false;
    // Replaced at start by the kind's value, as are the speeds and forces below.
    int itemMoneyValue = 0;
    // Steps left in the current run: above zero rising, below zero resting.
    int buttonUpCounter = 0;
    // Above zero the run goes left, below zero right.
    int buttonLeftRightCounter = 0;
    // Steps to wait before the first decision.
    int calmTime = 100;
    int blowBalloonsCounter = 0;
    int resizeBalloonsCounter = 0;
    // Chooses the tutorial's next run: true for rising, false for resting.
    bool upMovement = true;
    bool left = false;
    bool right = false;
    bool up = false;
    bool isSleeping = false;
    // Starts true, so the enemy is treated as standing until a ground contact ends.
    bool isOnTheGround = true;
    bool isOnTheWater = false;
    bool horizontalDirection = false;
    bool verticalDirection = false;
    // In physics steps; easy difficulty replaces it with 600.
    int TIME_TO_BLOW_BALLOONS = 400;
    float MAX_SPEED_VERTICAL = 0.7f;
    float MAX_SPEED_HORIZONTAL = 0.7f;
    float RUNNING_SPEED = 1.0f;
    float SWIMING_SPEED = 0.5f;
    float FORCE_VERTICAL = 2.2f;
    float FORCE_HORIZONTAL = 1.5f;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;
    void onContactBegin(const Contact& contact) override;
    void onContactEnd(const Contact& contact) override;

    void leftButtonDown();
    void rightButtonDown();
    void leftButtonUp();
    void rightButtonUp();
    void upButtonDown();
    void upButtonUp();

    bool AreAllBallonsDestroyed() const override;
    int worth() const override { return itemMoneyValue; }
    void InstantiateExplosion();
    void WaterBounce();
    void CheckBlowBallonsConditions();
    void ResizeBalloons();

private:
    void applyKindAndDifficulty();
    void face(Vec3 degrees);
    void verticalDecision();
    void horizontalDecision();
    // The enemy's own body and force, and its first balloon's force while that flies (never a
    // hard enemy's), as found at the start of a step.
    struct OwnParts {
        Body* body;
        ConstantForce* force;
        ConstantForce* lift;
    };
    void moveLeft(const OwnParts& own);
    void moveRight(const OwnParts& own);
    void moveUp(const OwnParts& own);
    ConstantForce* balloonLift();
    void playerResetForce(ConstantForce* own);
    void setVelocityAll(Body* own, Vec2 velocity);
    void eliminate(GameObject& player);
    void BlowBalloons();
    bool isHard() const { return enemyType == EnemyType::hard; }
    Body* body() const;
    Animator* animator() const;
    void landed();
    GroundTouches groundTouches_;
    // The parts reached every step, found once each.
    mutable FirstComponent<Body> body_;
    mutable FirstComponent<Animator> animator_;
    FirstComponent<ConstantForce> force_;
    FirstComponent<ConstantForce> balloonForce_;
    FirstComponent<Body> balloonBody_;
    FirstComponent<Body> balloonSecondBody_;
    Animator::Parameter isMovingParameter_{"isMoving"};
    Animator::Parameter tryingMovingParameter_{"tryingMovingAnyDirection"};
    Animator::Parameter onTheGroundParameter_{"isOnTheGround"};
};

}  // namespace zeplara
