/*
 * Drives PlayerController in a small physics scene and checks its movement, jumping, balloons,
 * death, start effects and handling of input. A test sets the owned upgrades, spawns a player on
 * the floor or in the air, then alternates direct calls with steps() for physics or frame() for
 * keys. Some results show at once, while those that come out of the physics are read after a step.
 * Sounds are checked through the recorded plays, which are cleared once the start sound is over
 * where a later sound is to be counted.
 */
#include <cmath>

#include "GameplayFixture.h"
#include "characters/CollectedMoneyController.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/DistanceJoint.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/WorldText.h"
#include "state/TutorialFlag.h"

namespace zeplara {
namespace {

using testing::GameplayFixture;

// Base of the fixtures in this file; adds a reading of horizontal speed.
class Player : public GameplayFixture {
protected:
    float vx(PlayerController& player) { return bodyOf(player.gameObject()).velocity().x; }
};

// Holds left and right together on two players, one standing and one flying, because the ground
// and the air resolve the conflict differently.
TEST_F(Player, BothSideControlsHeldRunLeftOnTheGroundCancelInTheAirAndFaceTheLastPress) {
    // Upgrade 4 lets a player keep the right balloon, so tests that need both balloons own it.
    ownUpgrades({4});
    PlayerController& grounded = spawnPlayer({-2.0f, FLOOR_TOP + 0.125f, 0});
    PlayerController& flying = spawnPlayer({1.0f, 0.5f, 0}, true);
    // Lets both players settle before the position is taken as a reference.
    steps(20);
    const float flyingX = flying.gameObject().position().x;
    for (PlayerController* player : {&grounded, &flying}) {
        // Left goes down first and right second, so a player that faces the last press ends up
        // facing right.
        player->leftButtonDown();
        player->rightButtonDown();
    }
    steps(25);
    EXPECT_LT(vx(grounded), -0.5f) << "moveLeft runs last on the ground";
    EXPECT_NEAR(flying.gameObject().position().x, flyingX, 0.01f) << "the two forces cancel in the air";
    EXPECT_TRUE(flying.facingRight()) << "the last press turned it";
    flying.leftButtonDown();
    EXPECT_FALSE(flying.facingRight());
}

struct JumpCase {
    const char* name;
    bool jumpBought;
    // Fourteen steps still make a jump and fifteen do not, so the cases stand on both sides of the
    // limit.
    int gap;  // physics steps between the two presses
    bool jumps;
};

class Jump : public Player, public ::testing::WithParamInterface<JumpCase> {};

// Taps up twice with a gap between the taps. A jump shows at once in the counter and later as a
// single sound.
TEST_P(Jump, ASecondUpPressWithinTheWindowJumpsOnceWithItsSound) {
    // Upgrade 2 is the jump. The case without it uses a gap of 3, well inside the window, so that
    // the missing upgrade alone decides the result.
    ownUpgrades(GetParam().jumpBought ? std::vector<int>{2, 4} : std::vector<int>{4});
    PlayerController& player = spawnPlayer({0, FLOOR_TOP + 0.125f, 0});
    steps(12);  // the start sound and the audio's silent start are over
    recorded().clearPlays();
    player.upButtonDown();
    player.upButtonUp();
    steps(GetParam().gap);
    player.upButtonDown();
    player.upButtonUp();
    // Read before another step, while the counter still holds its starting value; ten steps later
    // it has run out.
    EXPECT_EQ(player.jumpCounter, GetParam().jumps ? 5 : 0);
    steps(10);
    EXPECT_EQ(played("jump"), GetParam().jumps ? 1 : 0);
    EXPECT_EQ(player.jumpCounter, 0);
}

INSTANTIATE_TEST_SUITE_P(Window, Jump,
                         ::testing::Values(JumpCase{"fourteenSteps", true, 14, true},
                                           JumpCase{"fifteenSteps", true, 15, false},
                                           JumpCase{"notBought", false, 3, false}),
                         [](const ::testing::TestParamInfo<JumpCase>& param) { return std::string(param.param.name); });

struct LoneCase {
    const char* name;
    // Both sides are tested because the remaining balloon must reach the same place whichever one
    // was lost.
    bool loseRight;
};

class LoneBalloon : public Player, public ::testing::WithParamInterface<LoneCase> {};

// Destroys one balloon and checks that the other is set up anew to carry the player alone.
TEST_P(LoneBalloon, TheRemainingBalloonMovesAboveTheCentreOnTwoStringsWithTheLoneLift) {
    ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    steps(5);
    GameObject* lost = GetParam().loseRight ? player.balloonRight.get() : player.balloonLeft.get();
    GameObject* kept = GetParam().loseRight ? player.balloonLeft.get() : player.balloonRight.get();
    engine->destroy(*lost);
    // The player notices the loss in its own step, so the new arrangement is read after stepping.
    steps(2);
    EXPECT_EQ(player.balloonCount(), 1);
    EXPECT_NEAR(kept->localPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(kept->localPosition().y, 0.2f, 1e-3f);
    const auto joints = kept->getComponents<DistanceJoint>();
    ASSERT_EQ(joints.size(), 2u);
    EXPECT_TRUE(joints[1]->enabled());
    // The two strings mirror each other in x: they leave the balloon at -0.02 and 0.02 and meet
    // the player at -0.06 and 0.06, which keeps the pull even.
    EXPECT_EQ(joints[0]->anchor, (Vec2{-0.02f, -0.05f}));
    EXPECT_EQ(joints[0]->connectedAnchor, (Vec2{-0.06f, 0.1f}));
    EXPECT_EQ(joints[1]->anchor, (Vec2{0.02f, -0.05f}));
    EXPECT_EQ(joints[1]->connectedAnchor, (Vec2{0.06f, 0.1f}));
    EXPECT_EQ(kept->getComponent<ConstantForce>()->force, (Vec2{0.0f, 16.6f}));
    player.upButtonDown();
    steps(1);
    // Holding up adds one and a half times the vertical force to the lone balloon's lift of 16.6.
    EXPECT_NEAR(kept->getComponent<ConstantForce>()->force.y, 16.6f + 1.5f * PlayerController::FORCE_VERTICAL, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sides, LoneBalloon,
                         ::testing::Values(LoneCase{"rightLost", true}, LoneCase{"leftLost", false}),
                         [](const ::testing::TestParamInfo<LoneCase>& param) { return std::string(param.param.name); });

// Turning round changes the sign of the x anchors and leaves y alone: the left balloon's string
// moves from -0.03 to 0.03 on the player.
TEST_F(Player, PairedStringsFollowTheFacing) {
    ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    steps(1);
    // Fetches the joint afresh for each check and returns a pointer to the live one.
    auto first = [](const ObjectRef& balloon) { return balloon->getComponents<DistanceJoint>()[0]; };
    EXPECT_EQ(first(player.balloonLeft)->connectedAnchor, (Vec2{-0.03f, 0.115f}));
    EXPECT_EQ(first(player.balloonRight)->anchor, (Vec2{-0.02f, -0.06f}));
    player.leftButtonDown();
    steps(1);
    EXPECT_EQ(first(player.balloonLeft)->anchor, (Vec2{-0.02f, -0.06f}));
    EXPECT_EQ(first(player.balloonLeft)->connectedAnchor, (Vec2{0.03f, 0.115f}));
    EXPECT_EQ(first(player.balloonRight)->anchor, (Vec2{0.02f, -0.06f}));
    EXPECT_EQ(first(player.balloonRight)->connectedAnchor, (Vec2{-0.03f, 0.115f}));
}

// With no upgrades the right balloon is removed by the first step, so its ref tests false and one
// balloon is counted.
TEST_F(Player, WithoutTheSecondBalloonUpgradeTheRightBalloonIsGoneAtStart) {
    ownUpgrades({});
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    steps(1);
    EXPECT_FALSE(player.balloonRight);
    EXPECT_EQ(player.balloonCount(), 1);
}

// Where the character dies, and where it must end up.
struct DeathCase {
    const char* name;
    // Ground under the place of death: none (a pit), the floor, or a shelf above it.
    enum class Under { Pit, Floor, Shelf } under;
};

// Well above the floor, so a character that fell through the shelf would end too low for the
// check.
constexpr float SHELF_TOP = 0.2f;
// The root stands half the capsule above the surface, as a living character does.
constexpr float STANDING = 0.12f;

class PlayerDeath : public Player, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(PlayerDeath, LosingBothBalloonsAtOnceKillsOnceThenTheCharacterLiesOnTheGroundOrHoversOverAPit) {
    const DeathCase& c = GetParam();
    // The expected root height: over the shelf 0.2 + 0.12 = 0.32, while over a pit there is no
    // surface and the body hovers at -1.8.
    const float restsAt = c.under == DeathCase::Under::Pit     ? -1.8f
                          : c.under == DeathCase::Under::Floor ? FLOOR_TOP + STANDING
                                                               : SHELF_TOP + STANDING;
    ownUpgrades({4});
    if (c.under == DeathCase::Under::Pit) engine->destroy(*engine->findObject("Floor"));
    // The block is 0.2 high and centred 0.1 below SHELF_TOP, which puts its upper face exactly
    // there.
    if (c.under == DeathCase::Under::Shelf) addBlock("Shelf", Tag::Ground, "Ground", {0.0f, SHELF_TOP - 0.1f}, {1.0f, 0.2f});
    PlayerController& player = spawnPlayer({0, 0.9f, 0}, true);
    // Lets the start sounds pass before the plays are cleared, so the count further down belongs
    // to the death.
    steps(12);
    recorded().clearPlays();
    // Dies holding a side control: nothing may push the dead character sideways.
    player.rightButtonDown();
    // Both balloons go between two steps, so a single step sees them missing together and the
    // death must still be counted once.
    engine->destroy(*player.balloonLeft);
    engine->destroy(*player.balloonRight);
    steps(1);
    EXPECT_TRUE(player.isPlayerDead);
    EXPECT_FALSE(player.gameObject().getComponent<CapsuleCollider>()->enabled());
    // The root moves back in depth while the figure, its child, makes up for it and stays at 0.
    EXPECT_NEAR(player.gameObject().position().z, -5.0f, 1e-5f);
    EXPECT_NEAR(player.player->position().z, 0.0f, 1e-5f) << "the figure is drawn at the living depth";
    const float x = player.gameObject().position().x;
    // Long enough for the fall from 0.9 to end; the settled height is then compared again 100
    // steps later.
    steps(250);
    EXPECT_EQ(played("gameOver"), 1);
    EXPECT_NEAR(player.gameObject().position().y, restsAt, 0.03f);
    EXPECT_NEAR(player.gameObject().position().x, x, 0.02f) << "the held control pushed the dead character";
    EXPECT_NEAR(player.player->position().z, 0.0f, 1e-5f);
    const float settled = player.gameObject().position().y;
    steps(100);
    EXPECT_NEAR(player.gameObject().position().y, settled, 0.03f) << "and stays there";
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, PlayerDeath,
    ::testing::Values(DeathCase{"OverAPit", DeathCase::Under::Pit}, DeathCase{"OverTheFloor", DeathCase::Under::Floor},
                      DeathCase{"OverAShelf", DeathCase::Under::Shelf}),
    [](const ::testing::TestParamInfo<DeathCase>& param) { return std::string(param.param.name); });

// Records the figure's visibility as one character a step, which lets the whole blink pattern be
// compared as a string.
TEST_F(Player, ASpawnedPlayerBlinksThreeTimesAndPlaysTheStartSoundOnItsTwentyFifthStep) {
    PlayerController& player = spawnPlayer({0, FLOOR_TOP + 0.125f, 0});
    auto* figure = player.player->getComponent<SpriteRenderer>();
    std::string seen;
    int startSoundStep = -1;
    for (int step = 1; step <= 40; ++step) {
        steps(1);
        // An alpha of exactly 0 counts as hidden. Step n matches a counter of 35 - n: step 10, the
        // first hidden one, reads 25.
        seen += figure->color.a == 0.0f ? '_' : '#';
        if (startSoundStep < 0 && played("startGame") > 0) startSoundStep = step;
    }
    // Counter 35 down: hidden while it reads 25-21, 15-11 and 5-1.
    EXPECT_EQ(seen, "#########_____#####_____#####_____######");
    EXPECT_EQ(startSoundStep, 25);
    EXPECT_EQ(played("startGame"), 1);
}

struct RecoilCase {
    const char* name;
    // The upgrades owned in this case; adding 6 halves the recoil from 400 to 200.
    std::vector<int> upgrades;
    int recoil;
};

class PopEnemyBalloon : public Player, public ::testing::WithParamInterface<RecoilCase> {};

// Reports a contact with an enemy's balloon by hand and checks the money, the score, the push and
// the floating text.
TEST_P(PopEnemyBalloon, PaysFiftyShowsTheTextPushesThePlayerBackAndHidesTheBalloon) {
    ownUpgrades(GetParam().upgrades);
    GameStatus::setMoneyAmount(100);
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0.5f, 0.0f, 0}, true);
    steps(1);
    EXPECT_EQ(Globals::playerExplosionRecoil, GetParam().recoil);
    GameObject& balloon = *enemy.balloon;
    // Placed 0.3 to the right of the player, a known distance that the expected push below depends
    // on.
    balloon.setPosition({0.3f, 0.0f, 0.0f});
    // Taken before the contact, so the later comparison shows the change of speed, not the speed
    // itself.
    const Vec2 before = bodyOf(player.gameObject()).velocity();
    player.onContactBegin(touching(balloon));
    player.onContactBegin(touching(balloon));  // the same touch reported again pays nothing more
    EXPECT_FALSE(balloon.activeSelf());
    EXPECT_EQ(GameStatus::getMoneyAmount(), 150);
    EXPECT_EQ(GameStatus::getLevelScore(), 50);
    steps(1);
    // The push weakens with distance: 400 * (1 - 0.03) = 388. Over one step of 0.02, divided by
    // 0.8, that is 9.7 to the left; the check accepts a quarter of it either way.
    const float push = GetParam().recoil * (1.0f - 0.3f / 10.0f);
    // Pushed away from the balloon (to the left) by the recoil over one step, lift and drag aside.
    EXPECT_NEAR(bodyOf(player.gameObject()).velocity().x - before.x, -push * 0.02f / 0.8f, 0.25f * push * 0.02f / 0.8f);
    int texts = 0;
    // The text is a root object of its own, not a child of the player or the balloon, so the
    // scene's roots are searched.
    for (GameObject* root : engine->roots()) {
        auto* money = root->getComponent<CollectedMoneyController>();
        if (!money) continue;
        ++texts;
        EXPECT_EQ(root->getComponent<WorldText>()->text, "+$50");
    }
    EXPECT_EQ(texts, 1);
}

INSTANTIATE_TEST_SUITE_P(Recoil, PopEnemyBalloon,
                         ::testing::Values(RecoilCase{"plain", {4}, 400}, RecoilCase{"lessRecoil", {4, 6}, 200}),
                         [](const ::testing::TestParamInfo<RecoilCase>& param) { return std::string(param.param.name); });

// Touches the same enemy twice, first with its balloon and then without; the balloon is what
// decides.
TEST_F(Player, TouchingADefencelessEnemyPlaysTheEnemyDeathSoundOnly) {
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    EnemyController& enemy = spawnEnemy("EnemyNormal", {2.0f, 0.0f, 0}, true);
    steps(12);
    recorded().clearPlays();
    GameObject& figure = *enemy.enemy;
    player.onContactBegin(touching(figure));
    EXPECT_EQ(played("enemyDeath"), 0) << "it still has its balloon";
    enemy.balloon->setActive(false);
    player.onContactBegin(touching(figure));
    EXPECT_EQ(played("enemyDeath"), 1);
}

// Compares the two ways of input: keys are read during a frame, which death blocks, while the
// button methods write the flags directly.
TEST_F(Player, KeysDoNothingAfterDeathButButtonsStillSetTheFlags) {
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    frame();
    engine->input().keyDown(Key::Left);
    frame();
    EXPECT_TRUE(player.left);
    engine->input().keyUp(Key::Left);
    frame();
    EXPECT_FALSE(player.left);
    // Set by hand, so the test covers the flag's effect on input without a real death.
    player.isPlayerDead = true;
    engine->input().keyDown(Key::Up);
    frame();
    EXPECT_FALSE(player.up);
    player.upButtonDown();
    EXPECT_TRUE(player.up);
}

// The demonstration blocks key presses in the same way, but the button methods still get through.
TEST_F(Player, KeysDoNothingWhileTheTutorialDemonstrationRunsButButtonsStillDo) {
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    frame();
    TutorialFlag::isVideoTutorialPlayedNow = true;
    engine->input().keyDown(Key::Right);
    frame();
    EXPECT_FALSE(player.right);
    player.rightButtonDown();
    EXPECT_TRUE(player.right);
    // The flag is static and outlives this test, so it is put back here as well as for the check
    // below.
    TutorialFlag::isVideoTutorialPlayedNow = false;
    engine->input().keyUp(Key::Right);
    frame();
    // The press was ignored but the release is not: letting go of the key clears the flag that the
    // button call had set.
    EXPECT_FALSE(player.right);
}

// Starts the player low over a deep pit and checks that it is kept up without touching the ground.
TEST_F(Player, ThePlayerBelowTheFloorBounceHeightIsPushedUpUntilItRisesAboveIt) {
    // The top of this block lies at -2.5, well below the lowest height the test allows.
    addBlock("Pit", Tag::Ground, "Ground", {0.0f, -2.6f}, {1.0f, 0.2f});
    engine->findObject("Floor")->setActive(false);
    ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, -1.85f, 0}, true);
    // Starting from 0 is enough, since the player begins at -1.85 and the first step already gives
    // a lower value.
    float lowest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        lowest = std::min(lowest, player.gameObject().position().y);
    }
    // The lowest point may dip under the bounce height for a moment, but stays clear of the block
    // at -2.5.
    EXPECT_GT(lowest, -2.1f);
    EXPECT_GT(player.gameObject().position().y, -1.95f) << "it never settles below the bounce height";
    EXPECT_FALSE(player.isOnTheGround);
}

}  // namespace
}  // namespace zeplara
