/*
 * Drives the menus' rotating backdrop frame by frame and checks its fade, its survival across
 * scene changes and its removal. The tests read the live controller through `backdrop()` and steer
 * by its `timeCounter`, which runs down: at 50 or above the current picture is opaque, and below
 * that its alpha is the counter divided by 50. When the counter wraps to `CYCLE_STEPS`, the next
 * picture becomes the active one.
 */
#include "ShopFixture.h"
#include "platform/ui/SpriteRenderer.h"
#include "presentation/BackgroundController.h"
#include "state/GameController.h"

namespace zeplara::testing {
namespace {

class MenuBackdrop : public ShopFixture {
protected:
    // Looks the instance up on each call because scene changes can remove or replace it. Throws
    // because a gtest ASSERT cannot be used in a function that returns a value.
    BackgroundController& backdrop() {
        BackgroundController* live = BackgroundController::Instance();
        if (!live) throw std::runtime_error("no backdrop");
        return *live;
    }
    float alpha(int picture) {
        // Pictures are numbered from 1 like `activeBackgroundNumber`, while the vector starts at
        // 0: picture 3 is `backgrounds[2]`.
        GameObject* background = backdrop().backgrounds[static_cast<size_t>(picture - 1)].get();
        return background->child(0)->getComponent<SpriteRenderer>()->color.a;
    }
    // Runs frames until the cycle's counter reads `t`.
    void runUntilCounter(int t) {
        // The limit of 300 frames exceeds one full cycle of 250, so a value the counter passes is
        // reached before the loop gives up.
        for (int i = 0; i < 300 && backdrop().timeCounter != t; ++i) frames(1);
        ASSERT_EQ(backdrop().timeCounter, t);
    }
    int backdropsAlive() {
        int count = 0;
        for (GameObject* object : engine().allObjects()) count += object->getComponent<BackgroundController>() ? 1 : 0;
        return count;
    }
};

// Three pictures: each held for 200 steps, then 50 steps of fade into the next, the last into the first.
TEST_F(MenuBackdrop, ThePicturesTakeTurnsAndTheLastFadesIntoTheFirst) {
    // The shop's tip, seen before, would freeze the cycle while it is open.
    seed([](KeyValueStore& s) {
        s.setInt("moneyAmount", 0);
        s.setFloat("gameSpeed", 1.0f);
        s.setInt("shownHints4", 1);
    });
    start("Upgrades");
    EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    EXPECT_FLOAT_EQ(alpha(2), 0.0f);
    EXPECT_FLOAT_EQ(alpha(3), 0.0f);
    const struct {
        int from, to, other;
    } turns[] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}, {1, 2, 3}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(std::to_string(turn.from) + " -> " + std::to_string(turn.to));
        ASSERT_EQ(backdrop().activeBackgroundNumber, turn.from);
        runUntilCounter(50);
        EXPECT_FLOAT_EQ(alpha(turn.from), 1.0f) << "held until the fade";
        EXPECT_FLOAT_EQ(alpha(turn.to), 0.0f);
        frames(1);
        EXPECT_NEAR(alpha(turn.from), 0.98f, 1e-5);
        EXPECT_NEAR(alpha(turn.to), 0.02f, 1e-5);
        runUntilCounter(25);
        EXPECT_NEAR(alpha(turn.from), 0.5f, 1e-5);
        EXPECT_NEAR(alpha(turn.to), 0.5f, 1e-5);
        EXPECT_FLOAT_EQ(alpha(turn.other), 0.0f);
        runUntilCounter(BackgroundController::CYCLE_STEPS);
        EXPECT_FLOAT_EQ(alpha(turn.from), 0.0f);
        EXPECT_FLOAT_EQ(alpha(turn.to), 1.0f);
        EXPECT_EQ(backdrop().activeBackgroundNumber, turn.to);
    }
}

TEST_F(MenuBackdrop, AMenuSceneLoadedDuringAFadeCarriesItOnWithoutAJump) {
    start("TitleScene");
    runUntilCounter(30);
    const BackgroundController* before = &backdrop();
    const float outgoing = alpha(1);
    GameController::goToScene(engine(), "Upgrades");
    frames(1);
    ASSERT_EQ(engine().activeSceneName(), "Upgrades");
    EXPECT_EQ(&backdrop(), before) << "the same backdrop, not the shop's own";
    EXPECT_EQ(backdropsAlive(), 1);
    // The scene change costs exactly one step, 30 to 29, so the outgoing alpha goes from 0.6 to
    // 0.58.
    EXPECT_EQ(backdrop().timeCounter, 29);
    EXPECT_NEAR(alpha(1), outgoing - 0.02f, 1e-5);
    GameController::goToScene(engine(), "Settings");
    frames(1);
    EXPECT_EQ(&backdrop(), before);
    EXPECT_EQ(backdropsAlive(), 1);
}

TEST_F(MenuBackdrop, ALevelOrTheTutorialRemovesItAndTheNextMenuStartsAfresh) {
    for (const char* away : {"Level_1", "Tutorial"}) {
        SCOPED_TRACE(away);
        startOver();
        start("TitleScene");
        runUntilCounter(10);
        GameController::goToScene(engine(), away);
        frames(2);
        // Asks for the instance directly, since `backdrop()` would throw here.
        EXPECT_EQ(BackgroundController::Instance(), nullptr);
        EXPECT_EQ(backdropsAlive(), 0);
        GameController::goToScene(engine(), "Upgrades");
        frames(1);
        ASSERT_NE(BackgroundController::Instance(), nullptr);
        EXPECT_EQ(backdrop().activeBackgroundNumber, 1);
        // A counter carried over from before would be below 10; a fresh one has lost only a few
        // steps.
        EXPECT_GT(backdrop().timeCounter, 240);
        EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    }
}

}  // namespace
}  // namespace zeplara::testing
