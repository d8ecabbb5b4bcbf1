/*
 * Tests what spikes, white stars and moving platforms do to a player, an enemy or their own
 * position. A test spawns shipped templates in the fixture's arena, then either hands a contact
 * straight to a component's trigger handler or lets the physics bring the bodies together. It runs
 * a fixed number of steps and reads the outcome from balloon counts, recorded clips, burst objects
 * and positions. The parameterised suites share the helpers of one base class, and their tables
 * hold the expected numbers. Recorded clips must be cleared after the warm-up steps, or the sound
 * counts would include them.
 */
#include <cmath>
#include <set>

#include "GameplayFixture.h"
#include "objects/MoveGameObject.h"
#include "objects/Spikes.h"
#include "objects/StarController.h"
#include "platform/ui/Animator.h"

namespace zeplara {
namespace {

using testing::GameplayFixture;

class Hazards : public GameplayFixture {
protected:
    // A flying player with both balloons, past its silent start.
    PlayerController& flyingPlayer() {
        // Set before the player is spawned, because the tests that use this helper expect two
        // balloons from the start.
        ownUpgrades({4});
        PlayerController& player = spawnPlayer({0.0f, 0.5f, 0.0f}, true);
        steps(12);
        // Cleared last, so that played() counts just what the test itself sets off.
        recorded().clearPlays();
        return player;
    }
    // Counts the burst objects that exist at this moment, so unlike played() it is a snapshot and
    // not a running total.
    int bursts() const {
        int count = 0;
        for (GameObject* object : engine->allObjects()) count += object->name() == "BalloonBurst" ? 1 : 0;
        return count;
    }
    // Sideways speed, positive to the right.
    float vx(PlayerController& player) { return bodyOf(player.gameObject()).velocity().x; }
};

// One sound is expected per balloon lost, so burstSounds is 2 minus balloonsLeft: 2 for the body,
// 1 for a single balloon.
struct SpikesCase {
    const char* name;
    const char* touchedBy;  // "body", "left" or "right"
    int balloonsLeft;
    int burstSounds;
    bool thrownBack;
};

class SpikesTouch : public Hazards, public ::testing::WithParamInterface<SpikesCase> {};

TEST_P(SpikesTouch, TheBodyLosesBothBalloonsUnpushedASingleBalloonIsLostAloneAndThrowsThePlayerBack) {
    const SpikesCase& c = GetParam();
    PlayerController& player = flyingPlayer();
    // The spikes lie to the player's left, so a push shows as a speed to the right.
    GameObject& spikes = spawn("Spikes", {-0.5f, 0.5f, 0.0f});
    steps(12);
    // The twelve steps with the spikes in place may have recorded sounds of their own; dropping
    // them keeps the burst count exact.
    recorded().clearPlays();
    const std::string by = c.touchedBy;
    GameObject* toucher = by == "body"   ? &player.gameObject()
                          : by == "left" ? player.balloonLeft.get()
                                         : player.balloonRight.get();
    ASSERT_NE(toucher, nullptr);
    // Calling the handler directly lets the case decide which part touched, with no dependence on
    // how the bodies happen to meet.
    spikes.getComponent<Spikes>()->onTriggerEnter(touching(*toucher));
    // One step is all the reaction gets: burst objects, push and game-over clip must show by its
    // end.
    steps(1);
    EXPECT_EQ(player.balloonCount(), c.balloonsLeft);
    EXPECT_EQ(played("ballonExplosion"), c.burstSounds);
    EXPECT_EQ(bursts(), c.burstSounds) << "one pop effect per balloon";
    if (c.thrownBack)
        EXPECT_GT(vx(player), 0.5f);
    else
        EXPECT_NEAR(vx(player), 0.0f, 0.05f);
    // The game-over clip belongs to the loss of the last balloon, so the body case expects it once
    // and the single-balloon cases not at all.
    EXPECT_EQ(played("gameOver"), c.balloonsLeft == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Touches, SpikesTouch,
                         ::testing::Values(SpikesCase{"Body", "body", 0, 2, false},
                                           SpikesCase{"LeftBalloon", "left", 1, 1, true},
                                           SpikesCase{"RightBalloon", "right", 1, 1, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Hazards, APlayerFallingOnSpikesLosesBothBalloonsAndDiesOnce) {
    ownUpgrades({4});
    // The spikes sit at y -1.4 and the player starts at -0.9, so it has half a unit to fall.
    spawn("Spikes", {0.0f, FLOOR_TOP + 0.1f, 0.0f});
    PlayerController& player = spawnPlayer({0.0f, FLOOR_TOP + 0.6f, 0.0f}, true);
    steps(12);
    // Pull the balloons down with the character so it lands.
    for (GameObject* balloon : {player.balloonLeft.get(), player.balloonRight.get()}) {
        balloon->getComponent<ConstantForce>()->setEnabled(false);
    }
    // Replaces the character's own constant force with a strong downward one.
    player.gameObject().getComponent<ConstantForce>()->force = {0.0f, -20.0f};
    // The cap of 100 steps ends the test with a failure, not a hang, if the player never dies.
    for (int i = 0; i < 100 && !player.isPlayerDead; ++i) steps(1);
    // Extra steps after the death, in which a second game-over clip would be recorded if further
    // contact could trigger one.
    steps(5);
    EXPECT_TRUE(player.isPlayerDead);
    EXPECT_EQ(played("gameOver"), 1);
}

struct StarCase {
    const char* name;
    const char* touchedBy;
};

class StarTouch : public Hazards, public ::testing::WithParamInterface<StarCase> {};

// Unlike the spikes, the star makes no difference between body and balloon, so one set of
// expectations serves all three cases.
TEST_P(StarTouch, AWhiteStarTakesBothBalloonsSilentlyWhateverTouchesIt) {
    PlayerController& player = flyingPlayer();
    GameObject& star = spawn("WhiteStar", {1.0f, 1.0f, 0.0f});
    const std::string by = GetParam().touchedBy;
    GameObject* toucher = by == "body"   ? &player.gameObject()
                          : by == "left" ? player.balloonLeft.get()
                                         : player.balloonRight.get();
    star.getComponent<StarController>()->onTriggerEnter(touching(*toucher));
    steps(1);
    EXPECT_EQ(player.balloonCount(), 0);
    EXPECT_EQ(played("ballonExplosion"), 0);
    EXPECT_EQ(bursts(), 0);
    EXPECT_TRUE(player.isPlayerDead);
}

INSTANTIATE_TEST_SUITE_P(Touches, StarTouch,
                         ::testing::Values(StarCase{"Body", "body"}, StarCase{"LeftBalloon", "left"},
                                           StarCase{"RightBalloon", "right"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Hazards, AStarInTheWayOfOneBalloonTakesBothInFlight) {
    PlayerController& player = flyingPlayer();
    const Vec3 left = player.balloonLeft->position();
    // Spawned right on the left balloon, so here the physics has to report the contact; no handler
    // is called by the test.
    spawn("WhiteStar", left);
    steps(3);
    EXPECT_EQ(player.balloonCount(), 0);
    EXPECT_EQ(played("ballonExplosion"), 0);
    EXPECT_EQ(played("gameOver"), 1);
}

TEST_F(Hazards, AnEnemyOrAFreeBalloonPassesThroughAStarUntouched) {
    EnemyController& enemy = spawnEnemy("EnemyNormal", {1.0f, 1.0f, 0.0f}, true);
    GameObject& star = spawn("WhiteStar", {2.0f, 1.0f, 0.0f});
    // Balloon and body are handed over separately, since each could be treated differently by the
    // handler.
    star.getComponent<StarController>()->onTriggerEnter(touching(*enemy.balloon.get()));
    star.getComponent<StarController>()->onTriggerEnter(touching(enemy.gameObject()));
    steps(1);
    EXPECT_TRUE(enemy.balloon->activeInTree());
    EXPECT_FALSE(enemy.gameObject().destroyed());
}

// The star starts at the origin, so shift is also the position expected after that many steps.
struct DriftCase {
    const char* name;
    const char* movement;
    int steps;
    Vec2 shift;
};

class StarDrift : public Hazards, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(StarDrift, AStarSwingsHalfAUnitToAndFroOverAHundredSteps) {
    const DriftCase& c = GetParam();
    GameObject& star = spawn("WhiteStar", {0.0f, 0.0f, 0.0f});
    auto* controller = star.getComponent<StarController>();
    // Set before the first step runs, so the pattern counts from step 1.
    controller->movement = std::string(c.movement) == "vertical"     ? StarController::Movement::vertical
                           : std::string(c.movement) == "horizontal" ? StarController::Movement::horizontal
                                                                     : StarController::Movement::none;
    steps(c.steps);
    EXPECT_NEAR(star.position().x, c.shift.x, 1e-4f);
    EXPECT_NEAR(star.position().y, c.shift.y, 1e-4f);
}

// The star covers 0.01 units a step. Steps 1 to 49 take it to -0.49 and step 50 already goes back,
// giving -0.48. Fifty steps back from -0.49 would end at +0.01 on step 99, so the zero at 100 fits
// a second turn on that step.
INSTANTIATE_TEST_SUITE_P(Patterns, StarDrift,
                         ::testing::Values(DriftCase{"VerticalFirstHalfDown", "vertical", 49, {0.0f, -0.49f}},
                                           DriftCase{
                                               "VerticalTurnsUpOnItsFiftiethStep", "vertical", 50, {0.0f, -0.48f}},
                                           DriftCase{"VerticalBackAfterAHundred", "vertical", 100, {0.0f, 0.0f}},
                                           DriftCase{"HorizontalFirstHalfLeft", "horizontal", 49, {-0.49f, 0.0f}},
                                           DriftCase{"HorizontalBackAfterAHundred", "horizontal", 100, {0.0f, 0.0f}},
                                           DriftCase{"NoneStands", "none", 73, {0.0f, 0.0f}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Hazards, StarsStartTwinklingTwoToNineteenStepsInOutOfStepWithEachOther) {
    std::vector<GameObject*> stars;
    for (int i = 0; i < 12; ++i)
        stars.push_back(&spawn("WhiteStar", {-3.0f + 0.5f * static_cast<float>(i), 1.0f, 0.0f}));
    // Zero stands for not started yet. A star that never starts keeps it and fails the lower bound
    // of 2.
    std::vector<int> startedOn(stars.size(), 0);
    // Runs past the latest allowed start, so a star starting on step 20 to 25 is recorded and
    // fails the upper bound.
    for (int step = 1; step <= 25; ++step) {
        steps(1);
        for (size_t i = 0; i < stars.size(); ++i) {
            if (startedOn[i] == 0 && stars[i]->getComponent<Animator>()->enabled()) startedOn[i] = step;
        }
    }
    std::set<int> distinct;
    for (int started : startedOn) {
        EXPECT_GE(started, 2);
        EXPECT_LE(started, 19);
        distinct.insert(started);
    }
    // Two different starts among twelve stars are enough; the test does not fix any single star's
    // delay.
    EXPECT_GT(distinct.size(), 1u) << "the stars twinkle out of step";
}

struct MoverCase {
    const char* name;
    bool periodic;
    bool vertical;
    int steps;
    float moved;  // in steps' worth of movementSpeed
};

class Mover : public Hazards, public ::testing::WithParamInterface<MoverCase> {};

// Expected distances are multiples of the template's own speed, so retuning that speed does not
// break the table.
TEST_P(Mover, RestsThenMovesAtConstantSpeedAndAPeriodicOneTurnsAtItsSpan) {
    const MoverCase& c = GetParam();
    GameObject& platform = spawn("MovingPlatform", {0.0f, 0.0f, 0.0f});
    auto* mover = platform.getComponent<MoveGameObject>();
    mover->periodicMovement = c.periodic;
    mover->movement = c.vertical ? MoveGameObject::Movement::vertical : MoveGameObject::Movement::horizontal;
    // The rest before the first move, in steps; the step numbers in the table are built on this
    // 150.
    mover->timeCounter = 150;
    const float speed = mover->movementSpeed;
    steps(c.steps);
    const Vec3 at = platform.position();
    EXPECT_NEAR(c.vertical ? at.y : at.x, c.moved * speed, 1e-4f);
    // The other axis must stay at zero, which catches a mover that drifts diagonally.
    EXPECT_NEAR(c.vertical ? at.x : at.y, 0.0f, 1e-6f);
}

// Moving starts on step 151, so step 349 is 349 - 150 = 199 moves out. Step 350 turns, giving 198.
// Going on back, step 549 reaches -1 and the turn on step 550 brings it to 0. Without turning,
// step 551 is 551 - 150 = 401 moves out.
INSTANTIATE_TEST_SUITE_P(Spans, Mover,
                         ::testing::Values(MoverCase{"RestsThroughItsDelay", true, false, 150, 0.0f},
                                           MoverCase{"FirstMovesOnStep151", true, false, 151, 1.0f},
                                           MoverCase{"StillOutwardOnStep349", true, false, 349, 199.0f},
                                           MoverCase{"TurnsOnStep350", true, false, 350, 198.0f},
                                           MoverCase{"TurnsAgainOnStep550", true, false, 550, 0.0f},
                                           MoverCase{"NonPeriodicMovesOn", false, false, 551, 401.0f},
                                           MoverCase{"VerticalTurnsOnStep350", true, true, 350, 198.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zeplara
