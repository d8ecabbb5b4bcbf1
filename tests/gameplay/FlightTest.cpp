/*
 * Flies players and enemies through the fixture's arena by pressing their control buttons, running
 * physics steps and comparing the speeds, heights and ground flags that result with expected
 * values. Flight holds the measuring helpers, and the parameterised classes built on it repeat a
 * test for different balloons, upgrades, enemies or faces. Where a test sets upgrades it does so
 * before spawning the pilot. Speeds are mostly read after some settling steps, so that the start
 * of a movement does not blur the result.
 */
#include <algorithm>
#include <cmath>

#include "GameplayFixture.h"
#include "state/Function.h"
#include "state/UpgradeIndex.h"

namespace zeplara {
namespace {

using testing::GameplayFixture;

// Fifty steps of 0.02 seconds, the step length that the speed sums below use. Changing one without
// the other would skew every measured speed.
constexpr int SECOND = 50;  // physics steps

class Flight : public GameplayFixture {
protected:
    Vec3 at(GameObject& object) const { return object.position(); }
    float vy(PlayerController& player) { return bodyOf(player.gameObject()).velocity().y; }
    float vx(PlayerController& player) { return bodyOf(player.gameObject()).velocity().x; }
    // Mean speed of the character along one axis over `count` steps.
    float meanSpeed(GameObject& object, int count, bool vertical) {
        // Runs the simulation on by `count` steps, which must not be zero, since the time divides
        // the distance. Sinking 0.3 over 50 steps gives -0.3 / (50 * 0.02) = -0.3 units a second,
        // and any wobble in between evens out.
        const Vec3 before = object.position();
        steps(count);
        const Vec3 after = object.position();
        return ((vertical ? after.y - before.y : after.x - before.x)) / (static_cast<float>(count) * 0.02f);
    }
};

// Works for any case type with a `name` member. GoogleTest makes it part of the test's name, so it
// must be unique within its suite and free of spaces and punctuation.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// Two balloons with the "Additional balloon" upgrade, one without it. A lone balloon lets the
// pilot sink faster, yet both sink fast enough to dive onto an enemy within the vertical limit.
struct BalloonCase {
    const char* name;
    bool secondBalloon;
    int expectedBalloons;
    float sinkSpeed;
};
// GoogleTest finds this by argument type when it prints a parameter, so it has to stay in the same
// namespace as the struct. Without it a failure would show the raw bytes of the case.
void PrintTo(const BalloonCase& c, std::ostream* os) { *os << c.name << " balloon(s)"; }

class FlightWithBalloons : public Flight, public ::testing::WithParamInterface<BalloonCase> {};

TEST_P(FlightWithBalloons, SinksAtItsSpeedWithoutControlsAndClimbsHeldAtTheLimitWithUp) {
    // Owned before the spawn, and the balloon count asserted below confirms that it took effect: 2
    // with upgrade 4, 1 without.
    if (GetParam().secondBalloon) ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    steps(SECOND);
    ASSERT_EQ(player.balloonCount(), GetParam().expectedBalloons);
    const float sink = meanSpeed(player.gameObject(), SECOND, true);
    EXPECT_NEAR(sink, -GetParam().sinkSpeed, 0.03f);

    player.upButtonDown();
    steps(SECOND);
    // Both start far outside any speed reached here, so the first reading replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < SECOND; ++i) {
        steps(1);
        lowest = std::min(lowest, vy(player));
        highest = std::max(highest, vy(player));
    }
    // Read after a step the speed carries that step's pull of the balloons, never more.
    const float limit = PlayerController::MAX_SPEED_VERTICAL;
    // The first two bounds hold each of the fifty readings between the limit and 0.15 above it. A
    // pilot still gaining speed could pass those, which is why the spread between the readings is
    // limited too.
    EXPECT_GE(lowest, limit);
    EXPECT_LT(highest, limit + 0.15f);
    EXPECT_LT(highest - lowest, 0.02f) << "held steady, not still accelerating";
    EXPECT_GT(meanSpeed(player.gameObject(), SECOND / 2, true), limit) << "climbs";
    player.upButtonUp();
}

// The tolerance of 0.03 on the sinking speed keeps the two cases apart: 0.27 to 0.33 with two
// balloons, 0.37 to 0.43 with one.
INSTANTIATE_TEST_SUITE_P(Balloons, FlightWithBalloons,
                         ::testing::Values(BalloonCase{"two", true, 2, 0.3f}, BalloonCase{"one", false, 1, 0.4f}),
                         caseName<BalloonCase>);

// A tenth of a second of up checks a steady descent for a good while, and then the pilot sinks
// as before: a dive can be steered with taps.
TEST_P(FlightWithBalloons, ATapOfUpSlowsTheFallForAWhile) {
    if (GetParam().secondBalloon) ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, 1.0f, 0}, true);
    steps(SECOND);
    const float sink = meanSpeed(player.gameObject(), SECOND / 2, true);
    const float beforeTap = at(player.gameObject()).y;
    player.upButtonDown();
    steps(5);
    player.upButtonUp();
    // The five steps of the tap and these twenty make up the 25 steps, half a second, that the
    // next line divides by.
    steps(SECOND / 2 - 5);
    const float afterTap = (at(player.gameObject()).y - beforeTap) / (SECOND / 2 * 0.02f);
    // Sinking speeds are negative, so greater means slower. With a sink of -0.3 the mean must stay
    // above -0.15, a loss of less than 0.075 units in the half second.
    EXPECT_GT(afterTap, sink * 0.5f) << "lost less than half the height of a half second's sinking";
    steps(SECOND);
    EXPECT_NEAR(meanSpeed(player.gameObject(), SECOND / 2, true), sink, 0.03f) << "then sinks as before";
}

TEST_P(FlightWithBalloons, ATapOfASideControlDriftsThePlayerWhichStopsWithinASecond) {
    if (GetParam().secondBalloon) ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    steps(SECOND);
    const float startX = at(player.gameObject()).x;
    player.rightButtonDown();
    steps(5);
    player.rightButtonUp();
    // Read as the control is let go, this is the measure for the stop: from a drift of 0.4, less
    // than 0.06 may be left a second later, in either direction.
    const float drift = vx(player);
    steps(SECOND / 2);
    EXPECT_GT(at(player.gameObject()).x - startX, 0.03f) << "drifted right";
    steps(SECOND / 2);
    EXPECT_LT(std::fabs(vx(player)), 0.15f * drift) << "and all but stopped a second after the tap";
}

TEST_F(Flight, HeldSideControlReachesTheHorizontalLimitAndNoMoreBothWays) {
    ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, 0.5f, 0}, true);
    // Both directions share one flight. The second without controls at the end of each pass lets
    // the pilot slow down before the other side is pressed.
    for (const bool toRight : {true, false}) {
        toRight ? player.rightButtonDown() : player.leftButtonDown();
        float fastest = 0.0f;
        for (int i = 0; i < 2 * SECOND; ++i) {
            steps(1);
            fastest = std::max(fastest, std::fabs(vx(player)));
        }
        const float limit = PlayerController::MAX_SPEED_HORIZONTAL;
        // The last speed must be near the limit, which shows the control still holds him there
        // after two seconds, while the fastest one catches an overshoot at any moment. That bound
        // leaves room for the side force over one 0.02 second step divided by 0.8, and 0.01 more.
        EXPECT_GT(std::fabs(vx(player)), limit - 0.05f) << (toRight ? "right" : "left");
        EXPECT_LT(fastest, limit + PlayerController::FORCE_HORIZONTAL * 0.02f / 0.8f + 0.01f);
        // The checks above compare sizes only, so flying the wrong way would pass them without
        // this one.
        EXPECT_EQ(vx(player) > 0, toRight);
        toRight ? player.rightButtonUp() : player.leftButtonUp();
        steps(SECOND);
    }
}

// The speed is signed: negative for a run to the left.
struct RunCase {
    const char* name;
    std::vector<int> upgrades;
    bool toRight;
    float speed;
};

class Running : public Flight, public ::testing::WithParamInterface<RunCase> {};

TEST_P(Running, OnTheGroundLeftAndRightRunAtTheRunningSpeedClampedByTheLimit) {
    ownUpgrades(GetParam().upgrades);
    PlayerController& player = spawnPlayer({0, FLOOR_TOP + 0.125f, 0});
    // Ten steps to settle on the floor and five more to get up to speed stay out of the measured
    // second.
    steps(10);
    GetParam().toRight ? player.rightButtonDown() : player.leftButtonDown();
    steps(5);
    const float startX = at(player.gameObject()).x;
    int airborne = 0;
    for (int i = 0; i < SECOND; ++i) {
        steps(1);
        // Counted over the whole second, because a short hop would hardly show in the mean speed
        // or in the final height.
        airborne += player.isOnTheGround ? 0 : 1;
    }
    // The tolerance is taken from the size of the speed, as a negative one could never be met on
    // the run to the left. For 0.6 it is 0.03, so 0.57 to 0.63 passes.
    const float speed = (at(player.gameObject()).x - startX) / (SECOND * 0.02f);
    // Damping takes its few percent of each step's set speed.
    EXPECT_NEAR(speed, GetParam().speed, 0.05f * std::fabs(GetParam().speed));
    EXPECT_EQ(airborne, 0) << "runs without hopping off the floor";
    EXPECT_NEAR(at(player.gameObject()).y, FLOOR_TOP + 0.12f, 0.02f);
}

// Upgrade 0 alone stops at 0.7 and reaches 0.9 only together with 3. The five percent tolerance
// keeps the steps distinct: up to 0.63, then 0.665 to 0.735, then from 0.855.
INSTANTIATE_TEST_SUITE_P(
    Speeds, Running,
    ::testing::Values(RunCase{"right", {}, true, 0.6f}, RunCase{"left", {}, false, -0.6f},
                      RunCase{"fasterRunningButTheBaseLimit", {0}, true, 0.7f},
                      RunCase{"fasterRunningAndHigherLimit", {0, 3}, true, 0.9f}),
    caseName<RunCase>);

TEST_F(Flight, ThePlayerLiftsOffTheGroundWithUpAndLandsAgain) {
    ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, FLOOR_TOP + 0.125f, 0});
    steps(10);
    player.upButtonDown();
    int stepsToLiftOff = 0;
    // Bounded, like the wait for the landing below, so that a pilot who never leaves the floor or
    // never comes back fails the test instead of hanging it.
    while (player.isOnTheGround && stepsToLiftOff < SECOND) {
        steps(1);
        ++stepsToLiftOff;
    }
    EXPECT_LT(stepsToLiftOff, SECOND / 2);
    steps(SECOND);
    EXPECT_GT(at(player.gameObject()).y, FLOOR_TOP + 0.4f);
    player.upButtonUp();
    for (int i = 0; i < 20 * SECOND && !player.isOnTheGround; ++i) steps(1);
    EXPECT_TRUE(player.isOnTheGround) << "sank back to the floor";
}

// Every step of a flight that turns, bumps walls and ceiling and lands: each balloon hangs above
// the character on its own side at about its string's length.
void expectBalloonsInPlace(PlayerController& player, const std::string& when) {
    GameObject& root = player.gameObject();
    for (GameObject* balloon : {player.balloonLeft.get(), player.balloonRight.get()}) {
        // A balloon that is not there is skipped, and the comparison of sides needs both, so a
        // lone balloon is only checked for height and distance.
        if (!balloon) continue;
        const Vec3 offset = balloon->position() - root.position();
        ASSERT_GT(offset.y, 0.12f) << when << ": " << balloon->name() << " hangs above";
        ASSERT_LT(offset.xy().length(), 0.3f) << when << ": " << balloon->name() << " stays on its string";
    }
    // The left one must be more than 0.1 to the left of the other: at -0.08 and 0.08 they pass, as
    // 0.02 is less than 0.08, while at -0.04 and 0.04 they fail.
    GameObject* left = player.balloonLeft.get();
    GameObject* right = player.balloonRight.get();
    if (left && right) {
        // Local x is the character's own left and right, mirrored with its facing. Both swing
        // back when it speeds up, but they never swap sides or pass through each other.
        ASSERT_LT(left->localPosition().x + 0.1f, right->localPosition().x) << when;
    }
}

TEST_P(FlightWithBalloons, BalloonsHangAboveTheirCharacterOnTheirOwnSidesThroughAWholeFlight) {
    if (GetParam().secondBalloon) ownUpgrades({4});
    PlayerController& player = spawnPlayer({-2.0f, FLOOR_TOP + 0.125f, 0});
    struct Move {
        int steps;
        bool up, left, right;
    };
    // The long row without any control lasts 1000 steps and gives the pilot time to sink to the
    // floor. The two short rows after it turn him both ways there, and the flight must end with
    // him standing.
    const Move script[] = {{20, false, false, false}, {60, true, false, true},  {40, true, true, false},
                           {150, true, false, true},  {40, false, true, false}, {200, true, true, false},
                           {30, false, false, true},  {30, false, true, false}, {20 * SECOND, false, false, false},
                           {10, false, true, false},  {10, false, false, true}};
    int stepIndex = 0;
    for (const Move& move : script) {
        // Sets all three buttons anew for each move, so nothing stays held from the row before.
        // The release functions are therefore also called for buttons that were not pressed.
        move.left ? player.leftButtonDown() : player.leftButtonUp();
        move.right ? player.rightButtonDown() : player.rightButtonUp();
        move.up ? player.upButtonDown() : player.upButtonUp();
        for (int i = 0; i < move.steps; ++i) {
            steps(1);
            ++stepIndex;
            expectBalloonsInPlace(player, "step " + std::to_string(stepIndex));
            // A failed ASSERT leaves only the helper it stands in. Without this check the flight
            // would go on and report the same fault at each further step.
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_TRUE(player.isOnTheGround);
    EXPECT_EQ(player.balloonCount(), GetParam().expectedBalloons);
}

// The player's and an enemy's parts, pushed again and again from every side with the strongest
// blast of the game, stay inside the arena.
class Tunnelling : public Flight, public ::testing::WithParamInterface<const char*> {};

TEST_P(Tunnelling, NothingPassesThroughTheFloorOrTheWallsUnderTheHardestPushes) {
    ownUpgrades({4});
    // Kept as handles, tested before each use, so a balloon that is missing or goes during the
    // blasts is passed over.
    std::vector<ObjectRef> parts;
    // Made a string first because comparing two char pointers would compare addresses, not text.
    if (std::string(GetParam()) == "Player") {
        PlayerController& player = spawnPlayer({0, 0, 0}, true);
        parts = {player.gameObject().handle(), player.balloonLeft, player.balloonRight};
    } else {
        EnemyController& enemy = spawnEnemy(GetParam(), {0, 0, 0}, true);
        enemy.calmTime = 100000;
        parts = {enemy.gameObject().handle(), enemy.balloon, enemy.balloonSecond};
    }
    // Judges the centre of a part, not its edges, and allows it to be 0.01 below the floor's top
    // but nothing beyond the walls or the ceiling.
    auto inside = [&](GameObject& object) {
        const Vec3 p = object.position();
        return p.x > -WALL_INNER && p.x < WALL_INNER && p.y > FLOOR_TOP - 0.01f && p.y < CEILING;
    };
    const Vec3 blasts[] = {{3.0f, 0.0f, 0}, {-3.0f, 0.0f, 0}, {0.0f, 2.5f, 0}, {0.0f, -2.5f, 0}, {2.0f, 2.0f, 0}};
    for (int round = 0; round < 3; ++round) {
        for (const Vec3& offset : blasts) {
            for (int i = 0; i < 40; ++i) {
                for (const ObjectRef& part : parts) {
                    if (!part) continue;
                    // The blast is placed relative to where the part is now, so it keeps pushing
                    // from the same side however far the part has moved.
                    Function::AddExplosionForce(bodyOf(*part), 600.0f, part->position() + offset, 10.0f);
                }
                steps(1);
                // Checked after each of the 3 * 5 * 40 = 600 steps, since a part that slips
                // through a wall might be back inside by the end of a blast.
                for (const ObjectRef& part : parts) {
                    if (!part) continue;
                    ASSERT_TRUE(inside(*part)) << part->path() << " at " << part->position().x << ", "
                                               << part->position().y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, Tunnelling, ::testing::Values("Player", "EnemyNormal", "EnemyMedium", "EnemyHard"));

TEST_F(Flight, ABalloonlessEnemyFallsToTheGround) {
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0, 1.0f, 0}, true);
    enemy.calmTime = 100000;
    steps(1);
    // Switching the balloon off is enough for the enemy to count as having none, as the next line
    // makes sure before the fall is timed.
    enemy.balloon->setActive(false);
    ASSERT_TRUE(enemy.AreAllBallonsDestroyed());
    // In the air it falls no faster than its vertical limit.
    for (int i = 0; i < 15 * SECOND && !enemy.isOnTheGround; ++i) steps(1);
    EXPECT_TRUE(enemy.isOnTheGround);
    EXPECT_NEAR(enemy.gameObject().position().y, FLOOR_TOP + 0.115f, 0.03f);
}

struct EnemyClimbCase {
    const char* templateName;
    float limit;
};

// Needed beside caseName because this struct has no `name` member. The template's name serves as
// the test's name too.
std::string enemyCaseName(const ::testing::TestParamInfo<EnemyClimbCase>& param) { return param.param.templateName; }

class EnemyFlight : public Flight, public ::testing::WithParamInterface<EnemyClimbCase> {};

TEST_P(EnemyFlight, AnEnemyPressingUpWithItsBalloonsClimbsAndSinksWithoutIt) {
    EnemyController& enemy = spawnEnemy(GetParam().templateName, {0, -0.5f, 0}, true);
    enemy.calmTime = 100000;
    steps(SECOND);
    // The enemy must sink by itself first. Otherwise the climb measured below could not be put
    // down to the pressed button.
    EXPECT_LT(meanSpeed(enemy.gameObject(), SECOND, true), -0.02f) << "without up it sinks";
    enemy.upButtonDown();
    steps(SECOND);
    const float climb = meanSpeed(enemy.gameObject(), SECOND, true);
    EXPECT_GT(climb, 0.1f);
    // Together with the line above this allows 0.1 to 0.4 for a limit of 0.3, and 0.1 to 0.8 for
    // 0.7.
    EXPECT_LT(climb, GetParam().limit + 0.1f);
    // Ties the limits written in the table to the enemy's own value, so that a change to one of
    // them alone shows up here.
    EXPECT_EQ(enemy.MAX_SPEED_VERTICAL, GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyFlight,
                         ::testing::Values(EnemyClimbCase{"EnemyNormal", 0.3f}, EnemyClimbCase{"EnemyMedium", 0.7f},
                                           EnemyClimbCase{"EnemyHard", 0.7f}),
                         enemyCaseName);


// A pilot pushed sideways against a vertical face, a platform's side or the arena's wall, slides
// up along it with up held as he climbs in the open.
struct WallCase {
    const char* name;
    const char* tag;
    const char* layer;
    float cornerRadius;
    bool pushRight;
};

class AgainstAWall : public Flight, public ::testing::WithParamInterface<WallCase> {};

TEST_P(AgainstAWall, UpLiftsThePilotAlongAVerticalFaceAtTheNormalClimb) {
    const WallCase& c = GetParam();
    ownUpgrades({4});
    const float side = c.pushRight ? 1.0f : -1.0f;
    // A tall face 0.3 beside the pilot, from below him to well above.
    GameObject& block = addBlock("Face", c.tag, c.layer, {side * 0.5f, 0.0f}, {0.4f, 2.6f});
    block.getComponent<BoxCollider>()->cornerRadius = c.cornerRadius;
    // The face reaches from -1.3 to 1.3, so from -0.9 there are 2.2 units to climb. One and a half
    // seconds at about 0.6 take 0.9 of them, and the pilot is still beside the face when measured.
    PlayerController& player = spawnPlayer({0, -0.9f, 0}, true);
    if (c.pushRight) player.rightButtonDown();
    else player.leftButtonDown();
    steps(SECOND / 2);
    // The pilot or his balloons touch the face 0.3 away.
    ASSERT_GT(std::abs(at(player.gameObject()).x), 0.15f) << "pressed against the face";
    player.upButtonDown();
    steps(SECOND / 2);
    const float climb = meanSpeed(player.gameObject(), SECOND, true);
    // A fifth of the limit may be lost along the face, but a pilot who sticks to it fails.
    EXPECT_GT(climb, 0.8f * PlayerController::MAX_SPEED_VERTICAL) << "slides up the face";
    EXPECT_GT(std::abs(at(player.gameObject()).x), 0.15f) << "still pressed against it";
    // Two of the faces carry the same tag and layer as the floor, so the tag alone must not make a
    // touched surface count as ground.
    EXPECT_FALSE(player.isOnTheGround) << "a side is nothing to stand on";
}

// Enemies slide along a platform's side too.
TEST_F(Flight, AnEnemyPressedAgainstAPlatformSideClimbsWithUp) {
    GameObject& block = addBlock("Face", Tag::Ground, "Ground", {0.5f, 0.0f}, {0.4f, 2.6f});
    block.getComponent<BoxCollider>()->cornerRadius = 0.07f;
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0, -0.3f, 0}, true);
    enemy.calmTime = 100000;
    enemy.rightButtonDown();
    steps(SECOND);
    ASSERT_GT(at(enemy.gameObject()).x, 0.1f) << "pressed against the face";
    enemy.upButtonDown();
    steps(SECOND / 2);
    EXPECT_GT(meanSpeed(enemy.gameObject(), SECOND, true), 0.1f) << "slides up the face";
    EXPECT_FALSE(enemy.isOnTheGround) << "a side is nothing to stand on";
}

// Slid up a platform's side and over its top, the pilot lands on it and stands there.
TEST_F(Flight, APilotWhoClimbsASideOntoThePlatformStandsOnIt) {
    ownUpgrades({4});
    // Spans 0.5 to 1.1 across with its top at -0.3. The pilot starts left of it and below the top,
    // so he has to come up along the side.
    GameObject& platform = addBlock("Platform", Tag::Ground, "Ground", {0.8f, -0.6f}, {0.6f, 0.6f});
    platform.getComponent<BoxCollider>()->cornerRadius = 0.07f;
    PlayerController& player = spawnPlayer({0.2f, -0.9f, 0}, true);
    player.rightButtonDown();
    player.upButtonDown();
    // Ends at the first ground of any kind, the floor included. The height check at the end is
    // what shows that he stands on the platform.
    for (int i = 0; i < 4 * SECOND && !player.isOnTheGround; ++i) steps(1);
    player.upButtonUp();
    player.rightButtonUp();
    // A second without controls shows that he stays there and did not just brush the edge.
    steps(SECOND);
    EXPECT_TRUE(player.isOnTheGround);
    EXPECT_NEAR(at(player.gameObject()).y, -0.3f + 0.12f, 0.05f) << "on the platform's top";
}

// The platform's side is tried from both directions with rounded corners, the arena's wall with
// square ones and another tag and layer.
INSTANTIATE_TEST_SUITE_P(Faces, AgainstAWall,
                         ::testing::Values(WallCase{"PlatformSideOnTheRight", "Ground", "Ground", 0.07f, true},
                                           WallCase{"PlatformSideOnTheLeft", "Ground", "Ground", 0.07f, false},
                                           WallCase{"ArenaWall", "Barrier", "Default", 0.0f, true}),
                         caseName<WallCase>);

// What each flight upgrade does to a pilot under two balloons, as a player feels it: the speed a
// held control settles at (read over whole steps, a little above the limit by a step's pull), and
// the speed a press has picked up after three steps.
enum class Feel { climbLimit, sideLimit, sidePickUp, climbPickUp };

struct UpgradeCase {
    const char* name;
    std::vector<int> upgrades;
    Feel feel;
    float speed;  // units a second
};
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class FlightUpgrade : public Flight, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(FlightUpgrade, ChangesHowFastThePilotFliesByItsOwnControl) {
    const UpgradeCase& c = GetParam();
    std::vector<int> owned = c.upgrades;
    // Given in every case, so that the two cases of a pair differ only in the upgrade under test.
    owned.push_back(UpgradeIndex::AdditionalBalloon);
    ownUpgrades(owned);
    // Starts far to the left to leave room for the flight to the right: a second and a half at 1.2
    // covers at most 1.8 units, which ends near -0.7.
    PlayerController& player = spawnPlayer({-2.5f, 0.0f, 0}, true);
    steps(SECOND / 2);  // sinking steadily, still sideways
    float felt = 0.0f;
    switch (c.feel) {
        case Feel::climbLimit:
            player.upButtonDown();
            steps(SECOND);
            felt = meanSpeed(player.gameObject(), SECOND / 2, true);
            break;
        case Feel::sideLimit:
            player.rightButtonDown();
            steps(SECOND);
            felt = meanSpeed(player.gameObject(), SECOND / 2, false);
            break;
        case Feel::sidePickUp:
            player.rightButtonDown();
            steps(3);
            felt = vx(player);
            break;
        case Feel::climbPickUp: {
            // The pilot is already sinking when he presses up, so the gain is counted from that
            // speed: going from -0.3 to 0.02 is a pick-up of 0.32.
            const float sinking = vy(player);
            player.upButtonDown();
            steps(3);
            felt = vy(player) - sinking;
            break;
        }
    }
    // Six percent of the expected speed is less than half the gap within any pair. For the side
    // pick-up, 0.3 allows up to 0.318 and 0.48 starts at about 0.451, so an upgrade without effect
    // fails.
    EXPECT_NEAR(felt, c.speed, 0.06f * c.speed);
}

INSTANTIATE_TEST_SUITE_P(
    Upgrades, FlightUpgrade,
    ::testing::Values(UpgradeCase{"climbLimit", {}, Feel::climbLimit, 0.62f},
                      UpgradeCase{"climbLimitVerticalSpeed", {UpgradeIndex::VerticalSpeed}, Feel::climbLimit, 0.9f},
                      UpgradeCase{"sideLimit", {}, Feel::sideLimit, 0.77f},
                      UpgradeCase{"sideLimitHorizontalSpeed", {UpgradeIndex::HorizontalSpeed}, Feel::sideLimit, 1.2f},
                      UpgradeCase{"sidePickUp", {}, Feel::sidePickUp, 0.3f},
                      UpgradeCase{"sidePickUpHorizontalAcceleration", {UpgradeIndex::HorizontalAcceleration}, Feel::sidePickUp, 0.48f},
                      UpgradeCase{"climbPickUp", {}, Feel::climbPickUp, 0.32f},
                      UpgradeCase{"climbPickUpVerticalAcceleration", {UpgradeIndex::VerticalAcceleration}, Feel::climbPickUp, 0.57f}),
    caseName<UpgradeCase>);

}  // namespace
}  // namespace zeplara
