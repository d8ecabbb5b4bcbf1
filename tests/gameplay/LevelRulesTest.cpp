/*
 * Plays shipped levels frame by frame and pins down when a level counts as decided: the last enemy
 * gone, the time for balloons up, the destination entered, or GameOver called directly. A decision
 * sets one of the HUD's panel counters to PANEL_DELAY, and the panel itself shows 50 frames later,
 * so the tests read the counter first and the panel afterwards. The frame counts are exact and add
 * up across calls, so an extra frame in a test shifts its later expectations. The last two tests
 * cover the distance text, which is recomputed from the followed object's position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "level/DistanceLeft.h"
#include "level/GameOverBallonsCollected.h"
#include "level/GameOverEnemiesKilled.h"
#include "level/GameOverPlayerReachedDestination.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "sound/AudioController.h"
#include "state/Globals.h"

namespace zeplara::testing {
namespace {

class LevelRules : public HudFixture {
protected:
    // These accessors dereference the lookup unchecked, so a level must be open first, and
    // enemiesRule() must not be called once openQuietLevel has destroyed that rule.
    GameController& game() { return *controller().getComponent<GameController>(); }
    GameOverEnemiesKilled& enemiesRule() { return *controller().getComponent<GameOverEnemiesKilled>(); }
    UIButton& button(const ObjectRef& object) { return *object->getComponent<UIButton>(); }
    // Level_1 with nobody but the player: no chickens, no balloons, and not the chickens' rule.
    void openQuietLevel() {
        open("Level_1");
        withoutTipsOrLesson();
        for (const char* name : {"ChickenWhite", "ChickenBrown", "ChickenWhiteHigh", "BalloonGenerator"}) {
            engine().destroy(*engine().findObject(name));
        }
        // With its chickens gone this rule would win the level by itself and start the panel
        // counter the tests watch.
        engine().destroy(enemiesRule());
    }
    // Runs the player with the on-screen button for `count` frames.
    void run(const ObjectRef& control, int count) {
        button(control).firePress();
        frames(count);
        button(control).fireRelease();
    }
};

TEST_F(LevelRules, AnEmptyEnemyListWinsOnTheFirstStep) {
    open("Level_1");
    enemiesRule().enemies.clear();
    frames(1);
    EXPECT_TRUE(enemiesRule().conditionDone);
    // The counter still holds the full delay at the end of the deciding frame, so exactly 50 more
    // frames bring the panel.
    EXPECT_EQ(hud().endGamePanelCounter, CanvasController::PANEL_DELAY);
    frames(50);
    EXPECT_TRUE(shown(hud().endGamePanel));
}

TEST_F(LevelRules, TheLastEnemyGoneWinsThoughOthersStillReferToIt) {
    open("Level_1");
    frames(1);
    ASSERT_EQ(enemiesRule().enemies.size(), 3u);
    // A copy of the list, so the indices below stay valid whatever the rule does with its own
    // entries.
    std::vector<ObjectRef> kept = enemiesRule().enemies;
    // Another object's reference to the last enemy, besides the rule's and the test's own.
    GameObject& watcher = engine().createObject("Watcher");
    // The field serves here merely as a place to hold a reference to a chicken; the watcher has no
    // collider to be entered.
    watcher.addComponent<GameOverPlayerReachedDestination>().gameController = kept[2];
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_FALSE(enemiesRule().conditionDone) << i << " enemies gone";
        engine().destroy(*kept[i]);
        // Two frames: the destroyed object goes at the end of the first, and the rule can notice
        // it on the second.
        frames(2);
    }
    EXPECT_TRUE(enemiesRule().conditionDone);
    EXPECT_EQ(watcher.getComponent<GameOverPlayerReachedDestination>()->gameController.get(), nullptr)
        << "the enemy is really gone";
    frames(50);
    EXPECT_TRUE(shown(hud().endGamePanel));
    EXPECT_FALSE(shown(hud().gameOverPanel));
}

struct BalloonCase {
    int popped;
    bool wins;
};

// The cases sit on both sides of the limit: 99 balloons lose and 100 win.
class LevelRulesBalloons : public LevelRules, public ::testing::WithParamInterface<BalloonCase> {};

TEST_P(LevelRulesBalloons, TheBalloonsCountedAtTheEndOfTheTimeDecideTheLevel) {
    const BalloonCase& c = GetParam();
    openQuietLevel();
    controller().addComponent<GameOverBallonsCollected>();
    frames(1);
    for (int i = 0; i < c.popped; ++i) GameStatus::AddBalloonsCollected();
    // With the frame above this makes 1 + 6399 = 6400 steps, the last on which both counters must
    // still be 0; the 6401st decides.
    frames(6399);
    EXPECT_EQ(hud().endGamePanelCounter, 0) << "undecided on the 6400th step";
    EXPECT_EQ(hud().gameOverPanelCounter, 0) << "undecided on the 6400th step";
    frames(1);
    EXPECT_EQ(hud().endGamePanelCounter, c.wins ? CanvasController::PANEL_DELAY : 0);
    EXPECT_EQ(hud().gameOverPanelCounter, c.wins ? 0 : CanvasController::PANEL_DELAY);
    // Popped after the decision: too late either way.
    for (int i = 0; i < 5; ++i) GameStatus::AddBalloonsCollected();
    // The five late balloons would lift 99 to 104, past the limit of 100, yet that case must still
    // end in the game over panel.
    frames(50);
    EXPECT_EQ(shown(hud().endGamePanel), c.wins);
    EXPECT_EQ(shown(hud().gameOverPanel), !c.wins);
}

INSTANTIATE_TEST_SUITE_P(LevelRulesPopped, LevelRulesBalloons,
                         ::testing::Values(BalloonCase{0, false}, BalloonCase{99, false}, BalloonCase{100, true},
                                           BalloonCase{130, true}),
                         [](const ::testing::TestParamInfo<BalloonCase>& param) {
                             // The count is the test's name, such as 99Balloons, so two rows must
                             // not share a count.
                             return std::to_string(param.param.popped) + "Balloons";
                         });

TEST_F(LevelRules, TheDestinationIgnoresOthersAndEveryEntryOfThePlayerRestartsTheDelay) {
    openQuietLevel();
    frames(1);
    const Vec3 start = lives().player->position();
    GameObject& destination = engine().createObject("Destination");
    destination.setPosition({start.x + 0.8f, start.y + 0.2f, 0.0f});
    auto& area = destination.addComponent<BoxCollider>();
    // Centred on the destination, the area spans start.x + 0.75 to 0.85 and start.y - 0.3 to +
    // 0.7. The crate starts at start.y + 1.0 with half a height of 0.05, so it begins outside and
    // has to enter.
    area.setSize({0.1f, 1.0f});
    area.setTrigger(true);
    destination.addComponent<GameOverPlayerReachedDestination>().gameController = controller().handle();

    // A crate falls through the area.
    GameObject& crate = engine().createObject("Crate");
    crate.setTag(Tag::Crate);
    crate.setPosition({start.x + 0.8f, start.y + 1.0f, 0.0f});
    crate.addComponent<Body>();
    crate.addComponent<BoxCollider>().setSize({0.1f, 0.1f});
    frames(40);
    // Below start.y + 0.3 the crate's centre is well under the area's upper edge, so it has
    // entered; without this check an untouched counter would prove nothing.
    ASSERT_LT(crate.position().y, start.y + 0.3f) << "the crate fell through";
    EXPECT_EQ(hud().endGamePanelCounter, 0);
    engine().destroy(crate);  // out of the player's way

    // The player runs through, turns and comes back: each entry restarts the delay.
    button(hud().buttonRight).firePress();
    const int firstEntry = framesUntil([&] { return hud().endGamePanelCounter > 0; }, 150);
    ASSERT_GT(firstEntry, 0) << "the player reached the destination";
    EXPECT_EQ(hud().endGamePanelCounter, CanvasController::PANEL_DELAY);
    // Still holding right, the player leaves the area, which the second entry needs, and the
    // counter falls below its full value so that a restart can be seen.
    frames(30);
    button(hud().buttonRight).fireRelease();
    ASSERT_GT(lives().player->position().x, destination.position().x + 0.1f) << "through and out";
    const int before = hud().endGamePanelCounter;
    ASSERT_LT(before, CanvasController::PANEL_DELAY);
    button(hud().buttonLeft).firePress();
    // A rise above the earlier value can only be a restart. The limit of 15 keeps the total at 30
    // + 15 = 45 frames, short of the 50 at which the first entry's panel would open.
    const int secondEntry = framesUntil([&] { return hud().endGamePanelCounter > before; }, 15);
    button(hud().buttonLeft).fireRelease();
    ASSERT_GT(secondEntry, 0) << "the player came back in before the panel";
    EXPECT_EQ(hud().endGamePanelCounter, CanvasController::PANEL_DELAY);
    // Counted from the second entry: by the first one's delay the panel would already be open
    // here.
    frames(49);
    EXPECT_FALSE(shown(hud().endGamePanel));
    frames(1);
    EXPECT_TRUE(shown(hud().endGamePanel));
}

TEST_F(LevelRules, GameOverStopsThePropellerAndASecondCallRestartsTheDelay) {
    openQuietLevel();
    frames(20);  // the player's sounds are on
    button(hud().buttonUp).firePress();
    frames(10);
    // The sources come as a list and the propeller is told by its index, 1, so the order of the
    // player's audio components matters.
    auto sources = lives().player->getComponents<AudioSourceComponent>();
    ASSERT_GE(sources.size(), 2u);
    ASSERT_TRUE(sources[1]->isPlaying()) << "the propeller runs while flying";
    game().GameOver();
    // No frame runs in between, so the sound has to stop within the call itself.
    EXPECT_FALSE(sources[1]->isPlaying());
    EXPECT_EQ(hud().endGamePanelCounter, CanvasController::PANEL_DELAY);
    button(hud().buttonUp).fireRelease();
    frames(20);
    game().GameOver();
    // Now 20 + 49 = 69 frames after the first call, and the panel is still hidden because the
    // second call began the 50 anew.
    frames(49);
    EXPECT_FALSE(shown(hud().endGamePanel));
    frames(1);
    EXPECT_TRUE(shown(hud().endGamePanel));
}

struct DistanceCase {
    bool horizontal;
    float x;
    float y;
    const char* text;
};

TEST_F(LevelRules, TheDistanceTextReadsWhatIsLeftOfTheWay) {
    // Across, the way runs from x = -2.8 to 31.5, a length of 34.3: at 14.35 there is 17.15 left,
    // so 50%. Upwards it runs from y = -0.92 to 13.58, a length of 14.5: at 20 there is -6.42
    // left, so -44%. Nothing is clamped, and the other axis is ignored.
    const DistanceCase cases[] = {
        {true, 14.35f, 0.0f, "Distance: 50%"},  {true, -2.8f, 5.0f, "Distance: 100%"},
        {true, 31.5f, 0.0f, "Distance: 0%"},    {true, 40.0f, 0.0f, "Distance: -25%"},
        {true, -10.0f, 0.0f, "Distance: 121%"}, {false, 3.0f, -0.92f, "Distance: 100%"},
        {false, 0.0f, 13.58f, "Distance: 0%"},  {false, 0.0f, 6.33f, "Distance: 50%"},
        {false, 0.0f, 20.0f, "Distance: -44%"},
    };
    open("Level_1");
    GameObject& marker = engine().createObject("Marker");
    GameObject& label = engine().createObject("DistanceText");
    auto& text = label.addComponent<UIText>();
    auto& distance = label.addComponent<DistanceLeft>();
    // A bare object is enough as the player, since the text depends on its position alone.
    distance.player = marker.handle();
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal ? "x " : "y ") + std::to_string(c.horizontal ? c.x : c.y));
        distance.horizontal = c.horizontal;
        marker.setPosition({c.x, c.y, 0.0f});
        frames(1);
        EXPECT_EQ(text.text, c.text);
    }
}

// The text for a player at `x` on a horizontal journey.
std::string distanceAt(float x) {
    // Rounds to the nearest whole percent: at x = 40, -8.5 * 100 / 34.3 is -24.8, which reads
    // -25%.
    return "Distance: " + std::to_string(std::lrint((31.5 - static_cast<double>(x)) * 100.0 / 34.3)) + "%";
}

TEST_F(LevelRules, TheDistanceTextLetsGoOfTheFirstPlayerOnceItIsGone) {
    open("Level_1");
    GameObject& label = engine().createObject("DistanceText");
    auto& text = label.addComponent<UIText>();
    label.addComponent<DistanceLeft>().player = lives().player;
    frames(1);
    // Moves the first player away from the start, so that its last text differs from that of the
    // one respawned.
    run(hud().buttonRight, 60);
    killPlayer();
    frames(49);
    // Taken one frame before the respawn, so it is still the old player's text.
    const std::string last = text.text;
    frames(1);
    ASSERT_FALSE(player().isPlayerDead) << "respawned";
    const std::string followed = distanceAt(lives().player->position().x);
    ASSERT_NE(followed, last) << "the new player stands elsewhere than the old one fell";
    for (int step = 0; step < 20; ++step) {
        frames(1);
        // The text may keep the old reading or follow the new player, but a value from anywhere
        // else fails.
        ASSERT_TRUE(text.text == distanceAt(lives().player->position().x) || text.text == last) << text.text;
    }
}

}  // namespace
}  // namespace zeplara::testing
