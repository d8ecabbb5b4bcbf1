/*
 * Runs shipped levels headless and checks the HUD: score count-up, life icons, pause menu, hints,
 * end and game-over panels, and on-screen controls. Tests drive the canvas controller by calling
 * its click handlers or firing button presses, step a counted number of frames, then read back
 * what is shown, the time scale, the recorded events and the saved values. Much of the behaviour
 * is counted in frames, so the exact step counts are part of what is tested. Fields that the first
 * frame reads must be set between opening the scene and stepping it; tests that need this call
 * open() themselves, while the others use start().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "level/CanvasButtons.h"
#include "level/DisableWebGl.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "state/Globals.h"

namespace zeplara::testing {
namespace {

class HudInLevel : public HudFixture {
protected:
    // Tips and the lesson are switched off after the scene is loaded but before its first frame,
    // so neither can freeze time and upset the frame counts. On return one frame has already run.
    void start(const std::string& scene = "Level_1") {
        open(scene);
        withoutTipsOrLesson();
        frames(1);
    }
    // The object and its UIText are dereferenced unchecked, so pass a reference that is set and
    // carries a text.
    std::string text(const ObjectRef& object) { return object->getComponent<UIText>()->text; }
    UIButton& button(const ObjectRef& object) { return *object->getComponent<UIButton>(); }
    GameController& game() { return *controller().getComponent<GameController>(); }
    bool sent(const std::string& event) {
        // Searches the whole record of the run, so it tells that an event was sent but not when;
        // tests that care about order look at events() themselves.
        const auto all = events();
        return std::count(all.begin(), all.end(), event) > 0;
    }
    // Whether every sound source of the current player is switched on (or off, with false).
    bool playerAudioIs(bool on) {
        const auto sources = lives().player->getComponents<AudioSourceComponent>();
        // all_of is true for an empty list, so a player without sources would count as both on and
        // off; the emptiness check makes it fail either way.
        return !sources.empty() && std::all_of(sources.begin(), sources.end(),
                                               [on](const AudioSourceComponent* s) { return s->enabled() == on; });
    }
    // The power button is left out because its visibility also depends on owning a weapon;
    // HudPowerButton covers it.
    std::array<ObjectRef, 4> controls() {
        return {hud().buttonLeft, hud().buttonRight, hud().buttonUp, hud().buttonMenu};
    }
};

TEST_F(HudInLevel, TheEarningsCountUpOnlyWhileTheGameIsFrozen) {
    start();
    GameStatus::setLevelScore(10);
    frames(5);
    EXPECT_EQ(text(hud().score), "$0") << "no count-up while the game runs";
    EXPECT_EQ(hud().levelScoreCounter, 0);

    // Opening the menu sets the time scale to 0, which is what lets the count-up begin.
    hud().MenuButtonClick();
    std::vector<std::string> shownTexts;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        shownTexts.push_back(text(hud().score));
    }
    // One entry per frame. The shown value moves by 2 while it is 10 and 8 short of the score (0
    // to 2, 2 to 4), then by 1 from 6 short onwards, and rests at $10 without overshooting.
    const std::vector<std::string> expected{"$2", "$4", "$5", "$6", "$7", "$8", "$9", "$10", "$10", "$10"};
    EXPECT_EQ(shownTexts, expected);

    // A score that dropped below the shown count is met from above, not run away from.
    GameStatus::setLevelScore(7);
    shownTexts.clear();
    for (int i = 0; i < 4; ++i) {
        frames(1);
        shownTexts.push_back(text(hud().score));
    }
    // From 10 down to 7 the gap is 3, so the count takes three steps of 1 and then holds.
    const std::vector<std::string> down{"$9", "$8", "$7", "$7"};
    EXPECT_EQ(shownTexts, down);
}

// The best star count already stored, the stars collected in this run, and the count the store
// must hold afterwards: the larger of the two.
struct StarCase {
    int stored;
    int collected;
    int keptStored;
};

class HudStars : public HudInLevel, public ::testing::WithParamInterface<StarCase> {};

TEST_P(HudStars, TheEndPanelShowsTheStarsOfThisRunAndTheStoreKeepsTheBest) {
    const StarCase& c = GetParam();
    start();
    // Levels are counted from 0 here, so Level_1 is entry 0.
    GameStatus::setStarPerLevel(0, c.stored);
    GameStatus::setLevelStarsCollected(c.collected);
    game().GameOver();
    frames(50);
    ASSERT_TRUE(shown(hud().endGamePanel));
    // Four entries stand for results of 0 to 3 stars. Exactly one is shown, the one whose index
    // equals the stars collected, so a run with 2 stars shows entry 2 and hides 0, 1 and 3.
    ASSERT_EQ(hud().stars.size(), 4u);
    for (size_t i = 0; i < hud().stars.size(); ++i) {
        EXPECT_EQ(shown(hud().stars[i]), static_cast<int>(i) == c.collected) << "entry " << i;
    }
    EXPECT_EQ(GameStatus::getStarPerLevel(0), c.keptStored);
}

// A worse run (2 after 3), no stars at all, a better run (3 after 1) and a tie; only the better
// run changes the store.
INSTANTIATE_TEST_SUITE_P(HudStarCounts, HudStars,
                         ::testing::Values(StarCase{3, 2, 3}, StarCase{0, 0, 0}, StarCase{1, 3, 3}, StarCase{2, 2, 2}),
                         [](const ::testing::TestParamInfo<StarCase>& param) {
                             return "Stored" + std::to_string(param.param.stored) + "Collected" +
                                    std::to_string(param.param.collected);
                         });

TEST_F(HudInLevel, TheEndPanelFollowsAWinFiftyStepsLaterAndFreezesTheCompletedLevel) {
    start();
    // Despite its name, GameOver() on the game controller is the win: it leads to the end panel
    // and the LevelCompleted event. A loss goes through StartShowingGameOverPanel().
    game().GameOver();
    // 49 frames and then one more pin the delay to exactly 50 steps; neither the panel nor the
    // completed flag may appear a step early.
    frames(49);
    EXPECT_FALSE(shown(hud().endGamePanel));
    EXPECT_FALSE(GameStatus::GetCompletedLevel(0));
    frames(1);
    ASSERT_TRUE(shown(hud().endGamePanel));
    EXPECT_TRUE(GameStatus::GetCompletedLevel(0));
    EXPECT_TRUE(sent("LevelCompleted_0"));
    GameObject& panel = *hud().endGamePanel;
    // The panel's buttons are addressed by position, so reordering its children in the scene
    // breaks this check; the name comparison below makes such a change easy to spot.
    ASSERT_NE(panel.child(3), nullptr);
    EXPECT_EQ(panel.child(3)->name(), "RestartButton");
    EXPECT_FALSE(panel.child(3)->activeSelf()) << "the end panel's restart button is hidden";
    EXPECT_TRUE(panel.child(4)->activeInTree()) << "its next button is there";
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    for (const ObjectRef& control : controls()) EXPECT_FALSE(shown(control)) << control->name();
    EXPECT_TRUE(playerAudioIs(false));
    // The count is taken after the player's own sources were found switched off, so the fanfare
    // must not depend on them.
    EXPECT_EQ(played("levelCompleted"), 1) << "the fanfare is heard though the player is silenced";
    EXPECT_FALSE(shown(hud().gameOverPanel));
}

// A scene, its level number counted from 0, and whether the next button writes the completion to
// disk.
struct NextCase {
    const char* scene;
    int level;
    bool saves;
};

class HudNextButton : public HudInLevel, public ::testing::WithParamInterface<NextCase> {};

TEST_P(HudNextButton, CompletingMarksTheLevelAndTheNextButtonSavesOutsideTheTutorial) {
    const NextCase& c = GetParam();
    start(c.scene);
    game().GameOver();
    frames(50);
    ASSERT_TRUE(shown(hud().endGamePanel));
    EXPECT_TRUE(GameStatus::GetCompletedLevel(c.level));
    EXPECT_TRUE(sent("LevelCompleted_" + std::to_string(c.level)));
    const std::string completedKey = "completedLevels" + std::to_string(c.level);
    // Completion is tracked in two places: the game status knows it as soon as the panel shows,
    // while the store still reads 0 until the next button is pressed.
    EXPECT_EQ(store().getInt(completedKey), 0) << "the panel itself saves nothing";

    hud().GoToNextLevel();
    EXPECT_EQ(events().back(), "GoToSelectLevelScene");
    EXPECT_EQ(engine().time().timeScale(), 0.0f) << "frozen until the next scene starts";
    // Reads the saved file instead of the live store, so a value that was set but not written out
    // would fail. For the Tutorial the key must stay 0.
    EXPECT_EQ(onDisk()->getInt(completedKey), c.saves ? 1 : 0);
    // The scene change is not immediate: the request is made in GoToNextLevel(), and the new scene
    // is expected after two frames.
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
}

INSTANTIATE_TEST_SUITE_P(HudScenes, HudNextButton,
                         ::testing::Values(NextCase{"Level_1", 0, true}, NextCase{"Level_3", 2, true},
                                           NextCase{"Tutorial", 15, false}),
                         [](const ::testing::TestParamInfo<NextCase>& param) {
                             return std::string(param.param.scene);
                         });

// The lives given to the player and the icon pairs expected in the row. They differ in the
// Tutorial, where 3 lives still show a single pair.
struct IconsCase {
    const char* scene;
    int lives;
    size_t pairs;
};

class HudLifeIcons : public HudInLevel, public ::testing::WithParamInterface<IconsCase> {};

TEST_P(HudLifeIcons, OnePairOfIconsPerLifeSixtyUnitsApart) {
    const IconsCase& c = GetParam();
    open(c.scene);
    // Set before the first frame, because that frame builds the row from the number of lives.
    // start() would already have stepped it.
    lives().playerLives = c.lives;
    frames(1);
    GameObject& row = *hud().lives;
    ASSERT_EQ(row.children().size(), 2 * c.pairs);
    // The first pair is the reference: later pairs must repeat its positions, shifted sideways
    // only.
    const Vec2 icon = row.child(0)->getComponent<RectTransform>()->anchoredPosition;
    const Vec2 companion = row.child(1)->getComponent<RectTransform>()->anchoredPosition;
    for (size_t k = 0; k < c.pairs; ++k) {
        // Life 0 sits at offset 0, life 1 at 60 and life 2 at 120, for the icon and its companion
        // alike.
        const float offset = 60.0f * static_cast<float>(k);
        for (size_t part = 0; part < 2; ++part) {
            GameObject& copy = *row.child(2 * k + part);
            const Vec2 first = part == 0 ? icon : companion;
            const Vec2 at = copy.getComponent<RectTransform>()->anchoredPosition;
            EXPECT_FLOAT_EQ(at.x, first.x + offset) << "life " << k << " part " << part;
            EXPECT_FLOAT_EQ(at.y, first.y) << "life " << k << " part " << part;
            EXPECT_EQ(copy.localScale(), (Vec3{1.0f, 1.0f, 1.0f}));
            // Copies keep the name of the child they repeat, without any suffix.
            EXPECT_EQ(copy.name(), row.child(part)->name());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HudLivesShown, HudLifeIcons,
                         ::testing::Values(IconsCase{"Level_1", 1, 1}, IconsCase{"Level_1", 2, 2},
                                           IconsCase{"Level_1", 3, 3}, IconsCase{"Tutorial", 3, 1}),
                         [](const ::testing::TestParamInfo<IconsCase>& param) {
                             return std::string(param.param.scene) + std::to_string(param.param.lives) + "Lives";
                         });

// Which child of the row blinks, when it flips and how it ends. With three pairs the third life's
// icon is child 4 (2 * 2); the Tutorial has one pair, so its icon is child 0.
struct BlinkCase {
    const char* scene;
    size_t iconChild;
    // The blink counter at each step the icon changed its look.
    std::vector<int> changedAt;
    // Follows from the number of flips, starting visible: nine flips in Level_1 end hidden, eight
    // in the Tutorial end visible because the flip at 0 is absent.
    bool endsVisible;
};

class HudLifeBlink : public HudInLevel, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(HudLifeBlink, TheFirstOfThreeLivesLostBlinksItsIcon) {
    const BlinkCase& c = GetParam();
    open(c.scene);
    withoutTipsOrLesson();
    lives().playerLives = 3;
    frames(1);
    GameObject& row = *hud().lives;
    UIImage& icon = *row.child(c.iconChild)->getComponent<UIImage>();
    killPlayer();
    std::vector<int> changedAt;
    bool visible = icon.enabled();
    // 80 steps run well past the end of the blink, so a flip after the counter has run out would
    // be recorded too and spoil the list.
    for (int step = 0; step < 80; ++step) {
        frames(1);
        // The counter is read after the frame that flipped the icon, so the expected values are
        // those left at the end of that step.
        if (icon.enabled() != visible) changedAt.push_back(hud().livesBlinkCounter);
        visible = icon.enabled();
    }
    EXPECT_EQ(changedAt, c.changedAt);
    EXPECT_EQ(icon.enabled(), c.endsVisible);
    // Even children are the icons; the companions at odd places are not checked. No icon but the
    // lost life's may be hidden.
    for (size_t i = 0; i < row.children().size(); i += 2) {
        if (i == c.iconChild) continue;
        EXPECT_TRUE(row.child(i)->getComponent<UIImage>()->enabled()) << "icon " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(HudBlinkScenes, HudLifeBlink,
                         ::testing::Values(BlinkCase{"Level_1", 4, {40, 35, 30, 25, 20, 15, 10, 5, 0}, false},
                                           BlinkCase{"Tutorial", 0, {40, 35, 30, 25, 20, 15, 10, 5}, true}),
                         [](const ::testing::TestParamInfo<BlinkCase>& param) {
                             return std::string(param.param.scene);
                         });

struct PowerCase {
    const char* name;
    bool weaponOwned;
};

class HudPowerButton : public HudInLevel, public ::testing::WithParamInterface<PowerCase> {};

// The button's visibility is checked at start, under pause, after resuming and after a direct
// call, since showing the controls again must not bring back a button the player has no weapon
// for.
TEST_P(HudPowerButton, ThePowerButtonIsShownAroundPausesOnlyWithAWeapon) {
    const PowerCase& c = GetParam();
    // After the store has been loaded, before anything has started.
    open("Level_1");
    // Clears every upgrade first, so that upgrade 8 alone decides the outcome, whatever the loaded
    // store contained.
    for (int i = 0; i < Globals::numberOfUpgrades; ++i) GameStatus::setUnlockedUpgrade(i, false);
    GameStatus::setUnlockedUpgrade(8, c.weaponOwned);
    frames(1);
    EXPECT_EQ(shown(hud().buttonPower), c.weaponOwned) << "at start";
    hud().MenuButtonClick();
    frames(1);
    EXPECT_FALSE(shown(hud().buttonPower)) << "paused";
    hud().ResumeButtonClick();
    frames(1);
    EXPECT_EQ(shown(hud().buttonPower), c.weaponOwned) << "resumed";
    for (const ObjectRef& control : controls()) EXPECT_TRUE(shown(control)) << control->name();
    // Calls the shared switch directly, without a frame in between, so the weapon condition has to
    // hold inside setButtonsActive() itself.
    hud().setButtonsActive(true);
    EXPECT_EQ(shown(hud().buttonPower), c.weaponOwned) << "shown again directly";
}

INSTANTIATE_TEST_SUITE_P(HudWeapons, HudPowerButton,
                         ::testing::Values(PowerCase{"NoWeapon", false}, PowerCase{"Chestnut", true}),
                         [](const ::testing::TestParamInfo<PowerCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(HudInLevel, PauseReleasesHeldControlsHidesTheButtonsAndResumeUndoesIt) {
    start();
    frames(20);  // past the first steps, when the player's sounds switch on
    ASSERT_TRUE(playerAudioIs(true));
    button(hud().buttonLeft).firePress();
    button(hud().buttonUp).firePress();
    ASSERT_TRUE(player().left);
    ASSERT_TRUE(player().up);
    hud().MenuButtonClick();
    // No frame has run since the click, so the held flags must be cleared by the pause call
    // itself. Otherwise a finger lifted from a button that is now hidden could leave the player
    // moving after resume.
    EXPECT_FALSE(player().left);
    EXPECT_FALSE(player().up);
    for (const ObjectRef& control : controls()) EXPECT_FALSE(shown(control)) << control->name();
    EXPECT_TRUE(shown(hud().menuPanel));
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    EXPECT_TRUE(playerAudioIs(false));
    const Vec3 at = lives().player->position();
    frames(10);
    EXPECT_EQ(lives().player->position(), at) << "nothing moves while paused";

    hud().ResumeButtonClick();
    for (const ObjectRef& control : controls()) EXPECT_TRUE(shown(control)) << control->name();
    EXPECT_FALSE(shown(hud().menuPanel));
    // Resume restores the configured game speed, which need not be 1.
    EXPECT_EQ(engine().time().timeScale(), GameStatus::getGameSpeed());
    EXPECT_TRUE(playerAudioIs(true));
}

// A phone's habit: leaving the game mid-level finds it paused on return. A scripted run plays
// on, and a tip or a panel already on screen is left as it is, with no pause menu over it.
TEST_F(HudInLevel, GoingToTheBackgroundLeavesThePauseMenuOpenUnlessAScriptDrivesTheRun) {
    // The two sets of options differ in the input file alone: a run that has one counts as
    // scripted and must not be paused.
    RunOptions played;
    RunOptions scripted;
    scripted.inputFile = "moves.txt";

    start();
    frames(20);
    EXPECT_FALSE(pauseForBackground(engine(), scripted));
    EXPECT_FALSE(shown(hud().menuPanel));
    EXPECT_GT(engine().time().timeScale(), 0.0f);

    EXPECT_TRUE(pauseForBackground(engine(), played));
    EXPECT_TRUE(shown(hud().menuPanel));
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    // The return value tells whether this call opened the menu, so it is false when the menu is
    // already up.
    EXPECT_FALSE(pauseForBackground(engine(), played)) << "a second loss keeps the one menu";
    hud().ResumeButtonClick();
    EXPECT_FALSE(shown(hud().menuPanel));

    // A hint freezes the game without the pause menu. It has to be closed again before the
    // game-over case below, or that case would not be tested by itself.
    hud().ShowHintForPlayer("a tip", nullptr);
    EXPECT_FALSE(pauseForBackground(engine(), played));
    EXPECT_FALSE(shown(hud().menuPanel));
    hud().CloseHintForPlayer();

    hud().ShowGameOverPanel();
    EXPECT_FALSE(pauseForBackground(engine(), played));
    EXPECT_FALSE(shown(hud().menuPanel));
}

// Pointers to members let one test body cover both panels: the counter that delays a panel and the
// panel it brings up.
struct DelayCase {
    const char* name;
    int CanvasController::*counter;
    ObjectRef CanvasController::*panel;
};

class HudPanelDelay : public HudInLevel, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(HudPanelDelay, PausingDuringTheDelayPostponesThePanelUntilPlayResumes) {
    const DelayCase& c = GetParam();
    start();
    // Starts the countdown by setting the counter directly, so neither a win nor a loss has to be
    // played.
    hud().*c.counter = CanvasController::PANEL_DELAY;
    frames(20);
    hud().MenuButtonClick();
    frames(100);
    EXPECT_FALSE(shown(hud().*c.panel));
    // 20 frames of play bring the counter to 30, and the 100 paused frames leave it there. After
    // resuming, 29 frames are one short and the 30th shows the panel.
    EXPECT_EQ(hud().*c.counter, 30);
    hud().ResumeButtonClick();
    frames(29);
    EXPECT_FALSE(shown(hud().*c.panel));
    frames(1);
    EXPECT_TRUE(shown(hud().*c.panel));
}

INSTANTIATE_TEST_SUITE_P(
    HudPanels, HudPanelDelay,
    ::testing::Values(DelayCase{"EndGame", &CanvasController::endGamePanelCounter, &CanvasController::endGamePanel},
                      DelayCase{"GameOver", &CanvasController::gameOverPanelCounter, &CanvasController::gameOverPanel}),
    [](const ::testing::TestParamInfo<DelayCase>& param) { return std::string(param.param.name); });

TEST_F(HudInLevel, AWinAndALossOnTheSameStepShowBothPanelsTheEndPanelFirst) {
    start();
    game().GameOver();
    // Both countdowns start between the same two frames, so they run out on the same step. The
    // first panel freezing the game must not stop the second from showing.
    hud().StartShowingGameOverPanel();
    frames(50);
    EXPECT_TRUE(shown(hud().endGamePanel));
    EXPECT_TRUE(shown(hud().gameOverPanel));
    // Keeps a copy of the events, so that both searches yield iterators into one container and can
    // be compared.
    const auto all = events();
    const auto won = std::find(all.begin(), all.end(), "LevelCompleted_0");
    const auto lost = std::find(all.begin(), all.end(), "GameOverLevel_0");
    // Checked fatally before the comparison: a missing event gives end(), which would make the
    // order below meaningless.
    ASSERT_NE(won, all.end());
    ASSERT_NE(lost, all.end());
    EXPECT_LT(won, lost);
}

TEST_F(HudInLevel, TheGameOverPanelFreezesAndReportsTheLevel) {
    start("Level_3");
    hud().StartShowingGameOverPanel();
    frames(50);
    ASSERT_TRUE(shown(hud().gameOverPanel));
    // Level_3 is reported as 2, since levels are numbered from 0. It is also the last event, so
    // nothing is sent after it.
    EXPECT_EQ(events().back(), "GameOverLevel_2");
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    for (const ObjectRef& control : controls()) EXPECT_FALSE(shown(control)) << control->name();
    EXPECT_FALSE(shown(hud().endGamePanel));
    EXPECT_FALSE(GameStatus::GetCompletedLevel(2));
}

TEST_F(HudInLevel, AHintFreezesWithItsTextAndPictureUntilClosed) {
    start();
    // Held down so that the hint has something to release; as with the pause menu, player().right
    // must be false right after the call.
    button(hud().buttonRight).firePress();
    GameObject* background = engine().findObject("Background");
    ASSERT_NE(background, nullptr);
    hud().ShowHintForPlayer("Pop every balloon", background);
    EXPECT_TRUE(shown(hud().hintForPlayer));
    EXPECT_EQ(text(hud().hintForPlayerDescription), "Pop every balloon");
    // The hint takes its picture from a world object's SpriteRenderer and shows it through a
    // UIImage, so the sprite names are compared across the two component types.
    EXPECT_EQ(hud().hintForPlayerImage->getComponent<UIImage>()->spriteName(),
              background->getComponent<SpriteRenderer>()->sprite.name);
    EXPECT_FALSE(player().right);
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    for (const ObjectRef& control : controls()) EXPECT_FALSE(shown(control)) << control->name();

    hud().CloseHintForPlayer();
    EXPECT_FALSE(shown(hud().hintForPlayer));
    EXPECT_EQ(engine().time().timeScale(), GameStatus::getGameSpeed());
    for (const ObjectRef& control : controls()) EXPECT_TRUE(shown(control)) << control->name();
}

// The HUD's balloon counter stays away unless the level references it, as levels won by popping
// balloons do; then it counts them.
TEST_F(HudInLevel, TheBalloonCounterShowsOnlyInALevelThatReferencesIt) {
    for (bool counted : {false, true}) {
        open("Level_3");
        withoutTipsOrLesson();
        // Has to come before the first frame, because the counter's visibility is already checked
        // after that single step.
        if (counted) hud().balloonsColected = hudObject("BalloonCounter/Count").handle();
        frames(1);
        EXPECT_EQ(hudObject("BalloonCounter").activeInTree(), counted);
        GameStatus::AddBalloonsCollected();
        GameStatus::AddBalloonsCollected();
        frames(1);
        if (counted) {
            // The first pass also added two balloons, so reading 2 and not 4 shows that the count
            // starts afresh when the level is opened again.
            EXPECT_EQ(text(hud().balloonsColected), "2");
        }
    }
}

// ---- on-screen controls ----

struct LayoutRow {
    // The expected rectangle of one control and of the icon that is its first child. The icon's
    // position is measured from the button's pivot, so it does not depend on how the icon is
    // anchored.
    ObjectRef CanvasController::*button;
    Vec2 anchoredPosition;
    Vec2 size;
    Vec2 iconPosition;
    Vec2 iconSize;
};

// Where an element's pivot sits from its parent's pivot, whatever its anchors.
Vec2 fromParentPivot(const GameObject& element) {
    // Turns the anchor into an offset from the parent's pivot and adds the element's own offsets.
    // With a parent 300 wide, pivot 0.5 and anchor 0, the anchor lies at (0 - 0.5) * 300 = -150,
    // so an anchored x of 200 gives 50. It reads anchorMin alone, so it suits elements whose two
    // anchors coincide, in a parent whose sizeDelta is its full size.
    const auto& rect = *element.getComponent<RectTransform>();
    const auto& parent = *element.parent()->getComponent<RectTransform>();
    return {
        (rect.anchorMin.x - parent.pivot.x) * parent.sizeDelta.x + rect.anchoredPosition.x + element.localPosition().x,
        (rect.anchorMin.y - parent.pivot.y) * parent.sizeDelta.y + rect.anchoredPosition.y + element.localPosition().y};
}

TEST_F(HudInLevel, EveryLevelGetsTheSameControlsLayout) {
    start();
    const LayoutRow rows[] = {
        {&CanvasController::buttonLeft, {125.0f, 150.0f}, {250.0f, 300.0f}, {0.0f, 27.0f}, {200.0f, 200.0f}},
        {&CanvasController::buttonRight, {402.5f, 151.8f}, {315.0f, 300.0f}, {57.5f, 20.0f}, {200.0f, 200.0f}},
        {&CanvasController::buttonUp, {-125.0f, 150.0f}, {300.0f, 250.0f}, {-24.0f, 0.0f}, {200.0f, 200.0f}},
        {&CanvasController::buttonPower, {-400.0f, 150.0f}, {300.0f, 300.0f}, {50.0f, -21.0f}, {200.0f, 200.0f}},
    };
    // Whatever a scene says, and with an icon anchored in a corner of its button.
    for (const LayoutRow& row : rows) {
        GameObject& button = *(hud().*row.button);
        // Deliberately wrong values, different from the expected ones, so the checks below pass
        // only if the call really rewrites position and size.
        button.getComponent<RectTransform>()->anchoredPosition = {1.0f, 2.0f};
        button.getComponent<RectTransform>()->sizeDelta = {10.0f, 20.0f};
        auto& icon = *button.child(0)->getComponent<RectTransform>();
        icon.anchoredPosition = {3.0f, 4.0f};
        icon.sizeDelta = {5.0f, 6.0f};
    }
    // Moving the anchors to a corner changes what the same anchoredPosition means, so the layout
    // has to compensate for it to keep the icon in place.
    auto& cornered = *hud().buttonPower->child(0)->getComponent<RectTransform>();
    cornered.anchorMin = cornered.anchorMax = {0.0f, 0.0f};

    hud().SetButtonsPositionAndSize();
    for (const LayoutRow& row : rows) {
        GameObject& button = *(hud().*row.button);
        SCOPED_TRACE(button.name());
        const auto& rect = *button.getComponent<RectTransform>();
        EXPECT_FLOAT_EQ(rect.anchoredPosition.x, row.anchoredPosition.x);
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, row.anchoredPosition.y);
        EXPECT_FLOAT_EQ(rect.sizeDelta.x, row.size.x);
        EXPECT_FLOAT_EQ(rect.sizeDelta.y, row.size.y);
        GameObject& icon = *button.child(0);
        const Vec2 local = fromParentPivot(icon);
        // Compared with a tolerance because the value is a sum of products in float; the plain
        // fields are compared more tightly.
        EXPECT_NEAR(local.x, row.iconPosition.x, 1e-3f);
        EXPECT_NEAR(local.y, row.iconPosition.y, 1e-3f);
        EXPECT_FLOAT_EQ(icon.getComponent<RectTransform>()->sizeDelta.x, row.iconSize.x);
        EXPECT_FLOAT_EQ(icon.getComponent<RectTransform>()->sizeDelta.y, row.iconSize.y);
    }
}

// The HUD's template is the one home of the layout: what it says is where every level puts them.
TEST_F(HudInLevel, TheControlsGoWhereTheHudTemplatePutsThem) {
    start();
    const ObjectTemplate* made = engine().findTemplate("LevelController");
    ASSERT_NE(made, nullptr);
    struct Move {
        const char* path;
        Vec2 anchoredPosition;
        Vec2 size;
    };
    for (const Move& move : {Move{"HUD/ButtonLeft", {140.0f, 170.0f}, {260.0f, 280.0f}},
                             Move{"HUD/ButtonPower/Icon", {40.0f, -10.0f}, {180.0f, 190.0f}}}) {
        // Edits the template's prototype and not the live HUD, so the new numbers can reach the
        // buttons only if the call below reads the template again.
        auto& placed = *made->prototype->find(move.path)->getComponent<RectTransform>();
        placed.anchoredPosition = move.anchoredPosition;
        placed.sizeDelta = move.size;
    }
    hud().SetButtonsPositionAndSize();
    const auto& left = *hud().buttonLeft->getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(left.anchoredPosition.x, 140.0f);
    EXPECT_FLOAT_EQ(left.sizeDelta.y, 280.0f);
    // The second path names an icon, so both levels of the layout, a button and its child, are
    // seen to come from the template.
    const auto& icon = *hud().buttonPower->child(0)->getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(icon.anchoredPosition.y, -10.0f);
    EXPECT_FLOAT_EQ(icon.sizeDelta.x, 180.0f);
    const auto& up = *hud().buttonUp->getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(up.anchoredPosition.x, -125.0f) << "a button the template keeps stays";
}

TEST_F(HudInLevel, TheShippedControlsSwapTheirIconWhileHeld) {
    start();
    for (const ObjectRef& control : {hud().buttonLeft, hud().buttonRight, hud().buttonUp}) {
        GameObject& object = *control;
        SCOPED_TRACE(object.name());
        const auto* buttons = object.getComponent<CanvasButtons>();
        ASSERT_NE(buttons, nullptr);
        // The component refers to two objects that serve as picture sources: their sprite names
        // are what the icon is expected to carry when released and when held.
        const std::string normal = buttons->buttonSpriteNormal->getComponent<UIImage>()->spriteName();
        const std::string clicked = buttons->buttonSpriteClicked->getComponent<UIImage>()->spriteName();
        // If both pictures were the same, the swap could not be observed and the checks below
        // would pass regardless.
        ASSERT_NE(normal, clicked);
        UIImage& icon = *object.child(0)->getComponent<UIImage>();
        const std::string own = object.getComponent<UIImage>()->spriteName();
        button(control).firePress();
        EXPECT_EQ(icon.spriteName(), clicked);
        button(control).fireRelease();
        EXPECT_EQ(icon.spriteName(), normal);
        EXPECT_EQ(object.getComponent<UIImage>()->spriteName(), own) << "the button's own picture is left alone";
    }
}

// The shape of the button: whether it has a child, and whether that child carries a picture. The
// second flag matters only when the first is set.
struct SwapCase {
    const char* name;
    bool child;
    bool childHasImage;
};

class HudButtonPicture : public HudInLevel, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(HudButtonPicture, APictureOnTheFirstChildIsSwappedElseTheButtonsOwn) {
    const SwapCase& c = GetParam();
    start();
    GameObject& normal = engine().createObject("Normal");
    normal.addComponent<UIImage>().setSprite("hud_arrow_left");
    GameObject& clicked = engine().createObject("Clicked");
    clicked.addComponent<UIImage>().setSprite("hud_arrow_left_pressed");
    GameObject& object = engine().createObject("Button");
    UIImage& own = object.addComponent<UIImage>();
    own.setSprite("hud_arrow_left");
    UIImage* childImage = nullptr;
    if (c.child) {
        GameObject& child = engine().createObject("Icon", &object);
        if (c.childHasImage) {
            childImage = &child.addComponent<UIImage>();
            childImage->setSprite("hud_arrow_left");
        }
    }
    auto& buttons = object.addComponent<CanvasButtons>();
    buttons.buttonSpriteNormal = normal.handle();
    buttons.buttonSpriteClicked = clicked.handle();
    // The expected target: the child's picture if there is one, otherwise the button's own. A
    // child without a picture therefore falls back to the button, just like no child at all.
    UIImage& swapped = childImage ? *childImage : own;
    UIImage* untouched = childImage ? &own : nullptr;

    // Calls the handlers directly, because this hand-made object has no UIButton to fire a press
    // through.
    buttons.OnButtonDown();
    EXPECT_EQ(swapped.spriteName(), "hud_arrow_left_pressed");
    if (untouched) {
        EXPECT_EQ(untouched->spriteName(), "hud_arrow_left");
    }
    buttons.OnButtonUp();
    EXPECT_EQ(swapped.spriteName(), "hud_arrow_left");
}

INSTANTIATE_TEST_SUITE_P(HudButtonShapes, HudButtonPicture,
                         ::testing::Values(SwapCase{"PictureOnChild", true, true}, SwapCase{"NoChildren", false, false},
                                           SwapCase{"ChildWithoutPicture", true, false}),
                         [](const ::testing::TestParamInfo<SwapCase>& param) { return std::string(param.param.name); });

struct DeviceCase {
    const char* name;
    bool showForMobile;
};

class HudDeviceOnly : public HudInLevel, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(HudDeviceOnly, AnObjectForOtherDevicesIsHiddenFromItsFirstFrame) {
    const DeviceCase& c = GetParam();
    start();
    // Made inside an inactive parent so the field is set before the object comes to life, as a
    // scene sets it.
    GameObject& holder = engine().createObject("Holder");
    holder.setActive(false);
    GameObject& object = engine().createObject("DesktopHint", &holder);
    object.addComponent<UIImage>().setSprite("hud_coin");
    object.addComponent<DisableWebGl>().showForMobile = c.showForMobile;
    // Waking the parent brings the object to life with its field already set. The check straight
    // after it, before a frame runs, rules out the object being visible for even one frame.
    holder.setActive(true);
    EXPECT_EQ(object.activeInTree(), c.showForMobile) << "before its first frame";
    // A few more frames make sure the object does not change its state later on.
    frames(3);
    EXPECT_EQ(object.activeInTree(), c.showForMobile);
}

INSTANTIATE_TEST_SUITE_P(HudDevices, HudDeviceOnly,
                         ::testing::Values(DeviceCase{"DesktopOnly", false}, DeviceCase{"Mobile", true}),
                         [](const ::testing::TestParamInfo<DeviceCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace zeplara::testing
