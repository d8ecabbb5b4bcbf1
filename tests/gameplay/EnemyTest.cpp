/*
 * Steps enemies through the engine and checks the buttons they press, how they move, how their
 * balloons come back and how they are beaten. A test spawns an enemy, sets its public fields to
 * reach the wanted state, runs steps and then reads the fields, the physics body or GameStatus.
 * The calmTime field decides who is in control: at 0 the enemy starts deciding straight away,
 * while a huge value keeps it passive so that the test can press the buttons. Kind values are set
 * at start, so tests that depend on them run a step first.
 */
#include <algorithm>
#include <cmath>

#include "GameplayFixture.h"
#include "actors/Enemy.h"

namespace zeplara {
namespace {

using testing::GameplayFixture;

class Enemies : public GameplayFixture {};

TEST_F(Enemies, NoButtonIsPressedInTheFirstHundredStepsAndBothDecisionsRunOnTheNext) {
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0, FLOOR_TOP + 0.12f, 0});
    // The enemy keeps the calm time it was spawned with here, so its first decisions fall on step
    // 101.
    for (int step = 1; step <= 100; ++step) {
        steps(1);
        ASSERT_EQ(enemy.buttonUpCounter, 0) << step;
        ASSERT_EQ(enemy.buttonLeftRightCounter, 0) << step;
        ASSERT_FALSE(enemy.up || enemy.left || enemy.right) << step;
    }
    // Each decision draws a count; a count of 0 would decide again: try a few seeds.
    steps(1);
    EXPECT_TRUE(enemy.buttonUpCounter != 0 || enemy.buttonLeftRightCounter != 0 || enemy.horizontalDirection);
    // The counters cannot prove that a decision ran, since a drawn 0 looks like no decision at
    // all; the flipped direction can.
    EXPECT_TRUE(enemy.horizontalDirection) << "the side decision ran and flipped the direction";
}

TEST_F(Enemies, ATutorialChickenRepeatsAHundredNinetyStepCycleAndNeverGoesSideways) {
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0, 0, 0}, true);
    enemy.tutorialChicken = true;
    // Without a calm time the first cycle starts on step 1, which is what lets the cycle ends be
    // found with a plain remainder.
    enemy.calmTime = 0;
    int upSteps = 0;
    for (int step = 1; step <= 3 * 190; ++step) {
        steps(1);
        upSteps += enemy.up ? 1 : 0;
        ASSERT_FALSE(enemy.left || enemy.right);
        // The ends fall on steps 190, 380 and 570. Up is held in 49 steps of each cycle and
        // released in the other 141, and the count restarts so that every cycle is checked alone.
        if (step % 190 == 0) {
            EXPECT_EQ(upSteps, 49) << "cycle ending at step " << step;
            upSteps = 0;
        }
    }
}

TEST_F(Enemies, TheVerticalPatternRestsAHundredStepsThenPressesUpInNinetyNine) {
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0, 0, 0}, true);
    enemy.enemyMovement = EnemyController::EnemyMovement::vertical;
    enemy.calmTime = 0;
    std::string pattern;
    for (int step = 1; step <= 400; ++step) {
        steps(1);
        pattern += enemy.up ? 'u' : '.';
    }
    // Each decision step itself presses nothing.
    const std::string cycle = std::string(100, '.') + '.' + std::string(99, 'u');
    // A cycle is 100 + 1 + 99 = 200 characters, so two of them fill the 400 steps exactly and a
    // shift of even one step fails the comparison.
    EXPECT_EQ(pattern, cycle + cycle);
}

// Sides: each run presses its button in every step but the last; a leftward run in the air lets
// go 31 steps before its end.
TEST_F(Enemies, SideRunsAlternateLeftThenRightWithTheirEarlyReleases) {
    EnemyController& grounded = spawnEnemy("EnemyNormal", {-2, FLOOR_TOP + 0.12f, 0});
    EnemyController& flying = spawnEnemy("EnemyNormal", {2, 0, 0}, true);
    for (EnemyController* enemy : {&grounded, &flying}) {
        enemy->calmTime = 0;
        enemy->enemyMovement = EnemyController::EnemyMovement::horizontal;
    }
    // This step makes the decision and draws the length of each run, so the counters read next
    // hold the full runs with no step of them used up.
    steps(1);
    const int groundRun = grounded.buttonLeftRightCounter;
    const int airRun = flying.buttonLeftRightCounter;
    ASSERT_GE(groundRun, 250);
    ASSERT_LT(groundRun, 500);
    int groundLeft = 0, airLeft = 0;
    // The two runs are drawn separately and rarely match, so the loop lasts for the longer one and
    // each enemy is only counted within its own run. A run of 300 gives 299 pressed steps on the
    // ground and 269 in the air.
    for (int i = 0; i < std::max(groundRun, airRun); ++i) {
        // Keep them where they are: this is about the buttons.
        grounded.isOnTheGround = true;
        flying.isOnTheGround = false;
        steps(1);
        if (i < groundRun) groundLeft += grounded.left ? 1 : 0;
        if (i < airRun) airLeft += flying.left ? 1 : 0;
    }
    EXPECT_EQ(groundLeft, groundRun - 1);
    EXPECT_EQ(airLeft, airRun - 31);
    // A negative counter is a rightward run counting up towards 0. If the air run was longer, the
    // new ground run has already been going for the difference: with runs of 300 and 320, a draw
    // of -250 has reached -230, which is exactly the bound.
    EXPECT_LE(grounded.buttonLeftRightCounter, -250 + std::max(0, airRun - groundRun)) << "then a rightward run";
    // The step that decides on a run does not press its button, so the turn can only be seen one
    // step later.
    steps(1);
    EXPECT_EQ(grounded.gameObject().localEulerAngles().y, 0.0f) << "turned right for it";
}

// A held side button keeps the enemy facing its way: turned otherwise during the run, by
// anything, it faces the run again on the next step.
TEST_F(Enemies, ASideRunTurnsTheEnemyBackWhateverTurnedItMeanwhile) {
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0, FLOOR_TOP + 0.12f, 0});
    enemy.calmTime = 0;
    enemy.enemyMovement = EnemyController::EnemyMovement::horizontal;
    // The first step decides on the run and the second presses left and turns the enemy.
    steps(2);
    // The loop below uses two more steps of this run, so it must last beyond them.
    ASSERT_GT(enemy.buttonLeftRightCounter, 2) << "a leftward run under way";
    ASSERT_EQ(enemy.gameObject().localEulerAngles(), (Vec3{0.0f, 180.0f, 0.0f}));
    // The second case leaves the y angle correct and only tilts z, so looking at the facing alone
    // would not be enough to restore it.
    for (Vec3 turned : {Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 180.0f, 30.0f}}) {
        enemy.gameObject().setLocalEulerAngles(turned);
        steps(1);
        EXPECT_EQ(enemy.gameObject().localEulerAngles(), (Vec3{0.0f, 180.0f, 0.0f})) << turned.z;
    }
}

TEST_F(Enemies, OnTheGroundAPressedSideSetsTheRunningSpeedDirectly) {
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0, FLOOR_TOP + 0.12f, 0});
    // Keeps the enemy from making its own decisions, so the button pressed below is the only one
    // in play.
    enemy.calmTime = 100000;
    steps(2);
    enemy.leftButtonDown();
    steps(1);
    // A single step is enough because the speed is set and not built up by a force; 0.6 is the
    // running speed the table below lists for this kind at difficulty 1.
    EXPECT_NEAR(bodyOf(enemy.gameObject()).velocity().x, -0.6f, 0.03f);
    EXPECT_TRUE(enemy.gameObject().localEulerAngles().y == 180.0f) << "faces left";
}

TEST_F(Enemies, AHardEnemyWithoutBalloonsGetsNoLiftFromUpButANormalOneStillDoes) {
    EnemyController& hard = spawnEnemy("EnemyHard", {-1, 0, 0}, true);
    EnemyController& normal = spawnEnemy("EnemyNormal", {1, 0, 0}, true);
    for (EnemyController* enemy : {&hard, &normal}) {
        enemy->calmTime = 100000;
        // The kind's forces are set at start, so this step must come before FORCE_VERTICAL is
        // compared.
        steps(1);
        enemy->balloon->setActive(false);
        // Not every kind has a second balloon, so the reference is tested before use.
        if (enemy->balloonSecond) enemy->balloonSecond->setActive(false);
        enemy->upButtonDown();
    }
    steps(1);
    // The hard enemy ends at 9, which is neither of the vertical forces the table lists for its
    // kind, 1.5 and 2.1.
    EXPECT_EQ(hard.gameObject().getComponent<ConstantForce>()->force, (Vec2{0.0f, 9.0f}));
    EXPECT_EQ(normal.gameObject().getComponent<ConstantForce>()->force, (Vec2{0.0f, normal.FORCE_VERTICAL}));
}

// One row of expected values for a kind at a difficulty; the name becomes the suffix of the test's
// name.
struct KindCase {
    const char* name;
    const char* templateName;
    int difficulty;
    float maxVertical, maxHorizontal, running, forceVertical, forceHorizontal;
    int money, timeToBlow;
};

class EnemyKind : public Enemies, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EnemyKind, StartSetsTheKindsValuesForTheDifficulty) {
    // Must come before the enemy starts, since the values are picked from the difficulty then and
    // not looked up afterwards.
    GameStatus::setGameDifficulty(GetParam().difficulty);
    EnemyController& enemy = spawnEnemy(GetParam().templateName, {0, 0, 0}, true);
    steps(1);
    EXPECT_FLOAT_EQ(enemy.MAX_SPEED_VERTICAL, GetParam().maxVertical);
    EXPECT_FLOAT_EQ(enemy.MAX_SPEED_HORIZONTAL, GetParam().maxHorizontal);
    EXPECT_FLOAT_EQ(enemy.RUNNING_SPEED, GetParam().running);
    // The same for each kind and difficulty, so it has no column in the table.
    EXPECT_FLOAT_EQ(enemy.SWIMING_SPEED, 0.5f);
    EXPECT_FLOAT_EQ(enemy.FORCE_VERTICAL, GetParam().forceVertical);
    EXPECT_FLOAT_EQ(enemy.FORCE_HORIZONTAL, GetParam().forceHorizontal);
    EXPECT_EQ(enemy.itemMoneyValue, GetParam().money);
    EXPECT_EQ(enemy.TIME_TO_BLOW_BALLOONS, GetParam().timeToBlow);
}

// Difficulty changes only the running speed and the balloon time of the normal kind. On easy, the
// hard kind moves exactly like the medium one and differs only in its money; its vertical force
// falls from 2.1 to 1.5 at difficulty 1, while the medium kind's rises.
INSTANTIATE_TEST_SUITE_P(
    Table, EnemyKind,
    ::testing::Values(KindCase{"normalNormal", "EnemyNormal", 1, 0.3f, 0.3f, 0.6f, 2.0f, 1.3f, 100, 400},
                      KindCase{"normalEasy", "EnemyNormal", 0, 0.3f, 0.3f, 0.5f, 2.0f, 1.3f, 100, 600},
                      KindCase{"mediumNormal", "EnemyMedium", 1, 0.7f, 0.7f, 1.0f, 2.2f, 1.5f, 300, 400},
                      KindCase{"mediumEasy", "EnemyMedium", 0, 0.5f, 0.5f, 0.8f, 2.1f, 1.4f, 300, 600},
                      KindCase{"hardNormal", "EnemyHard", 1, 0.7f, 0.7f, 1.0f, 1.5f, 1.5f, 500, 400},
                      KindCase{"hardEasy", "EnemyHard", 0, 0.5f, 0.5f, 0.8f, 2.1f, 1.4f, 500, 600}),
    [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

// The number of qualifying steps is one more than the kind's TIME_TO_BLOW_BALLOONS, 401 for 400
// and 601 for 600, because the balloon returns once the count has passed that time and not when it
// reaches it.
struct BlowCase {
    const char* name;
    int difficulty;
    int qualifyingSteps;
};

class Reinflation : public Enemies, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(Reinflation, BalloonsComeBackOnTheFirstStepPastTheTimeCountingAcrossInterruptions) {
    GameStatus::setGameDifficulty(GetParam().difficulty);
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0, FLOOR_TOP + 0.12f, 0});
    enemy.calmTime = 100000;
    steps(1);
    enemy.balloon->setActive(false);
    int qualifying = 0;
    // Grounded for a while, then lifted off for a while (no counting), then back.
    for (int step = 0; qualifying < GetParam().qualifyingSteps - 1; ++step) {
        // Steps 100 to 149 are spent off the ground and add nothing, but they do not clear the
        // count either. For 401 qualifying steps the loop therefore takes 450 steps to collect 400
        // of them, and the step after it is the deciding one.
        const bool away = step >= 100 && step < 150;
        enemy.isOnTheGround = !away;
        steps(1);
        qualifying += away ? 0 : 1;
        ASSERT_FALSE(enemy.balloon->activeSelf()) << "qualifying step " << qualifying;
    }
    enemy.isOnTheGround = true;
    steps(1);
    EXPECT_TRUE(enemy.balloon->activeSelf());
    EXPECT_EQ(enemy.blowBalloonsCounter, 0);
    EXPECT_NEAR(enemy.balloon->localScale().x, 0.1f, 1e-5f) << "grows from nothing in the same step";
    // The scale grows by 0.1 a step: 0.1 on the step of the return and 1.0 nine steps later. The
    // five steps after that show that it stops at full size.
    steps(9);
    EXPECT_NEAR(enemy.balloon->localScale().x, 1.0f, 1e-4f);
    steps(5);
    EXPECT_NEAR(enemy.balloon->localScale().x, 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Difficulty, Reinflation,
                         ::testing::Values(BlowCase{"normal", 1, 401}, BlowCase{"easy", 0, 601}),
                         [](const ::testing::TestParamInfo<BlowCase>& param) { return std::string(param.param.name); });

// Which balloons to hide before the touch, and whether the enemy should then count as defenceless.
struct DefenceCase {
    const char* name;
    const char* templateName;
    bool hideFirst;
    bool hideSecond;
    bool defenceless;
};

class Elimination : public Enemies, public ::testing::WithParamInterface<DefenceCase> {};

TEST_P(Elimination, OnlyADefencelessEnemyIsEliminatedByThePlayersTouchOnceForItsValue) {
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    EnemyController& enemy = spawnEnemy(GetParam().templateName, {0.4f, 0, 0}, true);
    enemy.calmTime = 100000;
    steps(1);
    if (GetParam().hideFirst) enemy.balloon->setActive(false);
    if (GetParam().hideSecond) enemy.balloonSecond->setActive(false);
    EXPECT_EQ(enemy.AreAllBallonsDestroyed(), GetParam().defenceless);
    enemy.onContactBegin(touching(player.gameObject()));
    // The second touch comes in the same step, when a defenceless enemy is already destroyed, and
    // must add neither money nor another explosion.
    enemy.onContactBegin(touching(player.gameObject()));
    EXPECT_EQ(enemy.gameObject().destroyed(), GetParam().defenceless);
    const int value = GetParam().defenceless ? enemy.itemMoneyValue : 0;
    // Money and level score are compared with plain amounts and not with a difference, so both
    // have to be 0 when the test begins.
    EXPECT_EQ(GameStatus::getMoneyAmount(), value);
    EXPECT_EQ(GameStatus::getLevelScore(), value);
    int explosions = 0;
    for (GameObject* root : engine->roots()) explosions += root->name() == "Explosion" ? 1 : 0;
    EXPECT_EQ(explosions, GetParam().defenceless ? 1 : 0);
}

// For the medium kind only the first balloon counts: with just the second left it is defenceless,
// with just the first it is not. The hard kind is protected by either one and has to lose both.
INSTANTIATE_TEST_SUITE_P(
    Balloons, Elimination,
    ::testing::Values(DefenceCase{"normalWithBalloon", "EnemyNormal", false, false, false},
                      DefenceCase{"normalWithout", "EnemyNormal", true, false, true},
                      DefenceCase{"mediumOnlyItsSecondLeft", "EnemyMedium", true, false, true},
                      DefenceCase{"mediumOnlyItsFirstLeft", "EnemyMedium", false, true, false},
                      DefenceCase{"hardOneLeft", "EnemyHard", true, false, false},
                      DefenceCase{"hardNoneLeft", "EnemyHard", true, true, true}),
    [](const ::testing::TestParamInfo<DefenceCase>& param) { return std::string(param.param.name); });

TEST_F(Enemies, RunningIntoADefencelessEnemyOnTheGroundEliminatesIt) {
    ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, FLOOR_TOP + 0.125f, 0});
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0.8f, FLOOR_TOP + 0.12f, 0});
    enemy.calmTime = 100000;
    steps(1);
    enemy.balloon->setActive(false);
    // The handle turns empty once the enemy is gone, which ends the loop below; the enemy
    // reference must not be used after that.
    const ObjectRef handle = enemy.gameObject().handle();
    player.rightButtonDown();
    // The limit of 200 steps turns a missed contact into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 200 && handle; ++i) steps(1);
    EXPECT_FALSE(handle) << "eliminated by the touch";
    EXPECT_EQ(GameStatus::getLevelScore(), 100);
    EXPECT_EQ(player.balloonCount(), 2) << "its balloons passed above the enemy";
}

TEST_F(Enemies, APlayersBalloonTouchingTheEnemysBodyBurstsAndThrowsBothApart) {
    ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0.6f, 0, 0}, true);
    enemy.tutorialChicken = true;
    enemy.calmTime = 100000;
    steps(12);
    // Drops the sounds played while both were starting up, so that only the burst is counted.
    recorded().clearPlays();
    GameObject& playerBalloon = *player.balloonRight;
    // Places the balloon between the player at x 0 and the enemy at x 0.6, so the enemy should be
    // pushed to the right and the player to the left.
    playerBalloon.setPosition({0.4f, 0.0f, 0.0f});
    // Both may already be moving, so the speeds are kept and only the change made by the burst is
    // judged.
    const Vec2 enemyBefore = bodyOf(enemy.gameObject()).velocity();
    const Vec2 playerBefore = bodyOf(player.gameObject()).velocity();
    Enemy& part = *enemy.enemy->getComponent<Enemy>();
    part.onContactBegin(touching(playerBalloon));
    part.onContactBegin(touching(playerBalloon));  // one burst for one balloon
    EXPECT_TRUE(playerBalloon.destroyed());
    EXPECT_FALSE(enemy.tutorialChicken);
    steps(1);
    EXPECT_GT(bodyOf(enemy.gameObject()).velocity().x - enemyBefore.x, 1.0f) << "pushed away from the balloon";
    EXPECT_LT(bodyOf(player.gameObject()).velocity().x - playerBefore.x, -1.0f) << "the player thrown back";
    EXPECT_EQ(played("ballonExplosion"), 1);
    EXPECT_EQ(player.balloonCount(), 1);
}

TEST_F(Enemies, WaterThrowsAnEnemyWithBalloonsBackUpAndABalloonlessOneFloatsAndCounts) {
    GameObject& water = addBlock("Water", Tag::WaterLine, "WaterSurface", {0.0f, -0.6f}, {2.0f, 0.2f});
    EnemyController& flying = spawnEnemy("EnemyNormal", {-0.5f, -0.35f, 0}, true);
    EnemyController& falling = spawnEnemy("EnemyNormal", {0.5f, -0.2f, 0}, true);
    for (EnemyController* enemy : {&flying, &falling}) enemy->calmTime = 100000;
    steps(1);
    falling.balloon->setActive(false);
    const float start = flying.gameObject().position().y;
    // This enemy gets its contact by a direct call, while the falling one has to reach the water
    // through the simulation.
    flying.onContactBegin(touching(water));
    steps(1);
    EXPECT_GT(bodyOf(flying.gameObject()).velocity().y, 0.0f);
    EXPECT_GE(flying.gameObject().position().y, start - 0.01f);
    for (int i = 0; i < 200 && !falling.isOnTheWater; ++i) steps(1);
    ASSERT_TRUE(falling.isOnTheWater);
    // The count may have started before this point, so the check is for 20 more over 20 steps:
    // floating counts towards the balloon's return as standing on the ground does.
    const int counted = falling.blowBalloonsCounter;
    steps(20);
    EXPECT_EQ(falling.blowBalloonsCounter, counted + 20);
    // The surface lies at -0.6 + 0.2 / 2 = -0.5 and the enemy's position settles 0.115 above it,
    // near -0.385.
    EXPECT_NEAR(falling.gameObject().position().y, -0.5f + 0.115f, 0.03f) << "floats on the surface";
}

}  // namespace
}  // namespace zeplara
