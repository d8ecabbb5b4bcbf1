#pragma once

#include "characters/BalloonHolder.h"
#include "characters/BalloonStrings.h"
#include "characters/FirstComponent.h"
#include "characters/GroundTouches.h"
#include "platform/core/Body.h"
#include "platform/core/Component.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/Registry.h"
#include "platform/ui/Animator.h"
#include "sound/AudioController.h"

namespace zeplara {

class DistanceJoint;

// The player's character: flies under one or two balloons with the held left, right and up
// controls (on-screen buttons or the arrow keys), runs on the ground, pops enemy balloons, and
// dies when its last balloon is gone.
class PlayerController final : public Component, public BalloonHolder {
    ZEPLARA_COMPONENT(PlayerController)
public:
    ObjectRef balloonRight;
    ObjectRef balloonLeft;
    ObjectRef player;
    TemplateRef smallSmoke;
    TemplateRef balloonExplosion;
    TemplateRef collectedMoney;
    ObjectRef gameController;
    TemplateRef chestnut;
    TemplateRef rocket;
    ObjectRef powerButton;
    bool left = false;
    bool right = false;
    bool up = false;
    bool power = false;
    int powerHoldCounter = 0;
    int jumpButtonCounter = 0;
    int jumpCounter = 0;
    int smokeCounter = 0;
    int playerBlinkCounter = 35;
    int shootingReadyCounter = 0;
    bool isPlayerDead = false;
    bool isOnTheGround = true;
    bool playerCanJump = false;
    bool canPlayerShoot = false;
    bool shootingUnlocked = false;
    bool rocketUnlocked = false;

    // Shared by every player; set afresh from the bought upgrades at each player's start.
    static float RUNNING_SPEED;
    static float FORCE_HORIZONTAL;
    static float MAX_SPEED_HORIZONTAL;
    static float FORCE_VERTICAL;
    static float MAX_SPEED_VERTICAL;
    static float JUMP_FORCE;
    static int SHOOTING_READY_TIME;
    // Every class-wide value back to what it is before any player started, as in a new process.
    static void ResetClassWideValues();

    void describe(Fields& fields) override;
    void onStart() override;
    void onFrame() override;
    void onStep() override;
    void onContactBegin(const Contact& contact) override;
    void onContactEnd(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;

    void leftButtonDown();
    void leftButtonUp();
    void rightButtonDown();
    void rightButtonUp();
    void upButtonDown();
    void upButtonUp();
    void powerButtonDown();
    void powerButtonUp();
    void ResetButtonsStates();
    void EnableAudioSources(bool enable);
    void moveLeft();
    void moveRight();
    void moveUp();

    // The balloons still tied to the character: 0, 1 or 2.
    int balloonCount() const;
    bool facingRight() const;
    GameObject* leftBalloon() const override;
    GameObject* rightBalloon() const override;

private:
    void CheckUpgrades();
    void ballonsAddForce(Vec2 force);
    void ballonsResetForce();
    void setVelocityAll(Vec2 velocity);
    // The same with the pilot's body already found.
    void setVelocityAll(Body* own, Vec2 velocity);
    void playerAddForce(Vec2 force);
    void playerResetForce();
    void SpawnSmallSmoke();
    void FloorBounce();
    void applySpeedLimits(Body* own);
    void groundContactBegins();
    GroundTouches groundTouches_;
    void handleContact(GameObject& other);
    void popEnemyBalloon(GameObject& enemyBalloon);
    void CheckPlayerDeadConditions();
    // The top of the highest ground under the character; minus infinity over a pit.
    float groundBelow() const;
    void sinkDead();
    void CheckBalloonsToSetUp();
    // `strings` keeps the balloon's strings between steps.
    void SetUpBalloon(GameObject* balloon, BalloonStrings& strings);
    void PlayerBlink();
    void SetPlayerTransparency(float alpha);
    void CheckShootingReadyConditions();
    void ShootBullet();
    void ShootRocket();
    void startCoolDown();
    void ActivePowerButton();
    void DeactivePowerButton();
    void DisablePowerButton();
    void setPowerButtonAlpha(float alpha);

    Body* body() const;
    AudioController* audio() const;
    Animator* animator() const;
    // The parts reached every step, found once each.
    mutable FirstComponent<Body> body_;
    mutable FirstComponent<AudioController> audio_;
    mutable FirstComponent<Animator> animator_;
    FirstComponent<ConstantForce> force_;
    FirstComponent<ConstantForce> leftBalloonForce_;
    FirstComponent<ConstantForce> rightBalloonForce_;
    FirstComponent<Body> leftBalloonBody_;
    FirstComponent<Body> rightBalloonBody_;
    BalloonStrings leftStrings_;
    BalloonStrings rightStrings_;
    Animator::Parameter pressedParameter_{"leftOrRightPressed"};
    Animator::Parameter verticalVelocityParameter_{"verticalVelocity"};
    Animator::Parameter onTheGroundParameter_{"isOnTheGround"};
    // Set once this player has read the keys: until then a held key counts as a fresh press.
    bool keysRead_ = false;
    // Where a dead character comes to rest.
    float deadRestHeight_ = 0.0f;
    void turn(bool toRight);
};

}  // namespace zeplara
