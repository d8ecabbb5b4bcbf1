/*
 * Tests how balloons grow, rise, pop and pay, and when generators make new ones. Most touches are
 * handed straight to onContactBegin, so the result can be read at once; one test flies the player
 * into a balloon for real. The first rewarded pop of a series pays 5 and the next 10, and the sums
 * are read back from GameStatus. The combo counter is shared by the balloons and returns to 1 when
 * a new one is made, so balloons of one series must be created before its first pop. The generator
 * tests count the steps between balloons.
 */
#include "GameplayFixture.h"
#include "actors/BalloonController.h"
#include "actors/BalloonGeneratorController.h"
#include "characters/CollectedMoneyController.h"
#include "platform/ui/WorldText.h"

namespace zeplara {
namespace {

using testing::GameplayFixture;

class Balloons : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        holder = &engine->createObject("Holder");
        // The holder stays inactive until SoundsList is set, so the AudioController already has
        // its list when the object is switched on.
        holder->setActive(false);
        holder->addComponent<AudioController>().SoundsList = sounds->handle();
        holder->setActive(true);
    }
    // A grown free balloon at `at`, as a child of a sounding holder like a generator's.
    BalloonController& freeBalloon(Vec3 at, bool rewarded = true) {
        GameObject& made = spawn("Balloon", at);
        made.setParent(holder);
        // The growth test ends near 1.03, so a scale of 1 leaves almost none of the growth to
        // come. It is set after the parent because it is relative to it.
        made.setLocalScale({1, 1, 1});
        auto& balloon = *made.getComponent<BalloonController>();
        balloon.rewardedBalloon = rewarded;
        balloon.gameController = level->handle();
        return balloon;
    }
    // Counts the live reward texts among the root objects. When a list is passed, their strings
    // are added in root order, which the colour test relies on to find the first pop's text at
    // index 0.
    int moneyTexts(std::vector<std::string>* texts = nullptr) {
        int count = 0;
        for (GameObject* root : engine->roots()) {
            // A destroyed object can still be listed until the step ends, so it is skipped here.
            if (!root->getComponent<CollectedMoneyController>() || root->destroyed()) continue;
            ++count;
            if (texts) texts->push_back(root->getComponent<WorldText>()->text);
        }
        return count;
    }
    int effects() {
        int count = 0;
        for (GameObject* root : engine->roots()) count += root->name() == "BalloonBurst" && !root->destroyed() ? 1 : 0;
        return count;
    }
    GameObject* holder = nullptr;
};

// The first two pops pay 5 and 10, which makes 15 and leaves the counter at 3. The new balloon
// puts it back to 1, so the third pop pays 5 for a total of 20; had the series gone on, the total
// would be higher.
TEST_F(Balloons, QuickRewardedPopsPayFiveTenFifteenAndANewBalloonEndsTheCombo) {
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    steps(12);
    std::vector<BalloonController*> made;
    for (int i = 0; i < 3; ++i) made.push_back(&freeBalloon({-1.0f + i, 1.0f, 0}));
    steps(1);
    for (int i = 0; i < 2; ++i) {
        made[i]->onContactBegin(touching(player.gameObject()));
        steps(20);
    }
    EXPECT_EQ(GameStatus::getLevelScore(), 15);
    EXPECT_EQ(BalloonController::comboCounter, 3);
    freeBalloon({2.0f, 1.0f, 0});  // a new balloon comes into being: the series ends
    EXPECT_EQ(BalloonController::comboCounter, 1);
    made[2]->onContactBegin(touching(player.gameObject()));
    EXPECT_EQ(GameStatus::getLevelScore(), 20);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 20);
    EXPECT_EQ(GameStatus::GetBalloonsCollected(), 3);
    EXPECT_GE(played("ballonExplosion"), 3);
}

TEST_F(Balloons, TheComboLapsesEightyFiveStepsAfterTheLastRewardedPop) {
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    // This balloon is never popped, so the countdown goes on after the first one is gone.
    BalloonController& timer = freeBalloon({-2.0f, 1.0f, 0}, false);
    timer.decreaseBonusCounter = true;
    BalloonController& first = freeBalloon({1.0f, 1.0f, 0});
    BalloonController& second = freeBalloon({2.0f, 1.0f, 0});
    // Only one balloon runs the timer: each one that does counts it down once a step.
    first.decreaseBonusCounter = false;
    second.decreaseBonusCounter = false;
    steps(1);
    first.onContactBegin(touching(player.gameObject()));
    EXPECT_EQ(BalloonController::comboCounter, 2);
    // The counter holds at 2 through step 84 and drops to 1 on step 85. The second pop therefore
    // pays 5 again and the score is 10; inside the series it would pay 10 and give 15.
    steps(84);
    EXPECT_EQ(BalloonController::comboCounter, 2);
    steps(1);
    EXPECT_EQ(BalloonController::comboCounter, 1);
    second.onContactBegin(touching(player.gameObject()));
    EXPECT_EQ(GameStatus::getLevelScore(), 10);
}

TEST_F(Balloons, RewardTextsShowTheAmountInTheComboColour) {
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    BalloonController& first = freeBalloon({1.0f, 1.0f, 0});
    BalloonController& second = freeBalloon({2.0f, 1.0f, 0});
    steps(1);
    first.onContactBegin(touching(player.gameObject()));
    second.onContactBegin(touching(player.gameObject()));
    std::vector<std::string> texts;
    ASSERT_EQ(moneyTexts(&texts), 2);
    EXPECT_EQ(texts[0], "+$5");
    EXPECT_EQ(texts[1], "+$10");
    for (GameObject* root : engine->roots()) {
        if (root->getComponent<WorldText>() && root->getComponent<WorldText>()->text == "+$10") {
            EXPECT_EQ(root->getComponent<WorldText>()->color, (Color{1.0f, 0.95f, 0.6f, 1.0f}));
            EXPECT_FLOAT_EQ(root->position().z, -1.0f);
        }
    }
}

// What each kind of toucher does to a free balloon.
struct TouchCase {
    const char* name;
    const char* tag;
    bool rewarded;
    bool pops;
    // Expected both as level score and as money. Any pay above 0 also means the combo counter went
    // from 1 to 2.
    int pays;
    bool effect;
};

class BalloonTouch : public Balloons, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(BalloonTouch, TheTouchingTagDecidesPopPayAndEffect) {
    GameObject& toucher = engine->createObject("Toucher");
    toucher.setTag(GetParam().tag);
    BalloonController& balloon = freeBalloon({0, 1.0f, 0}, GetParam().rewarded);
    steps(12);
    // Clears the sounds recorded during setup, so the count below covers this touch alone.
    recorded().clearPlays();
    balloon.onContactBegin(touching(toucher));
    EXPECT_EQ(balloon.gameObject().destroyed(), GetParam().pops);
    EXPECT_EQ(GameStatus::getLevelScore(), GetParam().pays);
    EXPECT_EQ(GameStatus::getMoneyAmount(), GetParam().pays);
    EXPECT_EQ(effects(), GetParam().effect ? 1 : 0);
    EXPECT_EQ(played("ballonExplosion"), GetParam().effect ? 1 : 0);
    EXPECT_EQ(BalloonController::comboCounter, GetParam().pays > 0 ? 2 : 1);
}

// The notRewarded row bursts with effect and sound but pays nothing and leaves the combo at 1. The
// barrier row removes the balloon with neither, even though it is a rewarded one.
INSTANTIATE_TEST_SUITE_P(
    Tags, BalloonTouch,
    ::testing::Values(TouchCase{"chestnut", "Chestnut", true, true, 5, true},
                      TouchCase{"rocket", "Rocket", true, true, 5, true},
                      TouchCase{"notRewarded", "Chestnut", false, true, 0, true},
                      TouchCase{"barrierSilently", "Barrier", true, true, 0, false},
                      TouchCase{"ground", "Ground", true, false, 0, false},
                      TouchCase{"untagged", "Untagged", true, false, 0, false}),
    [](const ::testing::TestParamInfo<TouchCase>& param) { return std::string(param.param.name); });

TEST_F(Balloons, AnEnemyTouchingABalloonIsPushedAwayAndNothingIsPaid) {
    EnemyController& enemy = spawnEnemy("EnemyNormal", {0, 0.5f, 0}, true);
    enemy.calmTime = 1000;
    BalloonController& balloon = freeBalloon({0.3f, 0.5f, 0});
    steps(1);
    // The speed is read just before the touch and again one step later, since the push shows in
    // the body only once a step has run. The balloon is to the enemy's right, so the push goes
    // left and the difference is negative.
    const float before = bodyOf(enemy.gameObject()).velocity().x;
    balloon.onContactBegin(touching(*enemy.enemy));
    steps(1);
    EXPECT_LT(bodyOf(enemy.gameObject()).velocity().x - before, -2.0f) << "pushed with 500 to the left";
    EXPECT_EQ(GameStatus::getLevelScore(), 0);
    EXPECT_EQ(effects(), 1);
}

TEST_F(Balloons, ThePlayerAndItsBalloonTouchingInOneStepPopAndPayOnce) {
    ownUpgrades({4});
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    // Far enough that the step does not pop it for real; the two touches are handed in below.
    BalloonController& balloon = freeBalloon({1.5f, 1.5f, 0});
    // The reference would dangle if the step removed the balloon, so the handle is checked before
    // the balloon is used again.
    Handle<BalloonController> alive = balloon.handle<BalloonController>();
    steps(1);
    ASSERT_TRUE(alive);
    balloon.onContactBegin(touching(player.gameObject()));
    // No step runs between the two touches, so the popped balloon still exists and gets the second
    // one. It must ignore it: paying again would raise the score above 5 and leave two texts.
    balloon.onContactBegin(touching(*player.balloonRight));
    EXPECT_EQ(GameStatus::getLevelScore(), 5);
    EXPECT_EQ(GameStatus::GetBalloonsCollected(), 1);
    EXPECT_EQ(moneyTexts(), 1);
}

TEST_F(Balloons, ARealFlightIntoABalloonPopsIt) {
    PlayerController& player = spawnPlayer({-1.0f, 0.5f, 0}, true);
    BalloonController& balloon = freeBalloon({-0.3f, 0.3f, 0});
    balloon.staticBalloon = true;
    const ObjectRef handle = balloon.gameObject().handle();
    player.rightButtonDown();
    // The handle turns false once the balloon is gone, which ends the loop early; 150 steps is the
    // limit if the player never reaches it.
    for (int i = 0; i < 150 && handle; ++i) steps(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(GameStatus::getLevelScore(), 5);
}

TEST_F(Balloons, GrowthThenRisingAndAStaticBalloonIsLeftAloneAfterGrowing) {
    BalloonController& rising = freeBalloon({-1.0f, 0.0f, 0});
    BalloonController& still = freeBalloon({1.0f, 0.0f, 0});
    still.staticBalloon = true;
    // Sets the scale back to almost nothing so that growth runs from its start. From 0.01 to 1.03
    // in 60 steps is 0.017 a step on average. Both balloons drift up at 0.25 meanwhile, and on
    // step 61 only the rising one changes to 0.6.
    for (BalloonController* balloon : {&rising, &still}) balloon->gameObject().setLocalScale({0.01f, 0.01f, 0.01f});
    steps(1);
    EXPECT_NEAR(bodyOf(rising.gameObject()).velocity().y, 0.25f, 1e-4f);
    EXPECT_NEAR(bodyOf(still.gameObject()).velocity().y, 0.25f, 1e-4f);
    steps(59);
    EXPECT_NEAR(rising.gameObject().localScale().x, 1.03f, 1e-3f);
    steps(1);
    EXPECT_NEAR(bodyOf(rising.gameObject()).velocity().y, 0.6f, 1e-4f);
    EXPECT_NEAR(bodyOf(still.gameObject()).velocity().y, 0.25f, 1e-4f) << "never set again";
    // A sideways speed no balloon rule here would give: if it is still there five steps later,
    // nothing has overwritten the static balloon's velocity.
    bodyOf(still.gameObject()).setVelocity({0.1f, 0.0f});
    steps(5);
    EXPECT_NEAR(bodyOf(still.gameObject()).velocity().x, 0.1f, 1e-3f);
}

class Generator : public GameplayFixture {
protected:
    BalloonGeneratorController& makeGenerator() {
        GameObject& made = spawn("BalloonGenerator", {0, FLOOR_TOP, 0});
        return *made.getComponent<BalloonGeneratorController>();
    }
    // One child belongs to the generator itself and is not a balloon. Changing the number of fixed
    // children in the BalloonGenerator prefab means changing the 1 here; with no children at all
    // the unsigned result would wrap to a huge number.
    size_t balloonsOf(BalloonGeneratorController& generator) { return generator.gameObject().children().size() - 1; }
};

TEST_F(Generator, APlainGeneratorKeepsOneBalloonAndMakesTheNextSixtyOneStepsAfterItIsGone) {
    BalloonGeneratorController& generator = makeGenerator();
    int firstAt = 0;
    // Stops at the first balloon, so firstAt keeps the step that made it. The limit of 100 ends
    // the loop if none comes, and the checks below then fail.
    for (int step = 1; step <= 100 && balloonsOf(generator) == 0; ++step) {
        steps(1);
        firstAt = step;
    }
    EXPECT_EQ(firstAt, 62) << "scheduled on the first step, made 61 steps later";
    ASSERT_EQ(balloonsOf(generator), 1u);
    GameObject* balloon = generator.gameObject().children().back().get();
    EXPECT_NEAR(balloon->position().y, FLOOR_TOP + 0.18f, 0.01f);
    steps(200);
    EXPECT_EQ(balloonsOf(generator), 1u) << "nothing more while its balloon is there";
    // -1 means that no balloon is scheduled.
    EXPECT_EQ(generator.stepsUntilNext(), -1);
    engine->destroy(*balloon);
    steps(1);  // gone at the end of this step
    int after = 0;
    while (balloonsOf(generator) == 0 && after < 200) {
        steps(1);
        ++after;
    }
    EXPECT_EQ(after, 62) << "scheduled on the first step without it, made 61 steps after that";
}

TEST_F(Generator, AFastGeneratorMakesOneEverySpawnTimePlusOneSteps) {
    BalloonGeneratorController& generator = makeGenerator();
    generator.fastGenerator = true;
    generator.spawnTime = 40;
    steps(1);  // schedules 60 for the plain rule, which the fast rule leaves alone
    std::vector<int> madeAt;
    size_t known = 0;
    for (int step = 2; step <= 200; ++step) {
        steps(1);
        if (balloonsOf(generator) > known) madeAt.push_back(step);
        // Follows the count on every step, so a balloon that disappears lowers it and the next one
        // made is still noticed.
        known = balloonsOf(generator);
    }
    ASSERT_GE(madeAt.size(), 3u);
    // Only the gaps are compared, because the first balloon still waits for the plain delay. With
    // spawnTime 40 each gap is 40 + 1 = 41 steps.
    EXPECT_EQ(madeAt[1] - madeAt[0], 41);
    EXPECT_EQ(madeAt[2] - madeAt[1], 41);
}

TEST_F(Generator, RandomDelaysStayInTheirRange) {
    BalloonGeneratorController& generator = makeGenerator();
    generator.randomSpawnTimeFloor = 10;
    generator.randomSpawnTimeCeiliing = 13;
    for (int i = 0; i < 200; ++i) {
        const int delay = generator.RandomNumber();
        // The floor can be drawn but the ceiling cannot, so 10 and 13 allow 10, 11 and 12.
        ASSERT_GE(delay, 10);
        ASSERT_LT(delay, 13);
    }
}

}  // namespace
}  // namespace zeplara
