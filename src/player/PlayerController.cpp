/*
 * Turns keys, screen buttons and contacts into the flight, running, shooting and death of a player
 * hanging from up to two balloons. Frame input and the button methods mostly just set held flags
 * and counters; the physics step reads them, resets the forces, adds the pushes, limits the speed
 * and then looks at death, strings, cool-down and blinking. The order within the step matters,
 * since later stages override what earlier ones set. Contacts keep the ground flag, which switches
 * between running by set velocity and flying by force. Speeds and forces are class-wide values,
 * rewritten from the owned upgrades when a player starts.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/BalloonCarrier.h"
#include "characters/EnemyDefeat.h"
#include "objects/Chestnut.h"
#include "objects/Rocket.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/DistanceJoint.h"
#include "platform/core/Engine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIImage.h"
#include "characters/CharacterRig.h"
#include "sound/AudioController.h"
#include "state/TutorialFlag.h"
#include "state/Function.h"
#include "state/GameController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"
#include "state/UpgradeIndex.h"

namespace zeplara {

namespace {

// One tuning value with its base and upgraded value and the upgrade that switches it.
struct Tuning {
    // Address of the class-wide value that this row sets.
    float* value;
    float base;
    float upgraded;
    int upgrade;
};

// The one home of the upgradable values: the class-wide values start at their base.
constexpr Tuning TUNING[] = {
    {&PlayerController::RUNNING_SPEED, 0.6f, 0.9f, UpgradeIndex::FasterRunning},
    {&PlayerController::FORCE_HORIZONTAL, 5.0f, 8.0f, UpgradeIndex::HorizontalAcceleration},
    {&PlayerController::MAX_SPEED_HORIZONTAL, 0.7f, 1.2f, UpgradeIndex::HorizontalSpeed},
    {&PlayerController::FORCE_VERTICAL, 4.0f, 7.0f, UpgradeIndex::VerticalAcceleration},
    {&PlayerController::MAX_SPEED_VERTICAL, 0.5f, 0.8f, UpgradeIndex::VerticalSpeed},
};

// Looks a row up by address, so the definitions below need not repeat the numbers. A value missing
// from the table would start at 0.
constexpr float baseOf(const float* value) {
    for (const Tuning& tuning : TUNING) {
        if (tuning.value == value) return tuning.base;
    }
    return 0.0f;
}

// Kept apart from TUNING, whose rows point at floats of this class.
constexpr int RECOIL_BASE = Globals::PLAYER_EXPLOSION_RECOIL_BASE;
constexpr int RECOIL_UPGRADED = 200;

// Two balloons lift with 26 together and a lone one with 16.6, so losing one costs 9.4 of lift.
constexpr float LIFT_PER_BALLOON = 13.0f;
constexpr float LIFT_ALONE = 16.6f;
// A lone balloon takes the force of two, the character without a second balloon two thirds.
constexpr float ALONE_BALLOON_SHARE = 30.0f / 20.0f;
// Applies whenever the pair is incomplete, also with no balloon left.
constexpr float ALONE_CHARACTER_SHARE = 20.0f / 30.0f;

// Both are counted in physics steps: the second press must come within the window, and the push
// then lasts for JUMP_STEPS.
constexpr int JUMP_WINDOW = 15;
constexpr int JUMP_STEPS = 5;
// Divides the two weapons: a hold of up to this many steps throws a chestnut on release, a longer
// one launches the rocket while still held.
constexpr int ROCKET_HOLD_STEPS = 14;
constexpr int SMOKE_GAP_MIN = 8;
constexpr int SMOKE_GAP_MAX = 14;
constexpr float SMOKE_BEHIND = 0.1f;

constexpr float FLOOR_BOUNCE_HEIGHT = -1.9f;
constexpr float FLOOR_BOUNCE_FORCE = 200.0f;

// Resting height of a dead player with no ground to lie on.
constexpr float DEAD_HOVER_HEIGHT = -1.8f;
constexpr Vec2 DEAD_RISE{0.0f, 0.2f};
constexpr Vec2 DEAD_SINK{0.0f, -1.0f};
constexpr float DEAD_DEPTH = -5.0f;

constexpr int BLINK_START_SOUND_AT = 10;

// With one balloon left, it is held in the middle above the player by two strings, one to each
// side.
constexpr Vec3 LONE_BALLOON_POSITION{0.0f, 0.2f, 0.0f};
constexpr Vec2 LONE_LEFT_ANCHOR{-0.02f, -0.05f};
constexpr Vec2 LONE_LEFT_CONNECTED{-0.06f, 0.1f};
constexpr Vec2 LONE_RIGHT_ANCHOR{0.02f, -0.05f};
constexpr Vec2 LONE_RIGHT_CONNECTED{0.06f, 0.1f};
// The two-balloon strings, facing right; facing left mirrors them.
constexpr Vec2 PAIR_LEFT_ANCHOR{0.02f, -0.06f};
constexpr Vec2 PAIR_LEFT_CONNECTED{-0.03f, 0.115f};

constexpr Vec3 BULLET_OFFSET{0.15f, 0.0f, 0.0f};
// The two sides differ in height as well, so the left offset is not the right one mirrored.
constexpr Vec3 ROCKET_OFFSET_RIGHT{0.15f, 0.1f, 0.0f};
constexpr Vec3 ROCKET_OFFSET_LEFT{-0.15f, 0.05f, 0.0f};
constexpr float BULLET_PUSH = 20.0f;
constexpr float BULLET_PUSH_RADIUS = 100.0f;
constexpr float BULLET_PUSH_BELOW = 0.1f;
constexpr float POWER_BUTTON_DIM = 0.5f;
constexpr float POWER_BUTTON_READY = 0.9f;

Vec2 mirrored(Vec2 point) { return {-point.x, point.y}; }

}  // namespace

float PlayerController::RUNNING_SPEED = baseOf(&PlayerController::RUNNING_SPEED);
float PlayerController::FORCE_HORIZONTAL = baseOf(&PlayerController::FORCE_HORIZONTAL);
float PlayerController::MAX_SPEED_HORIZONTAL = baseOf(&PlayerController::MAX_SPEED_HORIZONTAL);
float PlayerController::FORCE_VERTICAL = baseOf(&PlayerController::FORCE_VERTICAL);
float PlayerController::MAX_SPEED_VERTICAL = baseOf(&PlayerController::MAX_SPEED_VERTICAL);
// This and the ready time are not in TUNING, so neither upgrades nor ResetClassWideValues() touch
// them.
float PlayerController::JUMP_FORCE = 30.0f;
int PlayerController::SHOOTING_READY_TIME = 250;

// These values outlive any single player object, so upgraded numbers would otherwise carry over.
void PlayerController::ResetClassWideValues() {
    for (const Tuning& tuning : TUNING) *tuning.value = tuning.base;
    Globals::playerExplosionRecoil = RECOIL_BASE;
}

void PlayerController::describe(Fields& fields) {
    fields.add("balloonRight", balloonRight)
        .add("balloonLeft", balloonLeft)
        .add("player", player)
        .add("smallSmoke", smallSmoke)
        .add("balloonExplosion", balloonExplosion)
        .add("collectedMoney", collectedMoney)
        .add("gameController", gameController)
        .add("chestnut", chestnut)
        .add("rocket", rocket)
        .add("powerButton", powerButton)
        .add("left", left)
        .add("right", right)
        .add("up", up)
        .add("power", power)
        .add("powerHoldCounter", powerHoldCounter)
        .add("jumpButtonCounter", jumpButtonCounter)
        .add("jumpCounter", jumpCounter)
        .add("smokeCounter", smokeCounter)
        .add("playerBlinkCounter", playerBlinkCounter)
        .add("shootingReadyCounter", shootingReadyCounter)
        .add("isPlayerDead", isPlayerDead)
        .add("isOnTheGround", isOnTheGround)
        .add("playerCanJump", playerCanJump)
        .add("canPlayerShoot", canPlayerShoot)
        .add("shootingUnlocked", shootingUnlocked)
        .add("rocketUnlocked", rocketUnlocked);
}

Body* PlayerController::body() const { return body_.of(&gameObject()); }

AudioController* PlayerController::audio() const { return audio_.of(&gameObject()); }

// The animator sits on the figure object, not on the object that carries this component.
Animator* PlayerController::animator() const { return animator_.of(player.get()); }

// The rotation is the only record of the direction. The exact comparison fits turn(), which writes
// either 0 or 180; any other angle counts as right.
bool PlayerController::facingRight() const { return gameObject().localEulerAngles().y != 180.0f; }

void PlayerController::turn(bool toRight) { gameObject().setLocalEulerAngles({0.0f, toRight ? 0.0f : 180.0f, 0.0f}); }

GameObject* PlayerController::leftBalloon() const { return CharacterRig::live(balloonLeft); }

GameObject* PlayerController::rightBalloon() const { return CharacterRig::live(balloonRight); }

// Gives 0, 1 or 2; at 0 the player dies in CheckPlayerDeadConditions().
int PlayerController::balloonCount() const {
    return (CharacterRig::live(balloonLeft) ? 1 : 0) + (CharacterRig::live(balloonRight) ? 1 : 0);
}

// ---- start ----

void PlayerController::onStart() { CheckUpgrades(); }

void PlayerController::CheckUpgrades() {
    // The tutorial teaches the plain controls; the bought flags wait aside until it ends.
    if (GameController::IsTutorialScene(engine())) GameStatus::HideUpgradesForTutorial();
    // Read only after the tutorial has put the flags aside, or the tutorial would run with the
    // bought upgrades.
    LiveArray<bool> upgrades = GameStatus::getUnlockedUpgrades();
    // An index beyond the list counts as not owned, so a short list is no error.
    auto owned = [&](int index) { return static_cast<size_t>(index) < upgrades->size() && (*upgrades)[index]; };
    playerCanJump = owned(UpgradeIndex::Jumping);
    shootingUnlocked = owned(UpgradeIndex::ChestnutsShooting);
    rocketUnlocked = owned(UpgradeIndex::SpecialWeapon);
    // Writes the base value too, so that a number left by an earlier player does not stay.
    for (const Tuning& tuning : TUNING) *tuning.value = owned(tuning.upgrade) ? tuning.upgraded : tuning.base;
    Globals::playerExplosionRecoil = owned(UpgradeIndex::LessExplosionRecoil) ? RECOIL_UPGRADED : RECOIL_BASE;
    // A player without this upgrade flies on the left balloon alone, and CheckBalloonsToSetUp()
    // then arranges it as a lone one.
    if (!owned(UpgradeIndex::AdditionalBalloon)) {
        if (GameObject* balloon = CharacterRig::live(balloonRight)) engine().destroy(*balloon);
    }
    // Returns before the cool-down is started, so the ready counter keeps its value.
    if (Function::ShouldBePowerButtonDisabled()) {
        DisablePowerButton();
        return;
    }
    // The player starts with the weapon cooling down and must wait the full ready time, 250 steps
    // by default, before the first shot.
    DeactivePowerButton();
    shootingReadyCounter = SHOOTING_READY_TIME;
}

// ---- controls ----

void PlayerController::leftButtonDown() {
    // Facing changes at the press, not while moving: with both directions held, the later press
    // decides where the player looks.
    left = true;
    turn(false);
}

void PlayerController::leftButtonUp() { left = false; }

void PlayerController::rightButtonDown() {
    right = true;
    turn(true);
}

void PlayerController::rightButtonUp() { right = false; }

void PlayerController::upButtonDown() {
    if (playerCanJump) {
        // Tested before the window is opened below; the other way round, a first press on the
        // ground would already jump.
        if (jumpButtonCounter > 0) jumpCounter = JUMP_STEPS;
        // Only a press on the ground opens the window, but the second may come in the air. Pressed
        // again ten steps later, the counter stands at 5 and the jump starts; after fifteen it is
        // 0 and nothing happens.
        if (isOnTheGround) jumpButtonCounter = JUMP_WINDOW;
    }
    up = true;
}

void PlayerController::upButtonUp() { up = false; }

void PlayerController::powerButtonDown() { power = true; }

void PlayerController::powerButtonUp() {
    power = false;
    // At 15 or more the hold has already gone to the rocket in onStep(), so letting go throws
    // nothing. The counter itself is cleared by the next step.
    if (powerHoldCounter <= ROCKET_HOLD_STEPS) ShootBullet();
}

// Lets go of all controls at once and ends the power hold by the same rule as powerButtonUp().
void PlayerController::ResetButtonsStates() {
    const int heldFor = powerHoldCounter;
    left = false;
    right = false;
    up = false;
    power = false;
    if (heldFor <= ROCKET_HOLD_STEPS) ShootBullet();
}

void PlayerController::EnableAudioSources(bool enable) {
    if (AudioController* sound = audio()) sound->EnableAudioSources(enable);
}

void PlayerController::onFrame() {
    // Leaves before keysRead_ is set, so the first reading is the first frame in which the keys
    // count.
    if (isPlayerDead || TutorialFlag::isVideoTutorialPlayedNow) return;
    const Input& keys = engine().input();
    // A key already down when this player first reads the keys (held through a respawn) counts
    // as pressed now: the player must not wait for a second press.
    const bool firstReading = !keysRead_;
    keysRead_ = true;
    auto pressed = [&](Key key) {
        return keys.pressedThisFrame(key) || (firstReading && keys.held(key));
    };
    if (pressed(Key::Up)) upButtonDown();
    if (keys.releasedThisFrame(Key::Up)) up = false;
    if (pressed(Key::Left)) leftButtonDown();
    if (keys.releasedThisFrame(Key::Left)) left = false;
    if (pressed(Key::Right)) rightButtonDown();
    if (keys.releasedThisFrame(Key::Right)) right = false;
    if (pressed(Key::Space)) power = true;
    // Goes through powerButtonUp() because the release is what throws the chestnut; the other keys
    // only clear their flag.
    if (keys.releasedThisFrame(Key::Space)) powerButtonUp();
}

// ---- the physics step ----

void PlayerController::onStep() {
    if (jumpButtonCounter > 0) --jumpButtonCounter;
    // Found once for the step's speeds: nothing in the step takes the pilot's body away.
    Body* const own = body();
    // Both resets come first: the step starts from the resting lift and no force on the player,
    // and the pushes below add to that. Resetting later would wipe them out.
    ballonsResetForce();
    playerResetForce();
    // A landing can be noticed here as well as in onContactBegin(); both lead to the same
    // handling.
    if (groundTouches_.landed(gameObject())) groundContactBegins();
    // Clears the last step's run, so a player on the ground stands still unless moveRight() or
    // moveLeft() sets a speed below.
    if (isOnTheGround) setVelocityAll(own, {0.0f, 0.0f});
    if (power) {
        // Counting before comparing launches the rocket on the 15th held step. While the hold
        // lasts this is tried again in later steps, and the cool-down keeps the launches apart.
        if (++powerHoldCounter > ROCKET_HOLD_STEPS) ShootRocket();
    } else {
        powerHoldCounter = 0;
    }
    // With both held, the left speed replaces the right one on the ground, while in the air the
    // two pushes cancel out.
    if (right) moveRight();
    if (left) moveLeft();
    Animator* figure = animator();
    AudioController* sound = audio();
    if (left || right || up) {
        if (figure) figure->setBool(pressedParameter_, true);
        // The same keys sound like running on the ground and like the propeller in the air.
        if (sound) isOnTheGround ? sound->startPlayerRun() : sound->startPropeller();
    } else {
        if (figure) figure->setBool(pressedParameter_, false);
        if (sound) sound->stopPropeller();
    }
    if (up) moveUp();
    if (jumpCounter > 0) {
        --jumpCounter;
        playerAddForce({0.0f, JUMP_FORCE});
        ballonsAddForce({0.0f, JUMP_FORCE});
        // True in the first of the five push steps, when the counter has just gone from 5 to 4, so
        // the sound plays once per jump.
        if (jumpCounter == JUMP_STEPS - 1 && sound) sound->playJump();
    }
    FloorBounce();
    // Comes after the run speed has been set, so the limit holds for running as well as for
    // flight.
    applySpeedLimits(own);
    if (own && figure) figure->setFloat(verticalVelocityParameter_, own->velocity().y);
    CheckPlayerDeadConditions();
    // Runs in the very step of the death too, after all controls, so that it overrides whatever
    // they pushed or set.
    if (isPlayerDead) sinkDead();
    CheckBalloonsToSetUp();
    CheckShootingReadyConditions();
    PlayerBlink();
}

// On the ground the player and balloons get the same speed at once, so the strings do not drag; in
// the air only the player is pushed and the balloons follow.
void PlayerController::moveRight() {
    if (isOnTheGround) {
        setVelocityAll({RUNNING_SPEED, 0.0f});
        return;
    }
    playerAddForce({FORCE_HORIZONTAL, 0.0f});
    SpawnSmallSmoke();
}

void PlayerController::moveLeft() {
    if (isOnTheGround) {
        setVelocityAll({-RUNNING_SPEED, 0.0f});
        return;
    }
    playerAddForce({-FORCE_HORIZONTAL, 0.0f});
    SpawnSmallSmoke();
}

// Only the balloons are pushed; they pull the player up by the strings.
void PlayerController::moveUp() {
    ballonsAddForce({0.0f, FORCE_VERTICAL});
    SpawnSmallSmoke();
}

void PlayerController::applySpeedLimits(Body* own) {
    // Limits the player's own body only, not the balloons.
    CharacterRig::clampVelocity(own, MAX_SPEED_HORIZONTAL, MAX_SPEED_VERTICAL);
}

// ---- forces and velocities ----

void PlayerController::ballonsAddForce(Vec2 force) {
    GameObject* leftBalloon = CharacterRig::live(balloonLeft);
    GameObject* rightBalloon = CharacterRig::live(balloonRight);
    if (leftBalloon && rightBalloon) {
        CharacterRig::addForce(leftBalloonForce_.of(leftBalloon), force);
        CharacterRig::addForce(rightBalloonForce_.of(rightBalloon), force);
        return;
    }
    // A lone balloon gets half as much again: a push of 4.0 becomes 6.0.
    if (leftBalloon) CharacterRig::addForce(leftBalloonForce_.of(leftBalloon), force * ALONE_BALLOON_SHARE);
    else if (rightBalloon) CharacterRig::addForce(rightBalloonForce_.of(rightBalloon), force * ALONE_BALLOON_SHARE);
}

void PlayerController::ballonsResetForce() {
    GameObject* leftBalloon = CharacterRig::live(balloonLeft);
    GameObject* rightBalloon = CharacterRig::live(balloonRight);
    if (leftBalloon && rightBalloon) {
        // Sets rather than adds, which discards the pushes of the step before.
        CharacterRig::setForce(leftBalloonForce_.of(leftBalloon), {0.0f, LIFT_PER_BALLOON});
        CharacterRig::setForce(rightBalloonForce_.of(rightBalloon), {0.0f, LIFT_PER_BALLOON});
        return;
    }
    if (leftBalloon) CharacterRig::setForce(leftBalloonForce_.of(leftBalloon), {0.0f, LIFT_ALONE});
    else if (rightBalloon) CharacterRig::setForce(rightBalloonForce_.of(rightBalloon), {0.0f, LIFT_ALONE});
}

void PlayerController::setVelocityAll(Vec2 velocity) { setVelocityAll(body(), velocity); }

// Takes a body the caller has already found; a missing balloon is passed on as null.
void PlayerController::setVelocityAll(Body* own, Vec2 velocity) {
    CharacterRig::setVelocity(own, velocity);
    CharacterRig::setVelocity(leftBalloonBody_.of(CharacterRig::live(balloonLeft)), velocity);
    CharacterRig::setVelocity(rightBalloonBody_.of(CharacterRig::live(balloonRight)), velocity);
}

void PlayerController::playerAddForce(Vec2 force) {
    const bool both = CharacterRig::live(balloonLeft) && CharacterRig::live(balloonRight);
    // With one balloon gone, a push of 5.0 shrinks to about 3.33.
    CharacterRig::addForce(force_.of(&gameObject()), both ? force : force * ALONE_CHARACTER_SHARE);
}

void PlayerController::playerResetForce() { CharacterRig::setForce(force_.of(&gameObject()), {0.0f, 0.0f}); }

void PlayerController::FloorBounce() {
    // Catches a player that has sunk below this height, whether or not anything was touched.
    // Player and balloons are bounced together so that the strings do not hold one back.
    if (gameObject().position().y >= FLOOR_BOUNCE_HEIGHT) return;
    CharacterRig::bounce(&gameObject(), FLOOR_BOUNCE_FORCE);
    CharacterRig::bounce(CharacterRig::live(balloonLeft), FLOOR_BOUNCE_FORCE);
    CharacterRig::bounce(CharacterRig::live(balloonRight), FLOOR_BOUNCE_FORCE);
}

void PlayerController::SpawnSmallSmoke() {
    if (isPlayerDead) return;
    // A counter of 8 lets eight calls pass and puffs on the ninth. Flying sideways and up at once
    // calls this twice in a step, so smoke then comes about twice as often.
    if (--smokeCounter >= 0) return;
    const Vec3 at = gameObject().position();
    // Puts the puff on the side the player is not facing.
    const float behind = facingRight() ? -SMOKE_BEHIND : SMOKE_BEHIND;
    engine().instantiate(smallSmoke, {at.x + behind, at.y, at.z});
    smokeCounter = engine().random().range(SMOKE_GAP_MIN, SMOKE_GAP_MAX + 1);
}

// ---- contacts ----

void PlayerController::onContactBegin(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other) return;
    if (other->compareTag(Tag::Ground)) {
        // groundTouches_ decides whether this touch counts as a landing.
        if (groundTouches_.begin(gameObject(), *other)) groundContactBegins();
    }
    handleContact(*other);
}

void PlayerController::onTriggerEnter(const Contact& contact) {
    if (GameObject* other = contact.other.get()) handleContact(*other);
}

void PlayerController::onContactEnd(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other || !other->compareTag(Tag::Ground)) return;
    // Likewise for leaving: unless groundTouches_ says the ground is lost, sound, flag and
    // animation stay as they are.
    if (!groundTouches_.end(*other)) return;
    if (AudioController* sound = audio()) sound->startPropeller();
    isOnTheGround = false;
    if (Animator* figure = animator()) figure->setBool(onTheGroundParameter_, false);
}

void PlayerController::groundContactBegins() {
    if (AudioController* sound = audio()) {
        sound->stopPropeller();
        sound->startPlayerRun();
    }
    isOnTheGround = true;
    if (Animator* figure = animator()) figure->setBool(onTheGroundParameter_, true);
    if (AudioController* sound = audio()) sound->playCharacterCollision();
    // Stops the fall of the player and both balloons at the moment of landing.
    setVelocityAll({0.0f, 0.0f});
}

void PlayerController::handleContact(GameObject& other) {
    if (other.compareTag(Tag::EnemyBalloon)) {
        popEnemyBalloon(other);
        return;
    }
    if (!other.compareTag(Tag::Enemy)) return;
    // The touched object may be a part of the enemy, so the carrier is looked up through its
    // parents.
    const BalloonCarrier* enemy = other.getComponentInParent<BalloonCarrier>();
    // An enemy that still has balloons is ignored here; for one without, this contact adds just
    // the death sound.
    if (!enemy || !enemy->AreAllBallonsDestroyed()) return;
    if (AudioController* sound = audio()) sound->playEnemyDeath();
}

void PlayerController::popEnemyBalloon(GameObject& enemyBalloon) {
    // Taken before the pop, because the recoil below needs the spot once the balloon has been
    // dealt with.
    const Vec3 at = enemyBalloon.position();
    if (!EnemyDefeat::popBalloon(engine(), enemyBalloon, balloonExplosion, collectedMoney, gameController,
                                 EnemyDefeat::Order::PayThenBurst)) {
        // Without a pop there is neither recoil nor sound.
        return;
    }
    auto recoil = [&](GameObject* part) {
        if (Body* partBody = CharacterRig::bodyOf(part)) {
            Function::AddExplosionForce(*partBody, static_cast<float>(Globals::playerExplosionRecoil), at, Function::BLAST_REACH);
        }
    };
    // Player and balloons are pushed from the same spot; parts without a body are passed over.
    recoil(&gameObject());
    recoil(CharacterRig::live(balloonLeft));
    recoil(CharacterRig::live(balloonRight));
    if (AudioController* sound = audio()) sound->playBalloonExplosion();
}

// ---- balloons and death ----

void PlayerController::CheckPlayerDeadConditions() {
    // The flag makes the death happen once, although the check runs in each step.
    if (isPlayerDead || balloonCount() > 0) return;
    if (AudioController* sound = audio()) sound->playGameOver();
    // Read before the root is moved, since the figure is put back to this depth.
    const float livingDepth = gameObject().position().z;
    Vec3 at = gameObject().localPosition();
    at.z += DEAD_DEPTH;
    gameObject().setLocalPosition(at);
    // The root steps forward, but the figure keeps the living one's depth: in front of the
    // ground it lies on, behind the water it sinks into, never over the scenery in front.
    if (GameObject* figure = player.get()) {
        const Vec3 drawn = figure->position();
        figure->setPosition({drawn.x, drawn.y, livingDepth});
    }
    isPlayerDead = true;
    if (Animator* figure = animator()) figure->setBool("playerIsDead", true);
    float standingHeight = 0.0f;
    if (auto* capsule = gameObject().getComponent<CapsuleCollider>()) {
        // Half the capsule's height in world units: a size of 0.4 at scale 0.5 stands 0.1 high.
        // Without a capsule the height stays 0.
        standingHeight = capsule->size.y * 0.5f * std::abs(gameObject().lossyScale().y);
        // The dead player no longer collides by this capsule; sinkDead() brings it to rest
        // instead.
        capsule->setEnabled(false);
    }
    // Found once, at death. Ground at -1.5 with a standing height of 0.1 gives -1.4; over a pit
    // groundBelow() is minus infinity and the hover height remains.
    deadRestHeight_ = std::max(groundBelow() + standingHeight, DEAD_HOVER_HEIGHT);
    // The dead character's fall is all the per-step update's doing.
    if (Body* own = body()) own->setGravityScale(0.0f);
}

// Finds the highest ground surface under the player's centre, or minus infinity if there is none.
// It reckons from position, scale and size alone, so a rotation of the ground has no effect.
float PlayerController::groundBelow() const {
    const Vec3 at = gameObject().position();
    float highest = -std::numeric_limits<float>::infinity();
    for (GameObject* ground : engine().findObjectsWithTag(Tag::Ground)) {
        if (!ground->activeInTree()) continue;
        const auto* box = ground->getComponent<BoxCollider>();
        if (!box || !box->enabled()) continue;
        const Vec3 scale = ground->lossyScale();
        const Vec3 centre = ground->position();
        const float cx = centre.x + box->offset.x * scale.x;
        const float cy = centre.y + box->offset.y * scale.y;
        const float halfWidth = 0.5f * box->size.x * std::abs(scale.x);
        // A box of size 1 at scale 0.5 centred on -2 has its top at -1.75. The absolute value
        // keeps a mirrored ground from turning upside down.
        const float top = cy + 0.5f * box->size.y * std::abs(scale.y);
        // Surfaces higher than the player's centre are skipped, so a platform overhead is not
        // taken for the floor.
        if (at.x < cx - halfWidth || at.x > cx + halfWidth || top > at.y) continue;
        highest = std::max(highest, top);
    }
    return highest;
}

void PlayerController::sinkDead() {
    // Controls still held push nothing: a dead character that touches nothing would drift into the ground.
    playerResetForce();
    const float y = gameObject().position().y;
    // Over the ground it comes to rest on the surface as a standing player would; over a pit it
    // sinks to the hover height and holds there.
    if (deadRestHeight_ > DEAD_HOVER_HEIGHT && y <= deadRestHeight_) {
        const Vec3 at = gameObject().position();
        // A player that has already sunk past the surface is lifted back onto it.
        if (y < deadRestHeight_) gameObject().setPosition({at.x, deadRestHeight_, at.z});
        setVelocityAll({0.0f, 0.0f});
        return;
    }
    // Over a pit the two speeds make it hover: at -1.7 it sinks by 1.0 a second, at -1.85 it rises
    // by 0.2.
    setVelocityAll(y < DEAD_HOVER_HEIGHT ? DEAD_RISE : DEAD_SINK);
}

void PlayerController::CheckBalloonsToSetUp() {
    GameObject* leftBalloon = CharacterRig::live(balloonLeft);
    GameObject* rightBalloon = CharacterRig::live(balloonRight);
    // SetUpBalloon() ignores null, so having no balloon at all passes through both lines.
    if (!rightBalloon) SetUpBalloon(leftBalloon, leftStrings_);
    if (!leftBalloon) SetUpBalloon(rightBalloon, rightStrings_);
    if (!leftBalloon || !rightBalloon) return;
    const bool toRight = facingRight();
    const Vec2 leftAnchor = toRight ? PAIR_LEFT_ANCHOR : mirrored(PAIR_LEFT_ANCHOR);
    const Vec2 leftConnected = toRight ? PAIR_LEFT_CONNECTED : mirrored(PAIR_LEFT_CONNECTED);
    // The right string is the mirror image of the left: facing right the anchors lie at x 0.02 and
    // -0.02, facing left they swap signs.
    CharacterRig::setAnchors(leftStrings_.joint(leftBalloon, 0), leftAnchor, leftConnected);
    CharacterRig::setAnchors(rightStrings_.joint(rightBalloon, 0), mirrored(leftAnchor), mirrored(leftConnected));
}

// Runs in each step while the balloon is alone, which keeps it in the middle above the player.
void PlayerController::SetUpBalloon(GameObject* balloon, BalloonStrings& strings) {
    if (!balloon) return;
    // The depth is kept, so the balloon stays in its layer among the sprites.
    const float depth = balloon->localPosition().z;
    balloon->setLocalPosition({LONE_BALLOON_POSITION.x, LONE_BALLOON_POSITION.y, depth});
    // The second joint is switched on here, so that the lone balloon hangs on two strings.
    if (DistanceJoint* second = strings.joint(balloon, 1)) {
        CharacterRig::setAnchors(second, LONE_RIGHT_ANCHOR, LONE_RIGHT_CONNECTED);
        second->setEnabled(true);
    }
    CharacterRig::setAnchors(strings.joint(balloon, 0), LONE_LEFT_ANCHOR, LONE_LEFT_CONNECTED);
}

void PlayerController::PlayerBlink() {
    if (playerBlinkCounter <= 0) return;
    --playerBlinkCounter;
    // Shown at multiples of 10 and hidden halfway between. From 30: hidden at 25, shown at 20,
    // hidden at 15, and so on to 0, so the blinking ends with the player visible.
    if (playerBlinkCounter % 10 == 0) SetPlayerTransparency(1.0f);
    if ((playerBlinkCounter + 5) % 10 == 0) SetPlayerTransparency(0.0f);
    if (playerBlinkCounter == BLINK_START_SOUND_AT) {
        if (AudioController* sound = audio()) sound->playStartGame();
    }
}

// Covers direct children only and sets their colour to white, so a tint they had is lost.
void PlayerController::SetPlayerTransparency(float alpha) {
    for (const auto& child : gameObject().children()) {
        if (!child || child->destroyed()) continue;
        if (auto* sprite = child->getComponent<SpriteRenderer>()) sprite->color = {1.0f, 1.0f, 1.0f, alpha};
    }
}

// ---- weapons' power control ----

void PlayerController::CheckShootingReadyConditions() {
    if (shootingReadyCounter <= 0) return;
    // Acts on the step that reaches 0; from then on the counter rests there and the weapon stays
    // ready.
    if (--shootingReadyCounter == 0) ActivePowerButton();
}

void PlayerController::ShootBullet() {
    // Needs both the finished cool-down and the upgrade. A refused shot does not restart the
    // cool-down.
    if (!canPlayerShoot || !shootingUnlocked) return;
    const Vec3 at = gameObject().position();
    const Vec3 offset = facingRight() ? BULLET_OFFSET : -BULLET_OFFSET;
    if (GameObject* thrown = engine().instantiate(chestnut, at + offset)) {
        if (auto* nut = thrown->getComponent<Chestnut>()) {
            nut->SetGameController(gameController);
            nut->SetCollectedMoney(collectedMoney);
        }
        if (AudioController* sound = audio()) sound->playChestnutThrow();
        if (Body* thrownBody = thrown->getComponent<Body>()) {
            // The push starts 0.1 below the player while the nut appears 0.15 to the side, so it
            // flies forward and upwards.
            Function::AddExplosionForce(*thrownBody, BULLET_PUSH, at - Vec3{0.0f, BULLET_PUSH_BELOW, 0.0f},
                                        BULLET_PUSH_RADIUS);
        }
    }
    startCoolDown();
}

// Called in each step of a long hold; the first launch clears canPlayerShoot, which holds back the
// next until the cool-down ends.
void PlayerController::ShootRocket() {
    if (!canPlayerShoot || !rocketUnlocked) return;
    const Vec3 at = gameObject().position();
    const Vec3 offset = facingRight() ? ROCKET_OFFSET_RIGHT : ROCKET_OFFSET_LEFT;
    if (GameObject* launched = engine().instantiate(rocket, at + offset)) {
        if (auto* hornet = launched->getComponent<Rocket>()) {
            hornet->SetDirection(facingRight());
            hornet->SetGameController(gameController);
            hornet->SetCollectedMoney(collectedMoney);
            hornet->SetBalloonExplosion(balloonExplosion);
        }
        if (AudioController* sound = audio()) sound->playRocketLaunch();
    }
    startCoolDown();
}

// Shared by both weapons, so a thrown chestnut delays the rocket as well.
void PlayerController::startCoolDown() {
    shootingReadyCounter = SHOOTING_READY_TIME;
    DeactivePowerButton();
}

void PlayerController::setPowerButtonAlpha(float alpha) {
    GameObject* button = powerButton.get();
    // The fading is done on the button's first child; without a button, child or image nothing
    // happens.
    GameObject* icon = button ? button->child(0) : nullptr;
    if (auto* image = icon ? icon->getComponent<UIImage>() : nullptr) image->setColor({1.0f, 1.0f, 1.0f, alpha});
}

// Look and permission change together here and in DeactivePowerButton(), so the button shows
// whether a shot is possible.
void PlayerController::ActivePowerButton() {
    setPowerButtonAlpha(POWER_BUTTON_READY);
    canPlayerShoot = true;
}

void PlayerController::DeactivePowerButton() {
    setPowerButtonAlpha(POWER_BUTTON_DIM);
    canPlayerShoot = false;
}

void PlayerController::DisablePowerButton() {
    if (GameObject* button = powerButton.get()) button->setActive(false);
}

}  // namespace zeplara
