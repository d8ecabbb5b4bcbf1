/*
 * Checks the player's two weapons, the thrown chestnut and the launched hornet, from the power
 * control through to hits, pay, sounds and the button in real levels. The first tests run in a
 * bare arena where armedPlayer() gives a player whose start cool-down is over. Hits are mostly
 * tested by spawning a projectile and calling its contact handler directly, while a few tests fire
 * for real and let the physics bring the hit. Both weapons share one control and one cool-down, so
 * a shot of either kind affects the other. The last tests use HudFixture to open shipped scenes
 * and check the button, the lent weapons and the store.
 */
#include <nlohmann/json.hpp>

#include "GameplayFixture.h"
#include "HudFixture.h"
#include "app/GameplaySummary.h"
#include "characters/CollectedMoneyController.h"
#include "level/GameOverPlayerDead.h"
#include "objects/Chestnut.h"
#include "objects/Rocket.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/WorldText.h"
#include "state/GameSaveController.h"

namespace zeplara {
namespace {

using testing::GameplayFixture;
using testing::HudFixture;

// Length of the cool-down in physics steps. The tests count steps against it exactly, so it has to
// equal the lock the player really applies.
constexpr int SHOOTING_READY_TIME = 250;

// The arena with a power button (its icon first, as on the HUD), the weapons' sounds named, and
// the lives that tell the projectiles whose sound component to play on.
class Weapons : public GameplayFixture {
protected:
    // The base fixture must run first, since it provides the sounds, the engine and the level used
    // here. The names given to the sounds are what played() is later asked for.
    void SetUp() override {
        GameplayFixture::SetUp();
        auto* list = sounds->getComponent<SoundsList>();
        list->chestnutThrow.name = "chestnutThrow";
        list->chestnutHit.name = "chestnutHit";
        list->rocketLaunch.name = "rocketLaunch";
        list->rocketHit.name = "rocketHit";
        list->rocketExplosion.name = "rocketExplosion";
        button = &engine->createObject("ButtonPower");
        // Has to be the button's first child, because iconAlpha() reads child 0.
        GameObject& icon = engine->createObject("Icon", button);
        icon.addComponent<UIImage>();
        level->addComponent<GameOverPlayerDead>();
    }

    // A player on the floor facing right, with the given upgrades, its start cool-down over.
    PlayerController& armedPlayer(const std::vector<int>& upgrades, Vec3 at = {-2.0f, FLOOR_TOP + 0.125f, 0.0f}) {
        // The upgrades are set before the player is spawned, so it starts out with them.
        ownUpgrades(upgrades);
        PlayerController& player = spawnPlayer(at);
        player.powerButton = button->handle();
        level->getComponent<GameOverPlayerDead>()->player = player.gameObject().handle();
        // One step more than the cool-down, so the player is ready to shoot when this returns.
        steps(SHOOTING_READY_TIME + 1);
        // Drops the sounds of the spawning and waiting, so that tests count only their own.
        recorded().clearPlays();
        return player;
    }

    float iconAlpha() const { return button->child(0)->getComponent<UIImage>()->color.a; }

    // Objects already marked destroyed may still be in the engine's list, so they are left out.
    // Each remaining object with the component adds 1.
    template <class T>
    int alive() const {
        int count = 0;
        for (GameObject* object : engine->allObjects()) count += !object->destroyed() && object->getComponent<T>();
        return count;
    }
    // Returns the first match in the engine's own order, or null when there is none. With several
    // projectiles in the air it does not say which was fired first.
    template <class T>
    T* first() const {
        for (GameObject* object : engine->allObjects()) {
            if (T* found = object->destroyed() ? nullptr : object->getComponent<T>()) return found;
        }
        return nullptr;
    }
    // Counts the live money texts that match exactly, so a wrong amount is not counted. Each
    // object with a CollectedMoneyController is expected to have a WorldText as well, since that
    // is dereferenced unchecked.
    int moneyTexts(const std::string& text) const {
        int count = 0;
        for (GameObject* object : engine->allObjects()) {
            if (object->destroyed() || !object->getComponent<CollectedMoneyController>()) continue;
            count += object->getComponent<WorldText>()->text == text ? 1 : 0;
        }
        return count;
    }

    // Points to an object the engine created, set in SetUp() and not freed here.
    GameObject* button = nullptr;
};

// ---- the power control ----

struct PowerCase {
    // One way of pressing the power control and what should come of it.
    const char* name;
    std::vector<int> upgrades;
    int held;    // steps the control is held
    bool reset;  // let go by the pause's reset rather than a release
    // Compared with both the projectiles alive and the sounds played, so a shot without its sound
    // fails too.
    int chestnuts;
    int hornets;
    // False when nothing was fired: a press that has no effect must not lock the weapons.
    bool coolDownStarted;
};

class PowerControl : public Weapons, public ::testing::WithParamInterface<PowerCase> {};

// The length of the hold chooses the weapon. Letting go after 14 steps throws a chestnut, while
// the fifteenth held step launches the hornet by itself and the later release adds nothing.
TEST_P(PowerControl, ATapUnderFifteenStepsThrowsAChestnutAHoldIntoTheFifteenthReleasesTheHornet) {
    const PowerCase& c = GetParam();
    PlayerController& player = armedPlayer(c.upgrades);
    ASSERT_TRUE(player.canPlayerShoot);
    player.powerButtonDown();
    steps(c.held);
    // The pause's reset must act like a release: a chestnut for a hold of 14, nothing more once
    // the hornet has gone.
    if (c.reset)
        player.ResetButtonsStates();
    else
        player.powerButtonUp();
    // One step after letting go, so that a late or second shot would be counted and the icon has
    // had time to follow the state.
    steps(1);
    EXPECT_EQ(alive<Chestnut>(), c.chestnuts);
    EXPECT_EQ(alive<Rocket>(), c.hornets);
    EXPECT_EQ(played("chestnutThrow"), c.chestnuts);
    EXPECT_EQ(played("rocketLaunch"), c.hornets);
    EXPECT_EQ(player.canPlayerShoot, !c.coolDownStarted);
    // The icon is at 0.5 during the cool-down and at 0.9 when ready.
    EXPECT_FLOAT_EQ(iconAlpha(), c.coolDownStarted ? 0.5f : 0.9f);
}

// 14 and 15 sit on either side of the limit. The last two cases own one weapon and use the other's
// gesture: a tap with only the hornet, and a hold of 30, well past 15, with only the chestnut.
INSTANTIATE_TEST_SUITE_P(
    TapOrHold, PowerControl,
    ::testing::Values(PowerCase{"ReleasedOn14Throws", {8, 9}, 14, false, 1, 0, true},
                      PowerCase{"TapOfOneStep", {8, 9}, 1, false, 1, 0, true},
                      PowerCase{"HeldInto15LaunchesAndTheReleaseAddsNothing", {8, 9}, 15, false, 0, 1, true},
                      PowerCase{"PauseResetOn14Throws", {8, 9}, 14, true, 1, 0, true},
                      PowerCase{"PauseResetAfterTheHornetAddsNothing", {8, 9}, 15, true, 0, 1, true},
                      PowerCase{"TapWithOnlyTheHornetDoesNothing", {9}, 3, false, 0, 0, false},
                      PowerCase{"HoldWithOnlyTheChestnutDoesNothing", {8}, 30, false, 0, 0, false}),
    [](const ::testing::TestParamInfo<PowerCase>& param) { return std::string(param.param.name); });

// Shows that the launch comes from the step count and not from the release: the control is still
// down when the hornet appears.
TEST_F(Weapons, TheHornetLaunchesOnTheFifteenthHeldStepWhileStillHeld) {
    PlayerController& player = armedPlayer({8, 9});
    player.powerButtonDown();
    steps(14);
    EXPECT_EQ(alive<Rocket>(), 0);
    steps(1);
    EXPECT_EQ(alive<Rocket>(), 1);
    EXPECT_TRUE(player.power);
}

struct LockCase {
    const char* name;
    bool hornetFirst;
};

class SharedLock : public Weapons, public ::testing::WithParamInterface<LockCase> {};

// Fires one weapon, measures the lock in steps while pressing the control again and again, and
// then checks that the other weapon fires.
TEST_P(SharedLock, EitherShotLocksBothWeaponsForTheCoolDownWithTheButtonDimmed) {
    PlayerController& player = armedPlayer({8, 9});
    // Pressed and released with no step between, so the hold length is 0 and a chestnut is due.
    auto tap = [&] {
        player.powerButtonDown();
        player.powerButtonUp();
    };
    auto hold = [&] {
        player.powerButtonDown();
        steps(15);
        player.powerButtonUp();
    };
    int lockedSteps = 0;
    if (GetParam().hornetFirst) {
        hold();
        // The hornet leaves during the fifteenth step, which already belongs to the lock, so 249
        // more make 250. A chestnut leaves on release, between steps, and needs the full 250
        // afterwards.
        lockedSteps = 1;  // the launch's own step counted down once already
    } else {
        tap();
    }
    // Exactly one shot is out, so the lock measured below belongs to it.
    ASSERT_EQ(alive<Chestnut>() + alive<Rocket>(), 1);
    recorded().clearPlays();
    // The other weapon, tried throughout the lock: nothing fires.
    while (!player.canPlayerShoot && lockedSteps < 2 * SHOOTING_READY_TIME) {
        EXPECT_FLOAT_EQ(iconAlpha(), 0.5f);
        if (GetParam().hornetFirst)
            tap();
        else
            player.powerButtonDown();
        steps(1);
        if (!GetParam().hornetFirst) player.powerButtonUp();
        ++lockedSteps;
    }
    EXPECT_EQ(lockedSteps, SHOOTING_READY_TIME);
    EXPECT_EQ(played("chestnutThrow") + played("rocketLaunch"), 0);
    EXPECT_FLOAT_EQ(iconAlpha(), 0.9f);
    if (GetParam().hornetFirst)
        tap();
    else
        hold();
    // The plays were cleared after the first shot, so this 1 is the second weapon's.
    EXPECT_EQ(played("chestnutThrow") + played("rocketLaunch"), 1) << "ready again";
}

INSTANTIATE_TEST_SUITE_P(Order, SharedLock,
                         ::testing::Values(LockCase{"ChestnutThenHornet", false}, LockCase{"HornetThenChestnut", true}),
                         [](const ::testing::TestParamInfo<LockCase>& param) { return std::string(param.param.name); });

// Keeping the control down must neither launch again during the lock nor need a new press after
// it.
TEST_F(Weapons, AHornetHeldOnStaysAloneAndDimmedForTheWholeCoolDown) {
    PlayerController& player = armedPlayer({9});
    player.powerButtonDown();
    steps(15);
    recorded().clearPlays();
    // The launch's own step is the first of the lock.
    for (int i = 2; i < SHOOTING_READY_TIME; ++i) {
        steps(1);
        ASSERT_FLOAT_EQ(iconAlpha(), 0.5f) << "step " << i;
    }
    steps(1);
    EXPECT_FLOAT_EQ(iconAlpha(), 0.9f);
    EXPECT_EQ(played("rocketLaunch"), 0);
    // The ready step itself launches nothing; the next hornet goes one step later.
    steps(1);
    EXPECT_EQ(played("rocketLaunch"), 1) << "still held once ready: the next one goes";
}

// ---- the chestnut ----

TEST_F(Weapons, AThrownChestnutGoesForwardAndUpFromTheFacingSideAndLivesTwoHundredAndOneSteps) {
    PlayerController& player = armedPlayer({8});
    // A quick tap to the left turns the player without a step, so it has not moved when its
    // position is read below.
    player.leftButtonDown();
    player.leftButtonUp();
    const float x = player.gameObject().position().x;
    player.powerButtonDown();
    player.powerButtonUp();
    // Looked up before any step has run: the throw happens inside the release.
    Chestnut* nut = first<Chestnut>();
    ASSERT_NE(nut, nullptr);
    // 0.15 to the left of the player, on the side it is facing.
    EXPECT_NEAR(nut->gameObject().position().x, x - 0.15f, 1e-3f);
    steps(1);
    const Vec2 v = bodyOf(nut->gameObject()).velocity();
    EXPECT_LT(v.x, 0.0f);
    EXPECT_GT(v.y, 0.0f);
    // Keep it from the floor and walls so only its life ends it.
    bodyOf(nut->gameObject()).setGravityScale(0.0f);
    bodyOf(nut->gameObject()).setVelocity({0.0f, 0.0f});
    // With the step above this makes 200, and the nut is still there; the step after it is the
    // 201st and ends it.
    steps(199);
    EXPECT_EQ(alive<Chestnut>(), 1);
    steps(1);
    EXPECT_EQ(alive<Chestnut>(), 0);
}

// One thing a chestnut can touch and what follows from it.
struct NutCase {
    const char* name;
    const char* target;  // "enemyBalloon", "playerBalloon", "water", "groundHigh", "groundLow"
    // The change expected in the money and, equally, in the level score.
    int money;
    // Whether the contact ends the nut; in the other cases it flies on.
    bool nutGone;
    int hitSounds;
    int burstSounds;
};

class ChestnutHit : public Weapons, public ::testing::WithParamInterface<NutCase> {};

// Spawns a chestnut by hand and reports a contact with the chosen target, so the result does not
// depend on aim or on the physics.
TEST_P(ChestnutHit, WhatTheChestnutDoesToWhatItHits) {
    const NutCase& c = GetParam();
    // Upgrade 4 is owned too, which gives the player a second balloon: losing the left one leaves
    // one.
    PlayerController& player = armedPlayer({4, 8});
    EnemyController& enemy = spawnEnemy("EnemyNormal", {1.5f, FLOOR_TOP + 0.12f, 0.0f});
    steps(12);
    // Twelve steps have passed, and the sounds of spawning are dropped before the contact.
    recorded().clearPlays();
    const std::string target = c.target;
    // The depth is judged by the nut's own height. The rock lies at -3 in both ground cases, and
    // just the nut moves, from 0.5 to -2.1.
    const float nutHeight = target == "groundLow" ? -2.1f : 0.5f;
    GameObject& nutObject = spawn("Chestnut", {0.0f, nutHeight, 0.0f});
    // Without gravity the nut keeps the height that decides the ground cases.
    bodyOf(nutObject).setGravityScale(0.0f);
    // The reference becomes empty when the object is destroyed, so it can be asked later whether
    // the nut is gone. The plain pointer below must not be used in that case.
    const ObjectRef nutRef = nutObject.handle();
    auto* nut = nutObject.getComponent<Chestnut>();
    // Nobody threw this nut, so the test hands it the controller and the money text it needs to
    // pay out.
    nut->SetGameController(level->handle());
    nut->SetCollectedMoney(player.collectedMoney);
    GameObject* other = nullptr;
    if (target == "enemyBalloon") other = enemy.balloon.get();
    if (target == "playerBalloon") other = player.balloonLeft.get();
    if (target == "water") other = &addBlock("Water", Tag::WaterLine, "WaterSurface", {0.0f, -3.0f}, {1.0f, 0.2f});
    // Finding the word at position 0 is a prefix test, so it covers both the high and the low
    // case.
    if (target.rfind("ground", 0) == 0) other = &addBlock("Rock", Tag::Ground, "Ground", {0.0f, -3.0f}, {1.0f, 0.2f});
    ASSERT_NE(other, nullptr);
    const int moneyBefore = GameStatus::getMoneyAmount();
    nut->onContactBegin(touching(*other));
    steps(1);
    EXPECT_EQ(GameStatus::getMoneyAmount() - moneyBefore, c.money);
    EXPECT_EQ(GameStatus::getLevelScore(), c.money);
    // A text appears just for a paying hit; the other targets must leave none.
    EXPECT_EQ(moneyTexts("+$" + std::to_string(Value::EnemyBalloon)), c.money > 0 ? 1 : 0);
    EXPECT_EQ(!nutRef, c.nutGone);
    EXPECT_EQ(played("chestnutHit"), c.hitSounds);
    EXPECT_EQ(played("ballonExplosion"), c.burstSounds);
    if (target == "enemyBalloon") {
        EXPECT_FALSE(enemy.balloon->activeInTree()) << "hidden, not destroyed";
    }
    if (target == "playerBalloon") {
        EXPECT_EQ(player.balloonCount(), 1);
    }
    if (target == "water") {
        EXPECT_TRUE(nut->hitTheWater);
    }
}

// Own balloon and enemy balloon both burst with a sound, but only the enemy's pays. Below the
// depth the nut ends silently.
INSTANTIATE_TEST_SUITE_P(Targets, ChestnutHit,
                         ::testing::Values(NutCase{"EnemyBalloonPopsAndPaysFifty", "enemyBalloon", Value::EnemyBalloon,
                                                   false, 0, 1},
                                           NutCase{"OwnBalloonIsLost", "playerBalloon", 0, false, 0, 1},
                                           NutCase{"WaterMarksItAndSounds", "water", 0, false, 1, 0},
                                           NutCase{"GroundAboveTheDepthSounds", "groundHigh", 0, false, 1, 0},
                                           NutCase{"AnythingBelowTheDepthEndsIt", "groundLow", 0, true, 0, 0}),
                         [](const ::testing::TestParamInfo<NutCase>& param) { return std::string(param.param.name); });

TEST_F(Weapons, AChestnutInTheWaterSlowsByATenthEachStep) {
    armedPlayer({8});
    GameObject& nutObject = spawn("Chestnut", {0.0f, 0.5f, 0.0f});
    Body& body = bodyOf(nutObject);
    body.setGravityScale(0.0f);
    body.setLinearDamping(0.0f);
    // Set directly instead of through a contact, so no water is needed in the arena.
    nutObject.getComponent<Chestnut>()->hitTheWater = true;
    body.setVelocity({1.0f, 0.0f});
    steps(1);
    const float once = body.velocity().x;
    steps(1);
    EXPECT_NEAR(body.velocity().x, once * 0.9f, 1e-4f);
    EXPECT_NEAR(once, 0.9f, 1e-3f);
}

// A real throw: the nut starts 0.15 ahead of the player at -2.0, about half a unit from the enemy
// at -1.35.
TEST_F(Weapons, AChestnutThrownIntoAnEnemyBalloonPopsItOnce) {
    PlayerController& player = armedPlayer({8});
    EnemyController& enemy = spawnEnemy("EnemyNormal", {-1.35f, FLOOR_TOP + 0.12f, 0.0f});
    // Set far beyond the length of the test, so the calm time does not run out during it.
    enemy.calmTime = 100000;
    steps(2);
    player.powerButtonDown();
    player.powerButtonUp();
    for (int i = 0; i < 60 && enemy.balloon->activeInTree(); ++i) steps(1);
    // More steps after the pop give a second contact the chance to pay again, which the exact
    // amount below would show.
    steps(5);
    EXPECT_FALSE(enemy.balloon->activeInTree());
    EXPECT_EQ(GameStatus::getMoneyAmount(), Value::EnemyBalloon);
}

// ---- the hornet ----

struct HornetCase {
    const char* name;
    const char* enemy;
    const char* struck;  // "figure" or "balloon"
    int money;
    bool enemyGone;
};

class HornetStrike : public Weapons, public ::testing::WithParamInterface<HornetCase> {};

// Reports contacts with both parts of the enemy in one step and expects pay for the first alone.
TEST_P(HornetStrike, TheHornetPaysOnceForWhatItStrikesAndIsGone) {
    const HornetCase& c = GetParam();
    armedPlayer({9});
    EnemyController& enemy = spawnEnemy(c.enemy, {1.5f, FLOOR_TOP + 0.12f, 0.0f});
    GameObject& hornetObject = spawn("Rocket", {0.0f, 0.5f, 0.0f});
    auto* hornet = hornetObject.getComponent<Rocket>();
    // The hornet was spawned and not launched, so it is given here what it needs to pay and to
    // show a burst.
    hornet->SetGameController(level->handle());
    hornet->SetCollectedMoney(TemplateRef{"CollectedMoney", engine->findTemplate("CollectedMoney")});
    hornet->SetBalloonExplosion(TemplateRef{"BalloonBurst", engine->findTemplate("BalloonBurst")});
    steps(12);
    recorded().clearPlays();
    // Both parts are fetched before the first contact, which may mark the enemy as destroyed.
    GameObject* figure = enemy.enemy.get();
    GameObject* balloon = enemy.balloon.get();
    const bool onFigure = std::string(c.struck) == "figure";
    hornet->onContactBegin(touching(onFigure ? *figure : *balloon));
    // The other part in the same step pays nothing more.
    hornet->onContactBegin(touching(onFigure ? *balloon : *figure));
    steps(1);
    EXPECT_EQ(GameStatus::getMoneyAmount(), c.money);
    EXPECT_EQ(GameStatus::getLevelScore(), c.money);
    EXPECT_EQ(moneyTexts("+$" + std::to_string(c.money)), 1);
    EXPECT_EQ(alive<Rocket>(), 0);
    // With the balloon struck first the enemy survives, although its figure is touched in the same
    // step.
    EXPECT_EQ(alive<EnemyController>() == 0, c.enemyGone);
    EXPECT_EQ(played("rocketExplosion"), c.enemyGone ? 1 : 0);
    EXPECT_EQ(played("ballonExplosion"), c.enemyGone ? 1 : 2) << "a balloon strike bursts it twice over";
}

// The pay follows the type of enemy when the figure is struck, and is the plain balloon value when
// the balloon is.
INSTANTIATE_TEST_SUITE_P(
    Strikes, HornetStrike,
    ::testing::Values(HornetCase{"NormalEnemyWithItsBalloon", "EnemyNormal", "figure", Value::EnemyEasy, true},
                      HornetCase{"HardEnemyWithItsBalloons", "EnemyHard", "figure", Value::EnemyHard, true},
                      HornetCase{"EnemyBalloonAlone", "EnemyMedium", "balloon", Value::EnemyBalloon, false}),
    [](const ::testing::TestParamInfo<HornetCase>& param) { return std::string(param.param.name); });

// Contacts with the player's own figure and balloon must be ignored, so the hornet can leave from
// beside them. A wall still ends it.
TEST_F(Weapons, TheHornetFliesThroughThePlayerAndStopsAtAWall) {
    PlayerController& player = armedPlayer({4, 9});
    GameObject& hornetObject = spawn("Rocket", {0.0f, 0.5f, 0.0f});
    auto* hornet = hornetObject.getComponent<Rocket>();
    steps(12);
    recorded().clearPlays();
    hornet->onContactBegin(touching(player.gameObject()));
    hornet->onContactBegin(touching(*player.balloonLeft.get()));
    steps(1);
    EXPECT_EQ(alive<Rocket>(), 1);
    hornet->onContactBegin(touching(*engine->findObject("WallRight")));
    steps(1);
    EXPECT_EQ(alive<Rocket>(), 0);
    // Exactly one hit sound since the plays were cleared, so the two contacts with the player made
    // none.
    EXPECT_EQ(played("rocketHit"), 1);
}

// Launches for real at two enemies in a row, the nearer at -0.6 and the farther at 0.4, and lets
// the physics decide the hit.
TEST_F(Weapons, TheHornetFliesStraightAheadWobblingAndEliminatesOnlyTheFirstEnemyItMeets) {
    PlayerController& player = armedPlayer({9});
    EnemyController& nearer = spawnEnemy("EnemyMedium", {-0.6f, FLOOR_TOP + 0.12f, 0.0f});
    EnemyController& farther = spawnEnemy("EnemyNormal", {0.4f, FLOOR_TOP + 0.12f, 0.0f});
    nearer.calmTime = farther.calmTime = 100000;
    // Handles are kept because the nearer enemy is destroyed during the flight and its plain
    // reference cannot be used after that.
    const ObjectRef nearerRef = nearer.gameObject().handle();
    const ObjectRef fartherRef = farther.gameObject().handle();
    steps(2);
    player.powerButtonDown();
    steps(15);
    player.powerButtonUp();
    Rocket* hornet = first<Rocket>();
    ASSERT_NE(hornet, nullptr);
    const float startY = hornet->gameObject().position().y;
    steps(4);
    // Four steps lower it by 0.04, about 0.01 a step.
    EXPECT_NEAR(hornet->gameObject().position().y, startY - 0.04f, 0.01f) << "four steps down first";
    // Ends as soon as the hornet is gone, or after 200 steps if it hits nothing.
    for (int i = 0; i < 200 && alive<Rocket>() > 0; ++i) steps(1);
    steps(2);
    EXPECT_EQ(alive<Rocket>(), 0);
    EXPECT_FALSE(nearerRef);
    EXPECT_TRUE(fartherRef);
    EXPECT_EQ(GameStatus::getMoneyAmount(), Value::EnemyMedium);
}

// ---- in the level ----

struct ButtonCase {
    const char* name;
    std::vector<int> upgrades;
    bool shown;
};

class PowerButtonShown : public HudFixture, public ::testing::WithParamInterface<ButtonCase> {};

// Checks the real button in Level_1 along with the summary, so that the two tell the same story
// about being shown and ready.
TEST_P(PowerButtonShown, ThePowerButtonIsHiddenWithoutEitherWeaponAndStartsDimmed) {
    const ButtonCase& c = GetParam();
    open("Level_1");
    withoutTipsOrLesson();
    // All upgrades are cleared first, so that the case's own list is the complete set.
    for (int i = 0; i < Globals::numberOfUpgrades; ++i) GameStatus::setUnlockedUpgrade(i, false);
    for (int upgrade : c.upgrades) GameStatus::setUnlockedUpgrade(upgrade, true);
    frames(2);
    EXPECT_EQ(shown(hud().buttonPower), c.shown);
    nlohmann::json summary;
    addGameplaySummary(engine(), summary);
    EXPECT_EQ(summary["powerButton"]["shown"], c.shown);
    EXPECT_EQ(summary["powerButton"]["ready"], false) << "the first shot waits for the cool-down";
    // The icon and the end of the cool-down matter just for a visible button.
    if (!c.shown) return;
    const auto* icon = hud().buttonPower->child(0)->getComponent<UIImage>();
    EXPECT_FLOAT_EQ(icon->color.a, 0.5f);
    // A frame for each step of the cool-down, after which the icon is bright and the summary
    // reports ready.
    frames(SHOOTING_READY_TIME);
    EXPECT_FLOAT_EQ(icon->color.a, 0.9f);
    addGameplaySummary(engine(), summary);
    EXPECT_EQ(summary["powerButton"]["ready"], true);
}

// The last case owns several upgrades but neither 8 nor 9, so owning something else must not bring
// up the button.
INSTANTIATE_TEST_SUITE_P(Upgrades, PowerButtonShown,
                         ::testing::Values(ButtonCase{"Neither", {}, false}, ButtonCase{"ChestnutOnly", {8}, true},
                                           ButtonCase{"HornetOnly", {9}, true}, ButtonCase{"Both", {8, 9}, true},
                                           ButtonCase{"OtherUpgradesOnly", {0, 2, 4, 7}, false}),
                         [](const ::testing::TestParamInfo<ButtonCase>& param) {
                             return std::string(param.param.name);
                         });

// Whether upgrade 8 is already in the store when the lab opens.
struct LabCase {
    const char* name;
    bool chestnutBought;
};

class WeaponsLab : public HudFixture, public ::testing::WithParamInterface<LabCase> {
protected:
    // Writes the save before the test opens a scene, so the game finds the purchase when it loads.
    // Without a purchase no store is prepared.
    void SetUp() override {
        HudFixture::SetUp();
        if (!GetParam().chestnutBought) return;
        std::filesystem::create_directories(data);
        KeyValueStore saved(data / "save.db");
        saved.setInt(GameSaveController::moneyAmountKey, 0);
        saved.setInt("unlockedUpgrades8", 1);
        // Written out here; the store object itself closes at the end of SetUp(), before the game
        // opens the same path.
        saved.flush();
    }
};

// Runs with and without a real purchase, because the lab must neither store what it lends nor take
// away what the player had bought.
TEST_P(WeaponsLab, TheLabLendsBothWeaponsForItsOwnRunAndNoSaveStoresThem) {
    const bool bought = GetParam().chestnutBought;
    open("Lab_Weapons");
    frames(1);
    EXPECT_TRUE(player().shootingUnlocked);
    EXPECT_TRUE(player().rocketUnlocked);
    EXPECT_TRUE(shown(hud().buttonPower));
    // Leaves the lab by its normal way out to the level select, and the store is read after that.
    hud().GoToNextLevel();
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "SelectLevel");
    const auto disk = onDisk();
    EXPECT_EQ(disk->getInt("unlockedUpgrades8"), bought ? 1 : 0);
    EXPECT_EQ(disk->getInt("unlockedUpgrades9"), 0);
    // The upgrades in memory must match the store as well: 8 as it was before, 9 not owned.
    EXPECT_EQ(GameStatus::getUnlockedUpgrade(8), bought) << "given back with the scene";
    EXPECT_FALSE(GameStatus::getUnlockedUpgrade(9));
}

INSTANTIATE_TEST_SUITE_P(Store, WeaponsLab,
                         ::testing::Values(LabCase{"NothingBought", false}, LabCase{"ChestnutBought", true}),
                         [](const ::testing::TestParamInfo<LabCase>& param) { return std::string(param.param.name); });

struct ThrowCase {
    const char* name;
    bool spaceKey;
};

// Runs the same throw from the HUD button and from the space key.
class ThrowInTheLab : public HudFixture, public ::testing::WithParamInterface<ThrowCase> {};

// No upgrades are set, since the lab lends the weapons. The throw must work from the input through
// to the pay.
TEST_P(ThrowInTheLab, AChestnutThrownAtTheTargetPopsItsBalloon) {
    open("Lab_Weapons");
    // The lock from the scene's start has to run out first; the 10 spare frames allow for the
    // start itself.
    ASSERT_GT(framesUntil([&] { return player().canPlayerShoot; }, SHOOTING_READY_TIME + 10), 0);
    auto* target = engine().findObject("Target")->getComponent<EnemyController>();
    ASSERT_TRUE(target->balloon->activeInTree());
    auto* button = hud().buttonPower->getComponent<UIButton>();
    if (GetParam().spaceKey)
        engine().input().keyDown(Key::Space);
    else
        button->firePress();
    // Held for two frames, far short of the fifteen steps that would launch the hornet.
    frames(2);
    if (GetParam().spaceKey)
        engine().input().keyUp(Key::Space);
    else
        button->fireRelease();
    // One frame after the release the nut is still in the air, so the summary counts one
    // projectile and reports the button as not ready.
    frames(1);
    nlohmann::json summary;
    addGameplaySummary(engine(), summary);
    EXPECT_EQ(summary["projectiles"], 1);
    EXPECT_EQ(summary["powerButton"]["ready"], false);
    // The balloon has to be hidden within 60 frames, by a real hit and not by a contact the test
    // reports.
    EXPECT_GT(framesUntil([&] { return !target->balloon->activeInTree(); }, 60), 0);
    EXPECT_EQ(GameStatus::getMoneyAmount(), Value::EnemyBalloon);
    EXPECT_EQ(GameStatus::getLevelScore(), Value::EnemyBalloon);
}

INSTANTIATE_TEST_SUITE_P(Controls, ThrowInTheLab,
                         ::testing::Values(ThrowCase{"HudButton", false}, ThrowCase{"SpaceKey", true}),
                         [](const ::testing::TestParamInfo<ThrowCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace zeplara
