/*
 * Checks crates, the lift that makes them, bubbles and their generators, and still or rising
 * water. Threshold tests hand a made-up contact with a chosen relative velocity straight to a
 * handler and then run a step, which gives exact speeds; the others let the world move by itself
 * and count steps. Results are read from GameStatus, the recorded plays and the live objects,
 * through handles wherever an object may have been freed. The lab tests at the end run whole
 * scenes and read their results from a summary.
 */
#include <cmath>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GameplayFixture.h"
#include "HudFixture.h"
#include "app/GameRun.h"
#include "characters/CollectedMoneyController.h"
#include "objects/BubbleController.h"
#include "objects/BubbleGenerator.h"
#include "objects/CrateController.h"
#include "objects/CrateGenerator.h"
#include "objects/WaterLiineController.h"
#include "platform/core/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/WorldText.h"
#include "state/UpgradeIndex.h"

namespace zeplara {
namespace {

using testing::GameplayFixture;

// Base for the tests in the small world. It names the clips so that plays can be counted by name,
// and hangs placed objects under a holder through which they sound.
class CratesAndWater : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        auto& list = *sounds->getComponent<SoundsList>();
        list.hitGround.name = "hitGround";
        list.hitGroundAndDestroy.name = "hitGroundAndDestroy";
        list.bubblePicking.name = "bubblePicking";
        holder = &addSoundingHolder();
    }

    using GameplayFixture::place;
    // The using declaration above is needed: declaring this shorter place would otherwise hide the
    // fixture's version with a parent, which it calls.
    GameObject& place(const std::string& templateName, Vec3 at) { return place(templateName, at, *holder); }
    // A crate floating still where it is put, so only what the test does moves it.
    CrateController& floatingCrate(Vec3 at) {
        GameObject& crate = place("Crate", at);
        // With gravity on, the crate would pick up speed of its own, and the checks on its
        // velocity would no longer show the blast alone.
        bodyOf(crate).setGravityScale(0.0f);
        return *crate.getComponent<CrateController>();
    }
    int live(const std::string& name) const {
        int count = 0;
        for (GameObject* object : engine->allObjects()) {
            // Searches every object and not just the roots, since crates and bubbles here have
            // parents. Templates are skipped because they can bear the same name as the objects
            // made from them.
            count += object->name() == name && !object->destroyed() && !object->isTemplate() ? 1 : 0;
        }
        return count;
    }
    std::vector<std::string> moneyTexts() const {
        std::vector<std::string> texts;
        for (GameObject* root : engine->roots()) {
            if (root->destroyed() || !root->getComponent<CollectedMoneyController>()) continue;
            texts.push_back(root->getComponent<WorldText>()->text);
        }
        return texts;
    }
    // Destroyed objects are freed at the end of their step: ask through a handle.
    static bool gone(const ObjectRef& object) { return !object || object->destroyed(); }
    static Collider* surfaceOf(GameObject& water) {
        // The water's collider sits on its child named Surface. The result is null when the water
        // has no such child.
        GameObject* surface = water.find("Surface");
        return surface ? surface->getComponent<Collider>() : nullptr;
    }

    GameObject* holder = nullptr;
};

// What a crate does to what it meets, at relative speeds just either side of each threshold.
struct CrateHit {
    const char* target;
    float speed;
    bool hits;
};

class CrateSpeeds : public CratesAndWater, public ::testing::WithParamInterface<CrateHit> {};

// Calls the contact handler directly, so the speed is exactly the one in the table. Each branch
// checks both sides: that the hit has its effect above the limit, and that nothing is lost, paid
// or broken at the limit itself.
TEST_P(CrateSpeeds, BurstBalloonsEliminateEnemiesAndBreakOnlyAboveTheirSpeeds) {
    const CrateHit hit = GetParam();
    const std::string target = hit.target;
    CrateController& crate = floatingCrate({0.0f, 1.0f, 0.0f});
    const ObjectRef box = crate.gameObject().handle();
    const Vec2 away{1.0f, 0.0f};

    if (target == "PlayerBalloon" || target == "Balloon") {
        GameObject* balloon = nullptr;
        if (target == "PlayerBalloon") {
            // The player is made well away from the crate and only its balloon is moved over, so
            // the figure itself does not touch the crate.
            PlayerController& player = spawnPlayer({-1.5f, FLOOR_TOP + 0.12f, 0.0f});
            balloon = player.balloonLeft.get();
        } else {
            balloon = &spawn("Balloon", {-1.5f, 1.0f, 0.0f});
        }
        ASSERT_NE(balloon, nullptr);
        const ObjectRef burst = balloon->handle();
        // The balloon sits to the left: a burst pushes the crate to the right.
        balloon->setPosition({-0.3f, 1.0f, 0.0f});
        crate.onContactBegin(touching(*balloon, away * hit.speed));
        steps(1);
        EXPECT_EQ(gone(burst), hit.hits) << target << " at " << hit.speed;
        EXPECT_EQ(played("ballonExplosion"), hit.hits ? 1 : 0);
        ASSERT_FALSE(gone(box));
        // The crate floats at rest, so a speed to the right can only come from the blast of the
        // balloon on its left.
        EXPECT_EQ(bodyOf(*box).velocity().x > 1.0f, hit.hits) << "the crate is blown away from the balloon";
    } else if (target == "Enemy" || target == "EnemyBalloon") {
        EnemyController& enemy = spawnEnemy("EnemyNormal", {1.5f, FLOOR_TOP + 0.12f, 0.0f});
        GameObject& part = target == "Enemy" ? *enemy.enemy.get() : *enemy.balloon.get();
        steps(1);
        crate.onContactBegin(touching(part, away * hit.speed));
        steps(1);
        EXPECT_EQ(live("EnemyNormal"), hit.hits ? 0 : 1) << target << " at " << hit.speed;
        // An enemy struck by a crate pays double, whether its figure or its balloon was hit.
        EXPECT_EQ(GameStatus::getMoneyAmount(), hit.hits ? 2 * Value::EnemyEasy : 0);
    } else if (target == "Chestnut") {
        // At 9 the chestnut is far above both limits, and still nothing breaks, bursts or sounds:
        // what the crate meets counts as well as the speed.
        GameObject& nut = toucher(Tag::Chestnut, "Projectile", {2.0f, 1.0f, 0.0f});
        crate.onContactBegin(touching(nut, away * hit.speed));
        steps(1);
        EXPECT_FALSE(gone(box));
        EXPECT_EQ(played("hitGround") + played("hitGroundAndDestroy") + played("ballonExplosion"), 0);
    } else {
        GameObject* floor = engine->findObject("Floor");
        ASSERT_NE(floor, nullptr);
        // Ground has the higher limit of 4. Exactly one of the two ground sounds plays: the
        // breaking one when the crate is destroyed, the plain one when it survives.
        crate.onContactBegin(touching(*floor, {0.0f, -hit.speed}));
        steps(1);
        EXPECT_EQ(live("Crate"), hit.hits ? 0 : 1) << "ground at " << hit.speed;
        EXPECT_EQ(played("hitGroundAndDestroy"), hit.hits ? 1 : 0);
        EXPECT_EQ(played("hitGround"), hit.hits ? 0 : 1);
        EXPECT_EQ(live("CrateBreak"), hit.hits ? 1 : 0);
    }
}

// The limits are exclusive: 2.0 and 4.0 do nothing, 2.01 and 4.01 hit. The names stay unique
// because a target has at most one row on each side of its limit.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, CrateSpeeds,
    ::testing::Values(CrateHit{"PlayerBalloon", 2.0f, false}, CrateHit{"PlayerBalloon", 2.01f, true},
                      CrateHit{"Balloon", 2.0f, false}, CrateHit{"Balloon", 2.01f, true},
                      CrateHit{"Enemy", 2.0f, false}, CrateHit{"Enemy", 2.01f, true},
                      CrateHit{"EnemyBalloon", 2.0f, false}, CrateHit{"EnemyBalloon", 2.01f, true},
                      CrateHit{"Ground", 4.0f, false}, CrateHit{"Ground", 4.01f, true},
                      CrateHit{"Chestnut", 9.0f, false}),
    [](const ::testing::TestParamInfo<CrateHit>& param) {
        return std::string(param.param.target) + (param.param.hits ? "Above" : "AtOrBelow");
    });

TEST_F(CratesAndWater, ADroppedCrateBurstsThePlayersBalloonAndIsBlownAwayStronglyUnlessToldToPushLess) {
    // Plays the same burst twice, first with the strong push and then with the lowered one, with a
    // new crate and player each time.
    for (const bool lower : {false, true}) {
        CrateController& crate = floatingCrate({0.0f, 1.0f, 0.0f});
        crate.lowerExplosion = lower;
        PlayerController& player = spawnPlayer({-2.0f, FLOOR_TOP + 0.12f, 0.0f});
        GameObject& balloon = *player.balloonRight.get();
        balloon.setPosition({-0.3f, 1.0f, 0.0f});
        crate.onContactBegin(touching(balloon, {0.0f, -3.0f}));
        steps(1);
        EXPECT_TRUE(gone(player.balloonRight));
        // 7000 against the explosion force of 300, both falling off over the radius of 10.
        const float expected = (lower ? 300.0f : 7000.0f) * (1.0f - 0.3f / 10.0f) / 1.2f * Time::STEP_SECONDS;
        EXPECT_NEAR(bodyOf(crate.gameObject()).velocity().x, expected, expected * 0.15f) << "lowerExplosion " << lower;
        // Both are removed before the next round, which puts a new crate and a new player in the
        // same places.
        engine->destroy(crate.gameObject());
        engine->destroy(player.gameObject());
        steps(1);
    }
}

struct CrateTarget {
    const char* templateName;
    int doubled;
};

class CrateOnEnemies : public CratesAndWater, public ::testing::WithParamInterface<CrateTarget> {};

// Both contacts arrive before any step is run, so the enemy is hit a second time while it is
// already being eliminated. One payment, one text and one burst sound must come of it.
TEST_P(CrateOnEnemies, ACrateEliminatesTheWholeEnemyWithItsBalloonsForTwiceItsValueOnce) {
    const CrateTarget kind = GetParam();
    EnemyController& enemy = spawnEnemy(kind.templateName, {1.0f, FLOOR_TOP + 0.12f, 0.0f});
    CrateController& crate = floatingCrate({0.0f, 1.0f, 0.0f});
    steps(1);
    ASSERT_FALSE(enemy.AreAllBallonsDestroyed());
    // Its balloon and its figure in the same step's events: one elimination.
    crate.onContactBegin(touching(*enemy.balloon.get(), {0.0f, -3.0f}));
    crate.onContactBegin(touching(*enemy.enemy.get(), {0.0f, -3.0f}));
    steps(1);
    EXPECT_EQ(live(kind.templateName), 0);
    EXPECT_EQ(GameStatus::getMoneyAmount(), kind.doubled);
    EXPECT_EQ(GameStatus::getLevelScore(), kind.doubled);
    EXPECT_EQ(moneyTexts(), std::vector<std::string>{"+$" + std::to_string(kind.doubled)});
    EXPECT_EQ(played("ballonExplosion"), 1);
}

// The amounts are already doubled: 200, 600 and 1000 stand for single values of 100, 300 and 500.
INSTANTIATE_TEST_SUITE_P(Kinds, CrateOnEnemies,
                         ::testing::Values(CrateTarget{"EnemyNormal", 200}, CrateTarget{"EnemyMedium", 600},
                                           CrateTarget{"EnemyHard", 1000}),
                         [](const ::testing::TestParamInfo<CrateTarget>& param) { return param.param.templateName; });

TEST_F(CratesAndWater, AFastCratePassingThroughAnEnemyEliminatesItButASlowOneDoesNot) {
    struct Pass {
        Vec2 velocity;
        bool eliminates;
    };
    for (const Pass pass : {Pass{{3.0f, 0.0f}, false}, Pass{{0.0f, -3.0f}, false}, Pass{{3.1f, 0.0f}, true},
                            Pass{{0.0f, -3.1f}, true}}) {
        EnemyController& enemy = spawnEnemy("EnemyNormal", {1.0f, FLOOR_TOP + 0.12f, 0.0f});
        CrateController& crate = floatingCrate({-1.0f, 1.0f, 0.0f});
        steps(1);
        // The contact below carries no relative velocity, so the crate's own velocity has to
        // decide and must be set first. Sideways or downwards, 3.0 is too slow and 3.1 is enough.
        bodyOf(crate.gameObject()).setVelocity(pass.velocity);
        crate.onTriggerEnter(touching(*enemy.enemy.get(), {}));
        steps(1);
        EXPECT_EQ(live("EnemyNormal"), pass.eliminates ? 0 : 1) << pass.velocity.x << ", " << pass.velocity.y;
        // Only an enemy that survived may be destroyed here. An eliminated one was freed in the
        // step before, and the reference to it is no longer valid.
        if (pass.eliminates == false) engine->destroy(enemy.gameObject());
        engine->destroy(crate.gameObject());
        steps(1);
    }
}

TEST_F(CratesAndWater, ASelfBreakingCrateCountsOnlyItsStepsRightOfTheMiddle) {
    CrateController& right = *place("Crate", {1.0f, FLOOR_TOP + 0.121f, 0.0f}).getComponent<CrateController>();
    CrateController& left = *place("Crate", {-1.0f, FLOOR_TOP + 0.121f, 0.0f}).getComponent<CrateController>();
    right.destroyAfterTime = true;
    left.destroyAfterTime = true;
    // Handles, because the right crate is freed when it breaks and its controller goes with it.
    const ObjectRef rightBox = right.gameObject().handle();
    const ObjectRef leftBox = left.gameObject().handle();
    steps(200);
    EXPECT_FALSE(gone(rightBox));
    steps(1);
    EXPECT_TRUE(gone(rightBox)) << "breaks on its 201st counted step";
    EXPECT_EQ(played("hitGroundAndDestroy"), 1);
    // By the end the left crate has stood for 601 steps, three times the limit, so its steps are
    // not being counted at all.
    steps(400);
    EXPECT_FALSE(gone(leftBox));
}

class GeneratorCap : public CratesAndWater, public ::testing::WithParamInterface<int> {};

// Follows one generator from its first crate to a full count and then through one refill. The
// short delay of 40 keeps the run small.
TEST_P(GeneratorCap, TheGeneratorKeepsAtMostItsCountOfCratesAndRefillsAfterItsDelay) {
    const int cap = GetParam();
    GameObject& made = spawn("CrateGenerator", {0.0f, FLOOR_TOP + 0.3f, 0.0f});
    auto& generator = *made.getComponent<CrateGenerator>();
    generator.cratesCount = cap;
    generator.crateTimeSpawn = 40;
    GameObject& lift = *generator.lift.get();
    // The lift is a live child of the generator too, so one is taken off to get the number of
    // crates.
    const auto crates = [&] { return generator.liveChildren() - 1; };

    // The first one waits for its delay: scheduled in the first step, made 41 steps later.
    steps(41);
    EXPECT_EQ(crates(), 0);
    steps(1);
    EXPECT_EQ(crates(), 1);
    // Put back down and already one rise up in the step that makes the crate.
    EXPECT_NEAR(lift.localPosition().y, -0.1f + 0.0115f, 1e-4f);
    // One rise has already happened, so 19 more make 20: from -0.1 up to 0.13. The five steps
    // after that must not move it any further.
    steps(19);
    EXPECT_NEAR(lift.localPosition().y, -0.1f + 20 * 0.0115f, 1e-4f) << "the lift rises 0.23 in 20 steps";
    steps(5);
    EXPECT_NEAR(lift.localPosition().y, -0.1f + 20 * 0.0115f, 1e-4f);

    // Each crate is carried off the lift once it is up, so the next has room.
    int most = 0;
    int carried = 0;
    // Sixty steps for each crate are enough, since a crate is due about every 41 steps. The
    // highest count seen is kept, so going over the limit for even one step would show.
    for (int i = 0; i < 60 * cap; ++i) {
        steps(1);
        most = std::max(most, crates());
        // Only the finished lift passes this line: after 19 rises it stands at 0.1185, after 20 at
        // 0.13.
        const bool liftUp = lift.localPosition().y > 0.12f;
        for (const auto& child : made.children()) {
            // A crate further than 0.3 from the middle has been carried off already and must not
            // be moved again.
            if (child.get() == &lift || child->destroyed() || !liftUp || std::fabs(child->position().x) > 0.3f) continue;
            // The crates are set down in a row at 0.8, 1.2 and 1.6, clear of the lift and of each
            // other. They stay children of the generator and so still count towards its limit.
            child->setPosition({0.8f + 0.4f * static_cast<float>(carried++), FLOOR_TOP + 0.125f, 0.1f});
            bodyOf(*child).setVelocity({0.0f, 0.0f});
        }
    }
    EXPECT_EQ(most, cap);
    EXPECT_EQ(crates(), cap);

    // One gone: the next comes the delay plus one step later.
    for (const auto& child : made.children()) {
        if (child.get() != &lift && !child->destroyed()) {
            engine->destroy(*child);
            break;
        }
    }
    // This step removes the crate. After 40 more it is still missing, and the next one brings its
    // replacement, 41 steps later with a delay of 40.
    steps(1);
    EXPECT_EQ(crates(), cap - 1);
    steps(40);
    EXPECT_EQ(crates(), cap - 1);
    steps(1);
    EXPECT_EQ(crates(), cap);
}

INSTANTIATE_TEST_SUITE_P(Caps, GeneratorCap, ::testing::Values(1, 2, 3));

TEST_F(CratesAndWater, GeneratedCratesBreakByThemselvesWhenTheGeneratorSaysSo) {
    GameObject& made = spawn("CrateGenerator", {1.0f, FLOOR_TOP + 0.3f, 0.0f});
    auto& generator = *made.getComponent<CrateGenerator>();
    // Set before the first crate is made, because the generator hands the setting on to the crates
    // it makes. The check is on the crate's own flag; the breaking itself is covered by the test
    // of self-breaking crates.
    generator.destroyCrateAfterTime = true;
    steps(32);
    CrateController* crate = made.getComponentInChildren<CrateController>();
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->destroyAfterTime);
}

// Who bursts a bubble, and for how much.
struct BubbleTouch {
    const char* tag;
    const char* layer;
    float y;
    bool bursts;
    bool vanishes;
};

class BubbleTouches : public CratesAndWater, public ::testing::WithParamInterface<BubbleTouch> {};

TEST_P(BubbleTouches, ThePlayerItsBalloonOrACrateBurstItForFiftyPaidAtOnceAndShownAfterTheBurst) {
    const BubbleTouch touch = GetParam();
    const ObjectRef bubble = place("Bubble", {0.5f, touch.y, 0.0f}).handle();
    // Past the quiet first steps of its sound.
    steps(12);
    recorded().clearPlays();
    GameObject& other = toucher(touch.tag, touch.layer, {0.5f, touch.y, 0.0f});
    steps(1);
    ASSERT_EQ(gone(bubble), touch.vanishes);
    // The bubble no longer exists in this case, so the questions below could not be put to it.
    if (touch.vanishes) return;
    EXPECT_EQ(bubble->getComponent<BubbleController>()->isBursting(), touch.bursts) << touch.tag;
    EXPECT_EQ(GameStatus::getMoneyAmount(), touch.bursts ? Value::Bubble : 0);
    EXPECT_EQ(played("bubblePicking"), touch.bursts ? 1 : 0);
    EXPECT_TRUE(moneyTexts().empty()) << "the text waits for the burst";
    if (touch.bursts) {
        EXPECT_TRUE(bubble->child(0)->getComponent<Animator>()->enabled()) << "the burst animation plays";
    }
    // Touching again during the burst pays nothing more.
    engine->destroy(other);
    steps(1);
    toucher(touch.tag, touch.layer, {0.5f, touch.y, 0.0f});
    // Times the burst: 11 steps after the touch the bubble still exists, 13 steps after it is
    // gone, and only then is the text on screen. The money was there from the first step.
    steps(10);
    EXPECT_EQ(GameStatus::getMoneyAmount(), touch.bursts ? Value::Bubble : 0);
    EXPECT_FALSE(gone(bubble));
    steps(2);
    EXPECT_EQ(gone(bubble), touch.bursts);
    EXPECT_EQ(moneyTexts(), touch.bursts ? std::vector<std::string>{"+$50"} : std::vector<std::string>{});
    EXPECT_EQ(GameStatus::getLevelScore(), touch.bursts ? Value::Bubble : 0);
}

// The two Barrier rows differ only in height: at 0.5 nothing happens to the bubble, at -0.5 it
// vanishes.
INSTANTIATE_TEST_SUITE_P(Touchers, BubbleTouches,
                         ::testing::Values(BubbleTouch{"Player", "Player", 0.5f, true, false},
                                           BubbleTouch{"PlayerBalloon", "PlayerBalloon", 0.5f, true, false},
                                           BubbleTouch{"Crate", "Item", 0.5f, true, false},
                                           BubbleTouch{"Enemy", "Enemy", 0.5f, false, false},
                                           BubbleTouch{"Barrier", "Default", 0.5f, false, false},
                                           BubbleTouch{"Barrier", "Default", -0.5f, false, true}),
                         [](const ::testing::TestParamInfo<BubbleTouch>& param) {
                             // The suffix keeps the two Barrier cases from getting the same name,
                             // which the test library does not accept.
                             return std::string(param.param.tag) + (param.param.y < 0 ? "Low" : "");
                         });

TEST_F(CratesAndWater, ABubbleWobblesAndTurnsWhereItIsMade) {
    GameObject& bubble = place("Bubble", {0.0f, 1.0f, 0.0f});
    std::vector<float> widths;
    for (int i = 0; i < 21; ++i) {
        steps(1);
        // Index i holds the width after step i + 1, so widths[9] is the width after ten steps, 1 -
        // 0.09 = 0.91, and widths[20] the one after all 21.
        widths.push_back(bubble.localScale().x);
    }
    // Ten steps narrower, one unchanged, ten wider: back to where it started.
    EXPECT_NEAR(widths[9], 1.0f - 10 * 0.009f, 1e-4f);
    EXPECT_NEAR(widths[10], widths[9], 1e-6f);
    EXPECT_NEAR(widths[20], 1.0f, 1e-4f);
    EXPECT_NEAR(bubble.position().y, 1.0f, 1e-4f);
    // In 21 steps the bubble makes 20 turns of half a degree, ten degrees in all.
    EXPECT_NEAR(bubble.localEulerAngles().z, 20 * 0.5f, 1e-3f);
}

TEST_F(CratesAndWater, APlainBubbleGeneratorKeepsOneBubbleAndAFastOneMakesThemOnTime) {
    GameObject& plain = spawn("BubbleGenerator", {-1.0f, 1.0f, 0.0f});
    GameObject& fast = spawn("BubbleGenerator", {1.0f, 1.0f, 0.0f});
    // Both generators start together and differ in this flag alone, so the plain one serves as the
    // comparison.
    fast.getComponent<BubbleGenerator>()->fastGenerator = true;
    steps(61);
    EXPECT_EQ(plain.getComponent<BubbleGenerator>()->liveChildren(), 0);
    steps(1);
    EXPECT_EQ(plain.getComponent<BubbleGenerator>()->liveChildren(), 1);
    EXPECT_EQ(fast.getComponent<BubbleGenerator>()->liveChildren(), 1);
    // Three more periods of 61 steps: the fast generator adds a bubble in each and reaches four,
    // while the plain one holds back because its first bubble is still there.
    steps(61 * 3);
    EXPECT_EQ(plain.getComponent<BubbleGenerator>()->liveChildren(), 1);
    EXPECT_EQ(fast.getComponent<BubbleGenerator>()->liveChildren(), 4);
    // A new bubble sounds through the generator's clips.
    const auto* sound = plain.child(0)->getComponent<AudioController>();
    EXPECT_EQ(sound->SoundsList.get(), sounds);
}

TEST_F(CratesAndWater, TheWaterBurstsABubbleForNothingAndBreaksACrate) {
    place("StillWater", {0.0f, 0.0f, 0.0f});
    GameObject& bubble = place("Bubble", {-1.0f, 0.3f, 0.0f});
    CrateController& crate = floatingCrate({0.5f, 0.4f, 0.0f});
    const ObjectRef box = crate.gameObject().handle();
    steps(12);
    ASSERT_FALSE(bubble.getComponent<BubbleController>()->isBursting());
    // Both start above the water, so the twelve steps before this show that being near it does
    // nothing. The bubble is then put below the surface, and the crate sent down at a steady
    // speed, as it has no gravity.
    bubble.setPosition({-0.5f, -0.2f, 0.0f});
    bodyOf(crate.gameObject()).setVelocity({0.0f, -3.0f});
    steps(8);
    EXPECT_TRUE(bubble.getComponent<BubbleController>()->isBursting());
    EXPECT_EQ(played("bubblePicking"), 1);
    EXPECT_TRUE(gone(box));
    EXPECT_EQ(live("CrateBreak"), 1);
    EXPECT_EQ(played("hitGroundAndDestroy"), 1);
    // Long enough for the burst to finish, so a payment or a text that came late would be seen as
    // well.
    steps(15);
    EXPECT_EQ(live("Bubble"), 0);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
    EXPECT_TRUE(moneyTexts().empty());
}

// How far the water climbs in one step from a height, around the bands' edges.
struct Rise {
    float from;
    float step;
};

class WaterBands : public CratesAndWater, public ::testing::WithParamInterface<Rise> {};

TEST_P(WaterBands, TheWaterClimbsFastInItsBandsAndSlowBetweenThemUpToItsTop) {
    const Rise rise = GetParam();
    GameObject& water = place("RisingWater", {0.0f, rise.from, 0.0f});
    auto& controller = *water.getComponent<WaterLiineController>();
    // Runs off the wait before the rise. The height is then set again, so the one measured step
    // starts exactly at the height of the case.
    steps(150);
    ASSERT_EQ(controller.stepsBeforeRising(), 0);
    water.setPosition({0.0f, rise.from, 0.0f});
    steps(1);
    EXPECT_NEAR(controller.height() - rise.from, rise.step, 1e-5f) << "from " << rise.from;
}

// Both edges of a fast band belong to the slow part: 0.4 climbs by 0.002, 0.401 by 0.005, 1.499 by
// 0.005 and 1.5 by 0.002 again. At 13.1 and above the water stands still.
INSTANTIATE_TEST_SUITE_P(Edges, WaterBands,
                         ::testing::Values(Rise{-1.11f, 0.005f}, Rise{-1.1f, 0.002f}, Rise{0.4f, 0.002f},
                                           Rise{0.401f, 0.005f}, Rise{1.499f, 0.005f}, Rise{1.5f, 0.002f},
                                           Rise{3.01f, 0.005f}, Rise{4.6f, 0.002f}, Rise{6.2f, 0.005f},
                                           Rise{7.6f, 0.002f}, Rise{9.2f, 0.005f}, Rise{10.6f, 0.002f},
                                           Rise{12.0f, 0.002f}, Rise{12.01f, 0.005f}, Rise{13.09f, 0.005f},
                                           Rise{13.1f, 0.0f}, Rise{14.0f, 0.0f}));

TEST_F(CratesAndWater, TheWaterWaitsThenClimbsTheWholeWayAtItsTwoSpeedsAndStops) {
    GameObject& water = place("RisingWater", {0.0f, -2.0f, 0.0f});
    auto& controller = *water.getComponent<WaterLiineController>();
    steps(150);
    EXPECT_FLOAT_EQ(controller.height(), -2.0f) << "still for its first 150 steps";
    int fast = 0;
    int slow = 0;
    float last = controller.height();
    // The climb should take about 1540 fast and 3700 slow steps, some 5240 together, so the limit
    // of 10000 only stops a run in which the water never arrives.
    for (int i = 0; i < 10000 && last < 13.1f; ++i) {
        steps(1);
        const float climbed = controller.height() - last;
        last = controller.height();
        // Each step has to match one of the two speeds. They are 0.003 apart, so the tolerance
        // cannot mix them up, and any other climb is a failure.
        if (std::fabs(climbed - 0.005f) < 1e-4f) ++fast;
        else if (std::fabs(climbed - 0.002f) < 1e-4f) ++slow;
        else ADD_FAILURE() << "climbed " << climbed << " at " << last;
    }
    // Fast from -2 to -1.1 and through 0.4-1.5, 3-4.6, 6.1-7.6, 9.1-10.6, 12-13.1; slow in the rest.
    const float fastSpan = 0.9f + 1.1f + 1.6f + 1.5f + 1.5f + 1.1f;
    // The whole way from -2 to 13.1 is 15.1, of which 7.7 is fast and 7.4 slow.
    const float slowSpan = 15.1f - fastSpan;
    // A step can carry the water a little past the edge of a band, which shifts a few steps from
    // one count to the other; hence the margin of 8.
    EXPECT_NEAR(fast, fastSpan / 0.005f, 8.0f);
    EXPECT_NEAR(slow, slowSpan / 0.002f, 8.0f);
    steps(100);
    EXPECT_NEAR(controller.height(), last, 1e-6f) << "it stays at the top";
}

TEST_F(CratesAndWater, StillWaterNeverMoves) {
    GameObject& water = place("StillWater", {0.0f, -1.0f, 0.0f});
    // Far longer than the 150 steps rising water waits, so a rise that was merely delayed would
    // show.
    steps(2000);
    EXPECT_FLOAT_EQ(water.getComponent<WaterLiineController>()->height(), -1.0f);
}

// Whichever part of the player the water touches, both balloons go, without a pop.
class Drowning : public CratesAndWater, public ::testing::WithParamInterface<const char*> {};

TEST_P(Drowning, ThePlayerLosesBothBalloonsWhenAnyPartOfItTouchesTheWater) {
    const std::string part = GetParam();
    // Placed well below the floor, so the water cannot reach the player by itself and the call
    // below is the only contact.
    GameObject& water = place("StillWater", {0.0f, -3.0f, 0.0f});
    // The upgrade gives the player its second balloon and has to be owned before the player is
    // made. Without it there would be only one to lose.
    ownUpgrades({UpgradeIndex::AdditionalBalloon});
    PlayerController& player = spawnPlayer({-1.0f, FLOOR_TOP + 0.12f, 0.0f});
    steps(40);
    recorded().clearPlays();
    GameObject* wet = part == "body" ? &player.gameObject()
                      : part == "left" ? player.balloonLeft.get()
                                       : player.balloonRight.get();
    ASSERT_NE(wet, nullptr);
    // The third argument is the water's own collider in the contact, which lies on its Surface
    // child and not on the object that has the controller.
    water.getComponent<WaterLiineController>()->onTriggerEnter(touching(*wet, {}, surfaceOf(water)));
    steps(2);
    EXPECT_FALSE(player.balloonLeft);
    EXPECT_FALSE(player.balloonRight);
    EXPECT_TRUE(player.isPlayerDead);
    EXPECT_EQ(played("gameOver"), 1);
    // The balloons are taken away and not burst, so neither the sound nor the burst object may
    // appear.
    EXPECT_EQ(played("ballonExplosion"), 0);
    EXPECT_EQ(live("BalloonBurst"), 0);
}

INSTANTIATE_TEST_SUITE_P(Parts, Drowning, ::testing::Values("body", "left", "right"));

// The same drowning without a made-up contact: the player walks until the water itself notices it.
TEST_F(CratesAndWater, ThePlayerWalkingIntoStillWaterDrownsThere) {
    // A pit of water level with the floor's right end.
    addBlock("Ledge", Tag::Ground, "Ground", {-2.0f, -1.2f}, {2.0f, 0.2f});
    place("StillWater", {0.5f, -1.0f, 0.0f});
    ownUpgrades({UpgradeIndex::AdditionalBalloon});
    PlayerController& player = spawnPlayer({-2.5f, -0.98f, 0.0f});
    steps(20);
    ASSERT_EQ(player.balloonCount(), 2);
    // The button is never released, so the player keeps walking. The loop ends at the death or
    // after 300 steps, and the check that follows tells the two apart.
    player.rightButtonDown();
    for (int i = 0; i < 300 && !player.isPlayerDead; ++i) steps(1);
    EXPECT_TRUE(player.isPlayerDead);
    EXPECT_EQ(player.balloonCount(), 0);
}

TEST_F(CratesAndWater, TheWaterLeavesEnemiesToThemselves) {
    GameObject& water = place("RisingWater", {0.0f, FLOOR_TOP - 0.5f, 0.0f});
    EnemyController& enemy = spawnEnemy("EnemyNormal", {1.0f, FLOOR_TOP + 0.12f, 0.0f});
    steps(2);
    auto& controller = *water.getComponent<WaterLiineController>();
    controller.onTriggerEnter(touching(*enemy.enemy.get(), {}, surfaceOf(water)));
    controller.onTriggerEnter(touching(*enemy.balloon.get(), {}, surfaceOf(water)));
    // And over a long rise, the water swallowing the floor where it stands.
    steps(600);
    EXPECT_EQ(live("EnemyNormal"), 1);
    EXPECT_TRUE(enemy.balloon->activeSelf());
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
}

// Whole lab scenes, headless, as a designer would open them.
class LabScenes : public testing::HudFixture {
protected:
    GameObject* find(const std::string& path) { return engine().findObject(path); }
    // The water lab run on a fresh data folder with the player doing nothing, or holding "up"
    // from the start.
    nlohmann::json waterLabAfter(int steps, bool climb) {
        // One test calls this several times, so the previous run is dropped before the next one is
        // set up.
        runner.reset();
        data.empty();
        // The variable has the same name as the fixture's method, so the method must be called
        // through this.
        RunOptions options = this->options("Lab_Water");
        options.steps = steps;
        // Up and to the right, past the low ledge, then up under the ceiling.
        if (climb) options.inputFile = data.write("climb.txt", "1 press right\n1 press up\n70 release right\n").string();
        runThrough(options);
        return summary();
    }
};

TEST_F(LabScenes, ACrateDroppedFromAHeightOntoAnEnemyEliminatesItForTwiceItsValue) {
    open("Lab_Crates");
    // Gives the scene time to settle, so the position read below is where the chicken really
    // stands.
    frames(30);
    const int enemiesBefore = summary()["enemiesLeft"].get<int>();
    GameObject* chicken = find("ChickenWhite");
    GameObject* crate = find("Crates/CrateStacked");
    ASSERT_NE(chicken, nullptr);
    ASSERT_NE(crate, nullptr);
    const Vec3 below = chicken->position();
    crate->setPosition({below.x, below.y + 1.6f, 0.1f});
    // The crate starts from rest, so the speed it hits with comes from the fall of 1.6 alone.
    crate->getComponent<Body>()->setVelocity({0.0f, 0.0f});
    const int took = framesUntil([&] { return summary()["enemiesLeft"].get<int>() < enemiesBefore; }, 60);
    EXPECT_GT(took, 0) << "the chicken is still there";
    EXPECT_EQ(summary()["money"].get<int>(), 2 * Value::EnemyEasy);
    EXPECT_EQ(summary()["levelScore"].get<int>(), 2 * Value::EnemyEasy);
}

TEST_F(LabScenes, TheCrateLiftDeliversCratesUpToItsCount) {
    open("Lab_Crates");
    // The scene has loose crates of its own, so what the lift delivers is counted on top of these:
    // at least one and at most two in 400 frames.
    const int loose = summary()["crates"].get<int>();
    frames(400);
    EXPECT_GE(summary()["crates"].get<int>(), loose + 1);
    EXPECT_LE(summary()["crates"].get<int>(), loose + 2);
}

TEST_F(LabScenes, ThePlayerDrownsInTheRisingWaterIfItStaysLowAndSurvivesByClimbing) {
    // A run of a single step tells how many balloons the player starts with, for comparison after
    // the climb.
    const int balloons = waterLabAfter(1, false)["player"]["balloons"].get<int>();
    ASSERT_GE(balloons, 1);
    // Standing still for 320 steps must cost a life. The water line is checked as well, to show
    // that the water did rise in that time.
    const nlohmann::json still = waterLabAfter(320, false);
    EXPECT_LT(still["lives"].get<int>(), 2) << still.dump();
    EXPECT_GT(still["waterLine"].get<double>(), -1.5);

    const nlohmann::json climbed = waterLabAfter(600, true);
    EXPECT_EQ(climbed["lives"].get<int>(), 2) << climbed.dump();
    // The player's entry can be null, so this must hold before its balloons and its state are
    // read.
    ASSERT_FALSE(climbed["player"].is_null());
    EXPECT_EQ(climbed["player"]["balloons"].get<int>(), balloons);
    EXPECT_FALSE(climbed["player"]["dead"].get<bool>());
    EXPECT_GT(climbed["waterLine"].get<double>(), -1.0) << "the floor is under water by then";
    EXPECT_EQ(climbed["enemiesLeft"].get<int>(), 1) << "the chicken swims";
}

}  // namespace
}  // namespace zeplara
