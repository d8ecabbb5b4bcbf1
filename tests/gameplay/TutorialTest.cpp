/*
 * Plays the shipped tutorial scene one physics step at a time and checks its three parts, its
 * tips, the demonstration and what remains afterwards. The fixture's helpers build on each other:
 * step() moves the clock, stepUntil() repeats it and closes tips, and toPartTwo() and
 * toDemonstration() use that to bring a test to its starting point. Stars are set straight into
 * GameStatus instead of being caught, so the tests depend on the lesson's counters and not on
 * flying skill. Tips pause the stepping, so a tip left open has to be closed before the next step.
 * Tutorial::isVideoTutorialPlayedNow is static and outlives the scene, which is why several tests
 * check that it is cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "platform/core/Input.h"
#include "platform/ui/UIText.h"
#include "state/GameSaveController.h"
#include "state/Globals.h"
#include "tutorial/HintsController.h"
#include "tutorial/Tutorial.h"

namespace zeplara::testing {
namespace {

// The shipped tutorial scene, run step by step.
class TutorialScene : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        open("Tutorial");
    }
    // Dereferences the component without a check, so it may be called only while the tutorial
    // scene is open.
    Tutorial& lesson() { return *controller().getComponent<Tutorial>(); }
    long long steps() { return engine().time().stepCount(); }
    // Gives -1 while no tip is open, so callers test for >= 0.
    int tip() { return controller().getComponent<HintsController>()->shownHintNumber(); }
    // Runs one physics step: a frame, or two when the first one only closes an open tip.
    void step() {
        // The loop has no limit and ends only when the step count moves. Callers therefore close
        // an open tip before they step.
        const long long before = steps();
        while (steps() == before) frames(1);
    }
    // Closes the tip by a scripted click on its button, as a player would. A failed ASSERT leaves
    // this helper only, and the calling test carries on.
    void closeTip() {
        ASSERT_TRUE(shown(hud().hintForPlayer));
        std::string error;
        ASSERT_TRUE(clickScripted(engine(), "LevelController/HUD/HintPanel/OkButton", error)) << error;
    }
    // Steps until `done`, closing each tip as a player would; false after `limit` steps.
    template <class Done>
    bool stepUntil(Done done, int limit) {
        // The condition is tested before the tip is closed and the step is run. An already true
        // condition costs no step, and a tip opened by the step that fulfilled it is still open on
        // return.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (shown(hud().hintForPlayer)) closeTip();
            step();
        }
        // Asked once more so that the last permitted step counts too.
        return done();
    }
    // Waits for step 50 first, because the lesson's start sets the star count back to 0 and would
    // wipe stars given earlier. The limit of 300 leaves room for the 200 steps counted after the
    // third star. On return part 2's first tip is still open.
    void toPartTwo() {
        ASSERT_TRUE(stepUntil([&] { return steps() >= 50; }, 60));
        closeTip();
        GameStatus::setLevelStarsCollected(3);  // as if caught
        ASSERT_TRUE(stepUntil([&] { return lesson().part() == 2; }, 300));
    }
    // The enemy tips on the way are closed by stepUntil(), so the test begins with the
    // demonstration running and no tip from part 2 waiting.
    void toDemonstration() {
        toPartTwo();
        ASSERT_TRUE(stepUntil([&] { return lesson().demonstration(); }, 200));
    }
    Vec3 playerAt() { return player().gameObject().position(); }
    std::string progressText() { return lesson().tutorialProgress->getComponent<UIText>()->text; }
    int sentCount(const std::string& event) {
        const auto all = events();
        return static_cast<int>(std::count(all.begin(), all.end(), event));
    }
    std::vector<ObjectRef> controls() {
        return {hud().buttonLeft, hud().buttonRight, hud().buttonUp, hud().buttonMenu};
    }
    // Not the opposite of controlsHidden(): with just some of the four controls shown, both return
    // false.
    bool controlsShown() {
        const auto all = controls();
        return std::all_of(all.begin(), all.end(), [this](const ObjectRef& c) { return shown(c); });
    }
    bool controlsHidden() {
        const auto all = controls();
        return std::none_of(all.begin(), all.end(), [this](const ObjectRef& c) { return shown(c); });
    }
};

// Checks both sides of the boundary: after step 49 nothing has changed, and after step 50 the
// player, the stars and the tip have.
TEST_F(TutorialScene, PartOneBeginsAtStepFiftyWithThePlayerHomeItsStarsAndItsTip) {
    frames(1);
    EXPECT_EQ(progressText(), "Tutorial  part  1 of  3");
    EXPECT_TRUE(shown(hud().tutorialProgress));
    EXPECT_FALSE(shown(lesson().skipButton));
    EXPECT_FALSE(shown(lesson().starsContainerForPlayer));
    EXPECT_TRUE(shown(lesson().starsContainer));
    EXPECT_TRUE(Tutorial::isVideoTutorialPlayedNow == false);
    // The player is moved away and two stars are counted beforehand, so that the reset at step 50
    // has something to undo.
    player().gameObject().setPosition({1.5f, 1.2f, 0.0f});
    GameStatus::setLevelStarsCollected(2);  // caught before the lesson began: they do not count
    while (steps() < 49) step();
    EXPECT_EQ(tip(), -1);
    EXPECT_FALSE(shown(lesson().starsContainerForPlayer));
    step();
    EXPECT_EQ(tip(), 18);
    EXPECT_EQ(runner->summary()["hint"], 18);
    EXPECT_FALSE(shown(hud().tutorialProgress)) << "hidden under the tip";
    EXPECT_TRUE(shown(lesson().starsContainerForPlayer));
    EXPECT_FALSE(shown(lesson().starsContainer));
    EXPECT_EQ(GameStatus::getLevelStarsCollected(), 0);
    // Put there in the step, which the player's own physics then ends.
    EXPECT_NEAR(playerAt().x, 0.0f, 1e-3);
    EXPECT_NEAR(playerAt().y, 0.38f, 1e-3);
    EXPECT_TRUE(player().isOnTheGround);
    EXPECT_EQ(sentCount("TutorialStartPart_1"), 2) << "at the scene's start and at step 50";
    EXPECT_TRUE(GameStatus::GetTutorialWasPlayed());
    closeTip();
    EXPECT_TRUE(shown(hud().tutorialProgress));
    EXPECT_TRUE(controlsShown());
}

// One number of stars in hand and whether it should lead to part 2.
struct StarsCase {
    const char* name;
    // Set once the lesson has begun, since its start clears the count.
    int caught;
    // More caught this many steps after the third, 0 for none.
    int moreAfter;
    bool partTwo;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const StarsCase& c, std::ostream* os) { *os << c.name; }

class TutorialStars : public TutorialScene, public ::testing::WithParamInterface<StarsCase> {};

// The counter is set to 200 and lowered in the same step, so it reads 199 after the step that sees
// the stars. Another 199 steps bring part 2, 200 in all.
TEST_P(TutorialStars, PartTwoBeginsTwoHundredStepsAfterTheThirdStarAndNotBefore) {
    const StarsCase& c = GetParam();
    ASSERT_TRUE(stepUntil([&] { return steps() >= 50; }, 60));
    closeTip();
    step();
    GameStatus::setLevelStarsCollected(c.caught);
    step();  // sees them
    const int armed = lesson().timeCounterStarsCollected;
    int stepsToPartTwo = -1;
    // Runs up to 400 steps, about twice the wait, so a case that must stay in part 1 has ample
    // time to fail.
    for (int i = 1; i <= 400 && stepsToPartTwo < 0; ++i) {
        // Counting from 1 means a moreAfter of 0 never matches. The fourth star at step 120 must
        // not start the wait again: part 2 still comes at 199.
        if (i == c.moreAfter) GameStatus::setLevelStarsCollected(c.caught + 1);
        step();
        if (lesson().part() == 2) stepsToPartTwo = i;
    }
    if (!c.partTwo) {
        // -1 is the counter's idle value, so two stars have not started it.
        EXPECT_EQ(armed, -1);
        EXPECT_EQ(stepsToPartTwo, -1);
        EXPECT_EQ(lesson().part(), 1);
        return;
    }
    EXPECT_EQ(armed, 199) << "armed at 200 and counted once in the step that saw the third star";
    EXPECT_EQ(stepsToPartTwo, 199);
}

INSTANTIATE_TEST_SUITE_P(Caught, TutorialStars,
                         ::testing::Values(StarsCase{"Two", 2, 0, false}, StarsCase{"Three", 3, 0, true},
                                           StarsCase{"Five", 5, 0, true}, StarsCase{"AFourthLater", 3, 120, true}),
                         [](const ::testing::TestParamInfo<StarsCase>& param) {
                             return std::string(param.param.name);
                         });

// Follows the hundred counts between part 2's first tip and the demonstration, recording at which
// count each further tip opens.
TEST_F(TutorialScene, PartTwoIntroducesTheEnemyAndKeepsTheControlsAwayThroughItsTips) {
    toPartTwo();
    EXPECT_EQ(progressText(), "Tutorial  part  2 of  3");
    EXPECT_EQ(tip(), 17);
    EXPECT_FALSE(shown(lesson().starsContainerForPlayer));
    EXPECT_TRUE(shown(lesson().enemy1));
    EXPECT_NEAR(playerAt().x, -0.5f, 1e-3);
    EXPECT_NEAR(playerAt().y, 0.38f, 1e-3);
    EXPECT_EQ(lesson().enemyHintsTimeCounter, 99) << "set to 100 and counted once in the same step";
    closeTip();
    EXPECT_TRUE(controlsHidden()) << "the game is about to fly the player: no control comes back";

    // The enemy tips, at counts 51 and 2 of the hundred; the keyboard does nothing meanwhile.
    std::map<int, int> tipsAt;
    // Held down for the whole countdown, so each step proves that the key has no effect.
    engine().input().keyDown(Key::Left);
    while (!lesson().demonstration()) {
        step();
        EXPECT_TRUE(Tutorial::isVideoTutorialPlayedNow);
        EXPECT_FALSE(player().left) << "keys are ignored during the enemy tips";
        if (tip() >= 0) {
            // Keyed by the counter as it stands after the step: 99 falls to 51 in 48 steps, where
            // tip 13 opens, and 49 steps later it is 2, where tip 14 opens.
            tipsAt[lesson().enemyHintsTimeCounter] = tip();
            closeTip();
            EXPECT_TRUE(controlsHidden());
        }
    }
    engine().input().keyUp(Key::Left);
    EXPECT_EQ(tipsAt, (std::map<int, int>{{51, 13}, {2, 14}}));
    EXPECT_TRUE(shown(lesson().videoCameraIcon));
    EXPECT_EQ(runner->summary()["tutorial"], (nlohmann::json{{"part", 2}, {"demonstration", true}}));
}

// Steps through the whole demonstration, noting the counter whenever the held controls change, and
// compares that list with the expected script. It then checks the handover to the player in part
// 3.
TEST_F(TutorialScene, TheDemonstrationPressesUpThenRightThenLeftWithTheSkipButtonFromItsHundredthStep) {
    toDemonstration();
    struct Held {
        bool up, right, left;
        bool operator==(const Held& o) const { return up == o.up && right == o.right && left == o.left; }
    };
    std::vector<std::pair<int, Held>> changes;
    // Starts with nothing held, so the first press of up is itself recorded as a change.
    Held last{false, false, false};
    int skipFrom = -1;
    const Vec3 iconScale = lesson().videoCameraIcon->localScale();
    auto record = [&] {
        PlayerController& p = player();
        const Held now{p.up, p.right, p.left};
        if (!(now == last)) changes.push_back({lesson().secondAnimationTimeCounter, now});
        last = now;
        if (skipFrom < 0 && shown(lesson().skipButton)) skipFrom = lesson().secondAnimationTimeCounter;
    };
    // Recorded once before any stepping, since up is already held at count 1.
    record();
    while (lesson().part() == 2) {
        // The icon has pulsed since the step after it appeared: 20 steps up, 20 down.
        if (lesson().secondAnimationTimeCounter == 21) {
            EXPECT_NEAR(lesson().videoCameraIcon->localScale().x, iconScale.x + 0.2f, 1e-4);
        }
        if (lesson().secondAnimationTimeCounter == 41) {
            EXPECT_NEAR(lesson().videoCameraIcon->localScale().x, iconScale.x, 1e-4);
        }
        // A real key press in the middle of the stretch where right is held. If it reached the
        // player, an extra change would be recorded and the list would no longer match.
        if (lesson().secondAnimationTimeCounter == 150) engine().input().keyDown(Key::Left);
        if (lesson().secondAnimationTimeCounter == 160) engine().input().keyUp(Key::Left);
        EXPECT_TRUE(controlsHidden());
        step();
        record();
    }
    // The last entry, at 300, is the release of all three controls as part 3 begins.
    const std::vector<std::pair<int, Held>> expected{{1, {true, false, false}},
                                                     {100, {false, true, false}},
                                                     {200, {false, false, true}},
                                                     {300, {false, false, false}}};
    // Has to be an ASSERT: the loop below indexes both lists by the expected size.
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].first, expected[i].first) << "change " << i;
        EXPECT_TRUE(changes[i].second == expected[i].second) << "change " << i;
    }
    EXPECT_EQ(skipFrom, 101) << "shown once a hundred of its steps have run";

    // The tutorial's third part, at its end.
    EXPECT_EQ(lesson().part(), 3);
    EXPECT_EQ(tip(), 16);
    EXPECT_FALSE(shown(lesson().skipButton));
    EXPECT_FALSE(shown(lesson().videoCameraIcon));
    EXPECT_TRUE(shown(lesson().enemy));
    EXPECT_NEAR(playerAt().x, -0.5f, 1e-3);
    EXPECT_NEAR(playerAt().y, 0.38f, 1e-3);
    // The tip of part 3 is still open, so this is a frame and not a step. The old enemy's
    // reference is empty after it.
    frames(1);
    EXPECT_FALSE(lesson().enemy1) << "the demonstration's enemy is gone";
    closeTip();
    EXPECT_TRUE(controlsShown()) << "the player's own fight";
    // The flag is checked after a full step, not directly after the tip closes.
    step();
    EXPECT_FALSE(Tutorial::isVideoTutorialPlayedNow);
    engine().input().keyDown(Key::Right);
    frames(1);
    EXPECT_TRUE(player().right) << "the keys work again";
    engine().input().keyUp(Key::Right);
}

class TutorialSkip : public TutorialScene, public ::testing::WithParamInterface<int> {};

// Skips at different moments of the demonstration and expects the same clean start of part 3 from
// each.
TEST_P(TutorialSkip, SkippingGoesToPartThreeAtOnceWithNothingHeldAndNoMoreScriptedPresses) {
    toDemonstration();
    ASSERT_TRUE(stepUntil([&] { return lesson().secondAnimationTimeCounter >= GetParam(); }, 400));
    ASSERT_TRUE(shown(lesson().skipButton));
    std::string error;
    ASSERT_TRUE(clickScripted(engine(), "TutorialCanvas/SkipButton", error)) << error;
    EXPECT_EQ(lesson().part(), 3);
    EXPECT_EQ(sentCount("SecondSkipClick"), 1);
    EXPECT_EQ(tip(), 16);
    EXPECT_FALSE(shown(lesson().skipButton));
    EXPECT_FALSE(shown(lesson().videoCameraIcon));
    EXPECT_TRUE(shown(lesson().enemy));
    EXPECT_FALSE(player().up || player().right || player().left);
    closeTip();
    // The script ends at 300, so even a skip at 101 leaves 199 steps of it. Running 300 goes past
    // every press that could still have come.
    for (int i = 0; i < 300; ++i) {
        step();
        ASSERT_FALSE(player().up || player().right || player().left) << "step " << i << " after the skip";
    }
    // Called directly because the button is hidden by now. Neither the event nor the start of part
    // 3 may happen a second time.
    lesson().SkipButtonClick();
    EXPECT_EQ(sentCount("SecondSkipClick"), 1) << "after the demonstration the skip does nothing";
    EXPECT_EQ(sentCount("TutorialStartPart_3"), 1);
}

// 101 is the first count with the button shown, while right is held; 150 is in the middle of that
// stretch, and 250 is in the stretch with left held.
INSTANTIATE_TEST_SUITE_P(During, TutorialSkip, ::testing::Values(101, 150, 250),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Step" + std::to_string(param.param);
                         });

// Without a tip to open at part 3 nothing releases the control the demonstration holds but the
// lesson itself.
TEST_F(TutorialScene, ASkipWithNoTipToShowStillLetsGoOfTheDemonstrationsControl) {
    toDemonstration();
    ASSERT_TRUE(stepUntil([&] { return lesson().secondAnimationTimeCounter >= 150; }, 400));
    // Makes sure a control is really held, or the release checked below would prove nothing.
    ASSERT_TRUE(player().right);
    // Cutting the list to six entries takes away the tip that part 3 would open, which the hidden
    // panel below confirms.
    controller().getComponent<HintsController>()->hintsToPlay.resize(6);
    lesson().SkipButtonClick();
    EXPECT_FALSE(shown(hud().hintForPlayer));
    EXPECT_FALSE(player().right);
}

TEST_F(TutorialScene, PartThreeStartsWhenTheDemonstrationsEnemyIsAlreadyGone) {
    toDemonstration();
    // Part 3 removes this enemy itself, so its start has to cope with a reference that is already
    // empty.
    engine().destroy(*lesson().enemy1);
    ASSERT_TRUE(stepUntil([&] { return lesson().part() == 3; }, 400));
    EXPECT_TRUE(shown(lesson().enemy));
    EXPECT_EQ(tip(), 16);
}

// A player lost during the demonstration comes back and is the one flown from then on.
TEST_F(TutorialScene, TheDemonstrationFliesTheRespawnedPlayer) {
    toDemonstration();
    // Kept for comparison only; the object is gone after killPlayer().
    GameObject* first = lives().player.get();
    killPlayer();
    // The reference can be empty between the loss and the return, so a different pointer alone is
    // not enough. The limit of 100 keeps the return ahead of count 200, where the script turns to
    // left.
    ASSERT_TRUE(stepUntil([&] { return lives().player.get() != first && lives().player.get(); }, 100));
    ASSERT_TRUE(stepUntil([&] { return lesson().secondAnimationTimeCounter >= 100; }, 300));
    ASSERT_TRUE(lesson().demonstration());
    EXPECT_TRUE(player().right) << "the new player is flown right from the hundredth step";
}

// Leaving in the middle of the demonstration (the game-over panel's quit) must not leave the
// keyboard dead in the next scene.
TEST_F(TutorialScene, LeavingDuringTheDemonstrationGivesTheKeysBack) {
    toDemonstration();
    // Confirms the flag was set, so that finding it cleared in the next scene means something.
    ASSERT_TRUE(Tutorial::isVideoTutorialPlayedNow);
    hud().QuitButtonClick();
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "SelectLevel");
    EXPECT_FALSE(Tutorial::isVideoTutorialPlayedNow);
}

// The lesson's end: the part-3 enemy eliminated, the end panel, its next button to the level
// select. Nothing of it is stored, though the tutorial paid and was completed.
TEST_F(TutorialScene, EliminatingTheEnemyEndsTheTutorialAndLeavesTheStoreAsItWas) {
    GameStatus::setMoneyAmount(500);
    GameStatus::setUnlockedUpgrade(1, true);
    GameSaveController::SaveGame(engine());
    frames(1);
    GameSaveController::SaveGame(engine());  // with the tutorial counted as played, which its start writes
    // Every stored value that leaving the tutorial could touch, with the indexed arrays added one
    // key per element below.
    std::vector<std::string> keys{"moneyAmount", "gameSpeed",       "gameDifficulty",
                                  "gameVolume",  "gameMusicVolume", "tutorialWasPlayed"};
    for (const char* array : {"unlockedLevels", "completedLevels", "completedLevelsAnimation", "starsPerLevel"}) {
        for (int i = 0; i < Globals::numberOfLevels; ++i) keys.push_back(array + std::to_string(i));
    }
    for (int i = 0; i < Globals::numberOfUpgrades; ++i) keys.push_back("unlockedUpgrades" + std::to_string(i));
    for (int i = 0; i < Globals::numberOfHints; ++i) keys.push_back("shownHints" + std::to_string(i));
    auto snapshot = [&] {
        std::map<std::string, float> values;
        auto disk = onDisk();
        // Reads the key as both a float and an integer and adds them, so one map can hold values
        // of either type.
        for (const std::string& key : keys) values[key] = disk->getFloat(key) + static_cast<float>(disk->getInt(key));
        return values;
    };
    const auto before = snapshot();
    // The played flag must already be stored, or the tutorial's own write of it would make the two
    // snapshots differ.
    ASSERT_EQ(onDisk()->getInt("tutorialWasPlayed"), 1);

    toDemonstration();
    lesson().SkipButtonClick();
    closeTip();
    // Money and stars are earned on purpose: they count in memory, as the checks on level 15 show,
    // yet must not reach the store.
    controller().getComponent<GameController>()->addMoney(100);
    GameStatus::setLevelStarsCollected(2);
    // Destroying the enemy stands in for the fight; the lesson reacts to its being gone.
    engine().destroy(*lesson().enemy);
    ASSERT_TRUE(stepUntil([&] { return shown(hud().endGamePanel); }, 60));
    EXPECT_TRUE(GameStatus::GetCompletedLevel(15));
    EXPECT_EQ(GameStatus::getStarPerLevel(15), 2);
    EXPECT_FALSE(shown(hud().tutorialProgress));
    std::string error;
    ASSERT_TRUE(clickScripted(engine(), "LevelController/HUD/EndGamePanel/NextButton", error)) << error;
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 500) << "the level select reloads what was stored";
    EXPECT_TRUE(GameStatus::getUnlockedUpgrade(1)) << "the upgrades the tutorial set aside are back";
    EXPECT_FALSE(Tutorial::isVideoTutorialPlayedNow);
}

}  // namespace
}  // namespace zeplara::testing
