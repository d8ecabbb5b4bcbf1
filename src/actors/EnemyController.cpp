/*
 * Steers an enemy through simulated buttons. In each physics step two decision routines run down
 * signed counters that set up, left and right, and the move methods turn those flags into forces
 * in the air or velocities on ground and water. Contacts maintain isOnTheGround and isOnTheWater,
 * which choose between the two. Once the balloons that count for its kind are gone, the player's
 * touch eliminates the enemy, while steps on ground or water count towards new balloons. A hard
 * enemy differs: its body carries the lift and both balloons count, whereas for the others only
 * the first does.
 */
#include "actors/EnemyController.h"

#include <cmath>

#include "characters/EnemyDefeat.h"
#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "platform/ui/Animator.h"
#include "characters/CharacterRig.h"
#include "state/Function.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {

namespace {

// The values an enemy takes at start, by kind and difficulty.
struct KindValues {
    float maxSpeedVertical;
    float maxSpeedHorizontal;
    float runningSpeed;
    float swimingSpeed;
    float forceVertical;
    float forceHorizontal;
    int moneyValue;
};

// Rows by kind (normal, medium, hard); the first table for the normal difficulty, the second for easy.
constexpr KindValues NORMAL_DIFFICULTY[] = {
    {0.3f, 0.3f, 0.6f, 0.5f, 2.0f, 1.3f, Value::EnemyEasy},
    {0.7f, 0.7f, 1.0f, 0.5f, 2.2f, 1.5f, Value::EnemyMedium},
    {0.7f, 0.7f, 1.0f, 0.5f, 1.5f, 1.5f, Value::EnemyHard},
};
// Needs as many rows as the normal table, because the bounds check in applyKindAndDifficulty
// measures only that one.
constexpr KindValues EASY_DIFFICULTY[] = {
    {0.3f, 0.3f, 0.5f, 0.5f, 2.0f, 1.3f, Value::EnemyEasy},
    {0.5f, 0.5f, 0.8f, 0.5f, 2.1f, 1.4f, Value::EnemyMedium},
    {0.5f, 0.5f, 0.8f, 0.5f, 2.1f, 1.4f, Value::EnemyHard},
};
constexpr int TIME_TO_BLOW_BALLOONS_EASY = 600;

// Set afresh on the first balloon in each step while it is active; a normal enemy holding up adds
// 2.0 to these 19.
constexpr Vec2 BALLOON_LIFT{0.0f, 19.0f};
constexpr Vec2 HARD_BODY_LIFT{0.0f, 9.0f};
// These two go together: 10 steps of 0.1 bring a balloon from scale 0 to 1.
constexpr int RESIZE_STEPS = 10;
constexpr float RESIZE_PER_STEP = 0.1f;
constexpr float MOVING_SPEED = 0.2f;
constexpr float WATER_BOUNCE_FORCE = 50.0f;

// Decision counts: the up runs and the side runs of each pattern.
constexpr int TUTORIAL_UP = 50;
// Negative counts are steps with up released, so the tutorial enemy alternates a count of 50
// rising with 140 resting.
constexpr int TUTORIAL_REST = -140;
// The hard range leans towards rising, up to 100 against 80 resting; the random range below leans
// the other way.
constexpr int HARD_UP_FIRST = -80;
constexpr int HARD_UP_LAST = 100;
constexpr int VERTICAL_PATTERN_RUN = 100;
constexpr int RANDOM_UP_FIRST = -100;
constexpr int RANDOM_UP_LAST = 80;
constexpr int RANDOM_SIDE_RUN = 250;
constexpr int VERTICAL_SIDE_RUN = 100;
constexpr int HORIZONTAL_SIDE_RUN_FIRST = 250;
constexpr int HORIZONTAL_SIDE_RUN_LAST = 500;
// In the air a leftward run lets go of the button this many steps before its end.
constexpr int AIR_LEFT_RELEASE = 31;

// An empty reference counts as inactive, just like a balloon that is switched off or already
// destroyed.
bool isActive(GameObject* part) { return part && part->activeSelf() && !part->destroyed(); }

}  // namespace

void EnemyController::describe(Fields& fields) {
    fields.add("balloon", balloon)
        .add("balloonSecond", balloonSecond)
        .add("enemy", enemy)
        .add("explosion", explosion)
        .add("collectedMoney", collectedMoney)
        .add("balloonExplosion", balloonExplosion)
        .add("gameController", gameController)
        .addEnum("enemyType", enemyType, {{"normal", 0}, {"medium", 1}, {"hard", 2}})
        .addEnum("enemyMovement", enemyMovement, {{"random", 0}, {"vertical", 1}, {"horizontal", 2}})
        .add("tutorialChicken", tutorialChicken)
        .add("itemMoneyValue", itemMoneyValue)
        .add("buttonUpCounter", buttonUpCounter)
        .add("buttonLeftRightCounter", buttonLeftRightCounter)
        .add("calmTime", calmTime)
        .add("blowBalloonsCounter", blowBalloonsCounter)
        .add("resizeBalloonsCounter", resizeBalloonsCounter)
        .add("upMovement", upMovement)
        .add("left", left)
        .add("right", right)
        .add("up", up)
        .add("isSleeping", isSleeping)
        .add("isOnTheGround", isOnTheGround)
        .add("isOnTheWater", isOnTheWater)
        .add("horizontalDirection", horizontalDirection)
        .add("verticalDirection", verticalDirection)
        .add("TIME_TO_BLOW_BALLOONS", TIME_TO_BLOW_BALLOONS)
        .add("MAX_SPEED_VERTICAL", MAX_SPEED_VERTICAL)
        .add("MAX_SPEED_HORIZONTAL", MAX_SPEED_HORIZONTAL)
        .add("RUNNING_SPEED", RUNNING_SPEED)
        .add("SWIMING_SPEED", SWIMING_SPEED)
        .add("FORCE_VERTICAL", FORCE_VERTICAL)
        .add("FORCE_HORIZONTAL", FORCE_HORIZONTAL);
}

Body* EnemyController::body() const { return body_.of(&gameObject()); }

Animator* EnemyController::animator() const { return animator_.of(enemy.get()); }

// ---- start ----

void EnemyController::onStart() {
    if (Animator* figure = animator()) figure->setBool("isSleeping", isSleeping);
    const bool easy = GameStatus::getGameDifficulty() == GameStatus::EASY_DIFFICULTY;
    // Only the easy difficulty replaces the delay; otherwise the value from content, or the
    // default of 400, stands.
    if (easy) TIME_TO_BLOW_BALLOONS = TIME_TO_BLOW_BALLOONS_EASY;
    applyKindAndDifficulty();
}

// The row is found by the number behind enemyType, so the table order must match the enum. It
// overwrites the speeds, forces and money value loaded from content. A medium enemy, for example,
// gets a horizontal limit of 0.5 on easy and 0.7 otherwise.
void EnemyController::applyKindAndDifficulty() {
    const auto kind = static_cast<size_t>(enemyType);
    // A negative kind turns into a huge size_t, so this one comparison catches both ends; such an
    // enemy keeps the values it has.
    if (kind >= std::size(NORMAL_DIFFICULTY)) return;
    const bool easy = GameStatus::getGameDifficulty() == GameStatus::EASY_DIFFICULTY;
    const KindValues& values = easy ? EASY_DIFFICULTY[kind] : NORMAL_DIFFICULTY[kind];
    MAX_SPEED_VERTICAL = values.maxSpeedVertical;
    MAX_SPEED_HORIZONTAL = values.maxSpeedHorizontal;
    RUNNING_SPEED = values.runningSpeed;
    SWIMING_SPEED = values.swimingSpeed;
    FORCE_VERTICAL = values.forceVertical;
    FORCE_HORIZONTAL = values.forceHorizontal;
    itemMoneyValue = values.moneyValue;
}

// ---- buttons ----

void EnemyController::leftButtonDown() {
    left = true;
    face({0.0f, 180.0f, 0.0f});
}

void EnemyController::rightButtonDown() {
    right = true;
    face({0.0f, 0.0f, 0.0f});
}

void EnemyController::face(Vec3 degrees) {
    // A held button asks every step: compared here as the object would before turning anything.
    GameObject& self = gameObject();
    if (!(self.localEulerAngles() == degrees)) self.setLocalEulerAngles(degrees);
}

void EnemyController::leftButtonUp() { left = false; }
void EnemyController::rightButtonUp() { right = false; }
void EnemyController::upButtonDown() { up = true; }
void EnemyController::upButtonUp() { up = false; }

// ---- the physics step ----

void EnemyController::onStep() {
    // While calmTime lasts the buttons stay as they are, but the forces, landing and balloon
    // regrowth below still run.
    if (calmTime > 0) {
        --calmTime;
    } else {
        verticalDecision();
        horizontalDecision();
    }
    // Found once for the whole step: nothing in it takes the enemy's own parts away.
    const OwnParts own{body(), force_.of(&gameObject()), isHard() ? nullptr : balloonLift()};
    // Both forces start over in each step, so that what the move methods add below does not pile
    // up from one step to the next.
    CharacterRig::setForce(own.lift, BALLOON_LIFT);
    playerResetForce(own.force);
    if (groundTouches_.landed(gameObject())) landed();
    // Standing still is the default on the ground; the moves must come after this to replace the
    // zero with running speed.
    if (isOnTheGround) setVelocityAll(own.body, {0.0f, 0.0f});
    if (right) moveRight(own);
    if (left) moveLeft(own);
    if (up) moveUp(own);
    // The limit is for the air: a normal enemy runs at 0.6 with a horizontal limit of 0.3, so
    // clamping on the ground would halve its run.
    if (!isOnTheGround) CharacterRig::clampVelocity(own.body, MAX_SPEED_HORIZONTAL, MAX_SPEED_VERTICAL);
    if (Animator* figure = animator()) {
        figure->setBool(isMovingParameter_, own.body && std::fabs(own.body->velocity().x) > MOVING_SPEED);
        figure->setBool(tryingMovingParameter_, up || right || left);
    }
    // Blowing comes before resizing, so new balloons grow their first tenth in the same step they
    // appear.
    CheckBlowBallonsConditions();
    ResizeBalloons();
}

// A positive count holds up, a negative one leaves it released, and zero chooses the next run.
// From a count of 50 the next 49 steps press up; the 50th reaches zero, picks a new count and
// releases the button. A drawn zero just leads to another draw in the next step.
void EnemyController::verticalDecision() {
    int& c = buttonUpCounter;
    if (c > 0) {
        --c;
        up = true;
        if (c != 0) return;
    } else if (c < 0) {
        ++c;
        if (c != 0) return;
    }
    Random& random = engine().random();
    if (tutorialChicken) {
        c = upMovement ? TUTORIAL_UP : TUTORIAL_REST;
        upMovement = !upMovement;
    } else if (isHard()) {
        c = random.range(HARD_UP_FIRST, HARD_UP_LAST);
    } else if (enemyMovement == EnemyMovement::vertical) {
        c = verticalDirection ? VERTICAL_PATTERN_RUN : -VERTICAL_PATTERN_RUN;
        verticalDirection = !verticalDirection;
    } else {
        // Horizontal movement lands here too, as that pattern shapes only the sideways runs.
        c = random.range(RANDOM_UP_FIRST, RANDOM_UP_LAST);
    }
    up = false;
}

// A positive count runs left, a negative one right. In the air a count of 250 presses left for 219
// steps, down to 31, and leaves it released for the last 31; on the ground it presses for 249. A
// count of 31 or less presses nothing if the enemy stays airborne.
void EnemyController::horizontalDecision() {
    int& c = buttonLeftRightCounter;
    if (c > 0) {
        --c;
        const int holdUntil = isOnTheGround ? 1 : AIR_LEFT_RELEASE;
        if (c >= holdUntil) leftButtonDown();
        else left = false;
    }
    if (c < 0) {
        ++c;
        // Right has no early release: in the air even the last step presses it, but the reset at
        // zero below clears the flag again.
        if (!isOnTheGround || c != 0) rightButtonDown();
        else right = false;
    }
    if (c != 0) return;
    // A tutorial enemy stays at zero and so gets no sideways run. Enemy clears the flag when a
    // player's balloon touches it, and the next decision draws one.
    if (!tutorialChicken) {
        const bool d = horizontalDirection;
        Random& random = engine().random();
        switch (enemyMovement) {
            case EnemyMovement::random: c = random.range(0, d ? -RANDOM_SIDE_RUN : RANDOM_SIDE_RUN); break;
            case EnemyMovement::vertical: c = random.range(0, d ? -VERTICAL_SIDE_RUN : VERTICAL_SIDE_RUN); break;
            case EnemyMovement::horizontal:
                // Bounds well away from zero keep these runs long, while the other two patterns
                // can draw runs of a few steps.
                c = d ? random.range(-HORIZONTAL_SIDE_RUN_FIRST, -HORIZONTAL_SIDE_RUN_LAST)
                      : random.range(HORIZONTAL_SIDE_RUN_FIRST, HORIZONTAL_SIDE_RUN_LAST);
                break;
        }
    }
    // Flipped whenever a count ends, so successive runs alternate sides.
    horizontalDirection = !horizontalDirection;
    left = false;
    right = false;
}

// Ground is asked before water, so an enemy touching both runs. On either the speed is set
// outright; in the air a force is added and the clamp in onStep limits the resulting speed.
void EnemyController::moveLeft(const OwnParts& own) {
    if (isOnTheGround) setVelocityAll(own.body, {-RUNNING_SPEED, 0.0f});
    else if (isOnTheWater) setVelocityAll(own.body, {-SWIMING_SPEED, 0.0f});
    else CharacterRig::addForce(own.force, {-FORCE_HORIZONTAL, 0.0f});
}

void EnemyController::moveRight(const OwnParts& own) {
    if (isOnTheGround) setVelocityAll(own.body, {RUNNING_SPEED, 0.0f});
    else if (isOnTheWater) setVelocityAll(own.body, {SWIMING_SPEED, 0.0f});
    else CharacterRig::addForce(own.force, {FORCE_HORIZONTAL, 0.0f});
}

void EnemyController::moveUp(const OwnParts& own) {
    if (!isHard()) {
        CharacterRig::addForce(own.lift, {0.0f, FORCE_VERTICAL});
        CharacterRig::addForce(own.force, {0.0f, FORCE_VERTICAL});
        return;
    }
    // A hard enemy's lift sits on its body rather than on a balloon, so its balloons have to be
    // asked for here; either one is enough.
    if (isActive(balloon.get()) || isActive(balloonSecond.get())) CharacterRig::addForce(own.force, {0.0f, FORCE_VERTICAL});
}

// ---- forces and velocities ----

ConstantForce* EnemyController::balloonLift() {
    GameObject* first = balloon.get();
    return isActive(first) ? balloonForce_.of(first) : nullptr;
}

void EnemyController::playerResetForce(ConstantForce* own) {
    // A hard enemy gets no balloon lift in onStep, so its steady lift goes on its own body; the
    // other kinds start from zero.
    CharacterRig::setForce(own, isHard() ? HARD_BODY_LIFT : Vec2{0.0f, 0.0f});
}

// Balloons are bodies of their own, so the active ones are given the same velocity to keep pace
// with the enemy. A hard enemy's balloons are not touched.
void EnemyController::setVelocityAll(Body* own, Vec2 velocity) {
    CharacterRig::setVelocity(own, velocity);
    if (isHard()) return;
    if (GameObject* second = balloonSecond.get(); isActive(second)) CharacterRig::setVelocity(balloonSecondBody_.of(second), velocity);
    if (GameObject* first = balloon.get(); isActive(first)) CharacterRig::setVelocity(balloonBody_.of(first), velocity);
}

void EnemyController::WaterBounce() {
    CharacterRig::bounce(&gameObject(), WATER_BOUNCE_FORCE);
    if (isHard()) return;
    CharacterRig::bounce(balloon.get(), WATER_BOUNCE_FORCE);
    CharacterRig::bounce(balloonSecond.get(), WATER_BOUNCE_FORCE);
}

// ---- balloons, contacts and elimination ----

bool EnemyController::AreAllBallonsDestroyed() const {
    const bool firstGone = !isActive(balloon.get());
    // Except for a hard enemy the second balloon is ignored: losing the first is enough to make
    // the enemy vulnerable.
    if (!isHard()) return firstGone;
    return firstGone && !isActive(balloonSecond.get());
}

void EnemyController::InstantiateExplosion() { engine().instantiate(explosion, gameObject().position()); }

void EnemyController::onContactBegin(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other) return;
    if (other->compareTag(Tag::Player)) {
        // While a balloon still counts, the player's touch changes nothing here.
        if (AreAllBallonsDestroyed()) eliminate(*other);
        return;
    }
    if (other->compareTag(Tag::Ground)) {
        // A side of ground is slid along, not stood on.
        if (groundTouches_.begin(gameObject(), *other)) landed();
        return;
    }
    if (other->compareTag(Tag::WaterLine)) {
        // Noted even with the balloons gone, because the wait for new ones also runs in the water;
        // only the bounce depends on having balloons.
        isOnTheWater = true;
        if (!AreAllBallonsDestroyed()) WaterBounce();
    }
}

// Reached from a new ground contact and from the check in onStep. Zeroing the velocity drops
// whatever speed the flight or fall had left.
void EnemyController::landed() {
    isOnTheGround = true;
    if (Animator* figure = animator()) figure->setBool(onTheGroundParameter_, true);
    setVelocityAll(body(), {0.0f, 0.0f});
}

void EnemyController::onContactEnd(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other) return;
    if (other->compareTag(Tag::Ground)) {
        // Losing one ground contact need not mean leaving the ground; the enemy goes back to
        // flying forces only when this answers true.
        if (!groundTouches_.end(*other)) return;
        isOnTheGround = false;
        if (Animator* figure = animator()) figure->setBool(onTheGroundParameter_, false);
    } else if (other->compareTag(Tag::WaterLine)) {
        isOnTheWater = false;
    }
}

void EnemyController::eliminate(GameObject& player) {
    // A second touch in the same step finds the enemy already on its way out.
    GameObject* self = EnemyDefeat::enemyOf(&gameObject());
    if (!self) return;
    // Copied before the defeat starts, so the blast on the player has a fixed centre whatever
    // happens to the enemy meanwhile.
    const Vec3 at = self->position();
    EnemyDefeat::eliminate(engine(), *self, at, itemMoneyValue, collectedMoney, gameController,
                           EnemyDefeat::Order::BurstThenPay, [&] {
                               InstantiateExplosion();
                               if (Body* playerBody = CharacterRig::bodyOf(&player.root())) {
                                   Function::AddExplosionForce(*playerBody,
                                                               static_cast<float>(Globals::playerExplosionRecoil), at,
                                                               Function::BLAST_REACH);
                               }
                           });
}

// Counts only steps without balloons on ground or water; in other steps the count keeps its value
// rather than starting over. The comparison comes before the increment, so a limit of 400 is met
// on the 401st such step from zero.
void EnemyController::CheckBlowBallonsConditions() {
    if (!(isOnTheWater || isOnTheGround) || !AreAllBallonsDestroyed()) return;
    const bool due = blowBalloonsCounter == TIME_TO_BLOW_BALLOONS;
    ++blowBalloonsCounter;
    if (due) BlowBalloons();
}

void EnemyController::BlowBalloons() {
    blowBalloonsCounter = 0;
    resizeBalloonsCounter = RESIZE_STEPS;
    for (GameObject* part : {balloon.get(), balloonSecond.get()}) {
        if (!part || part->destroyed()) continue;
        // From here on the balloon counts as active, so a player's touch stops eliminating the
        // enemy while the balloon is still at scale zero. A destroyed balloon cannot be brought
        // back this way and is skipped above.
        part->setActive(true);
        part->setLocalScale({0.0f, 0.0f, 0.0f});
    }
}

void EnemyController::ResizeBalloons() {
    // Starting from 10 this lets ten growing steps through; after that the count is at or below
    // zero and nothing is resized until BlowBalloons sets it again.
    if (resizeBalloonsCounter-- <= 0) return;
    for (GameObject* part : {balloon.get(), balloonSecond.get()}) {
        if (!part || part->destroyed()) continue;
        const Vec3 s = part->localScale();
        part->setLocalScale({s.x + RESIZE_PER_STEP, s.y + RESIZE_PER_STEP, s.z + RESIZE_PER_STEP});
    }
}

}  // namespace zeplara
