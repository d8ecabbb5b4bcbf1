/*
 * Kills the player in a loaded level and checks, frame by frame, what follows: a life is taken,
 * its icon blinks, and either a new player appears at the start or the game-over panel opens. The
 * tests advance time with frames() and rely on exact counts, in which the first frame after
 * killPlayer() is the one that notices the death. Refs taken before a death are kept to show
 * whether the player object was replaced. Further tests cover held controls, attached button
 * handlers and starts that kill the player by themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "platform/core/Collider.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "presentation/CameraController.h"

namespace zeplara::testing {
namespace {

// Fixture for the tests that play Level_1. A test calls start() first, because the helpers read
// objects that the open level provides.
class LivesInLevel : public HudFixture {
protected:
    // Opens Level_1 with `count` lives and runs its first frame.
    void start(int count = 2) {
        open("Level_1");
        lives().playerLives = count;
        // Read before the first frame runs, so this is the scene's own position, not one the
        // player has already drifted to.
        startPoint = lives().player->position();
        frames(1);
    }
    UIButton& button(const ObjectRef& object) { return *object->getComponent<UIButton>(); }
    // A life's icon sits at twice its number among the children: life 0 is child 0, life 1 is
    // child 2.
    UIImage& lifeIcon(int life) { return *hud().lives->child(static_cast<size_t>(2 * life))->getComponent<UIImage>(); }
    // Where the scene puts the player.
    Vec3 startPoint;
    // Counts players that are active in the tree, so an inactive object holding a PlayerController
    // does not add to the result.
    int playersInScene() {
        int count = 0;
        for (GameObject* object : engine().allObjects()) {
            if (object->activeInTree() && object->getComponent<PlayerController>()) ++count;
        }
        return count;
    }
};

// How many components of each type each object of the tree has, by name path: what a copy must
// reproduce.
using Parts = std::map<std::string, int>;
// Walks the tree depth first and extends the path on the way down, giving keys such as
// "/Root/Child:Type". Siblings with the same name share a key, so their counts add up instead of
// overwriting each other.
void countParts(const GameObject& object, const std::string& path, Parts& parts) {
    const std::string here = path + "/" + object.name();
    for (const auto& component : object.components()) ++parts[here + ":" + component->typeName()];
    for (const auto& child : object.children()) countParts(*child, here, parts);
}
Parts partsOf(const GameObject& object) {
    // The path starts empty, so the root's own name is part of each key and two trees compare
    // equal only if their roots share a name too.
    Parts parts;
    countParts(object, "", parts);
    return parts;
}

// Follows one death through all 50 steps of the respawn. The player first moves away and turns
// round, so that a new player with the old position or facing would be noticed.
TEST_F(LivesInLevel, FirstDeathBlinksLifeOneAndRespawnsAtTheStartOnTheFiftiethStep) {
    start();
    const bool startFacing = player().facingRight();
    const int startBalloons = player().balloonCount();
    // Run away from the start, turn left and let go, then die.
    button(hud().buttonRight).firePress();
    frames(60);
    button(hud().buttonRight).fireRelease();
    button(hud().buttonLeft).firePress();
    frames(2);
    button(hud().buttonLeft).fireRelease();
    ASSERT_GT(lives().player->position().x, startPoint.x + 0.5f) << "the player ran off";
    ASSERT_FALSE(player().facingRight());
    // Kept to tell the dying player from its successor: sameTarget() compares identity, and get()
    // gives null once the object is destroyed.
    const ObjectRef first = lives().player;
    killPlayer();

    // The step that sees the death is the first of the respawn's 50.
    for (int step = 1; step <= 49; ++step) {
        frames(1);
        ASSERT_TRUE(first.sameTarget(lives().player)) << "step " << step;
        ASSERT_NE(first.get(), nullptr) << "the dead player stays until the respawn, step " << step;
        // The death flag stays up for the whole wait, so a count that ran on each step would drop
        // below 1 here.
        EXPECT_EQ(lives().playerLives, 1) << "one death counted, its flag still up, step " << step;
        EXPECT_TRUE(lives().conditionDone);
        // Step 1 already reads 49 and step 49 reads 1, which leaves the respawn itself for step
        // 50.
        EXPECT_EQ(lives().respawnTime, 50 - step);
        GameObject* zone = lives().spawnZone.get();
        ASSERT_NE(zone, nullptr) << "step " << step;
        // The zone grows by 0.02 a step from 0.01: 0.03 after step 1 and 0.99 after step 49, just
        // short of full size when the respawn comes.
        EXPECT_NEAR(zone->localScale().x, 0.01f + 0.02f * static_cast<float>(step), 1e-4f) << "step " << step;
        EXPECT_NEAR(zone->localScale().y, 0.01f + 0.02f * static_cast<float>(step), 1e-4f);
        EXPECT_FLOAT_EQ(zone->position().x, startPoint.x);
        EXPECT_FLOAT_EQ(zone->position().y, startPoint.y);
        EXPECT_NE(zone->getComponent<EdgeCollider>(), nullptr);
    }
    // The number of the blinking life equals the lives left after the death: two lives minus one
    // gives life 1.
    EXPECT_EQ(hud().liveTooSwitchOff, 1);

    // The fiftieth step swaps the players: the old one and the zone go, and the new one is in
    // place within the same frame.
    frames(1);
    EXPECT_EQ(first.get(), nullptr) << "the dead player is gone";
    EXPECT_EQ(lives().spawnZone.get(), nullptr) << "the spawn zone goes with the respawn";
    EXPECT_FALSE(lives().conditionDone);
    ASSERT_NE(lives().player.get(), nullptr);
    EXPECT_FALSE(first.sameTarget(lives().player));
    // Guards against the old player, or a second copy, being left active beside the new one.
    EXPECT_EQ(playersInScene(), 1);

    GameObject& fresh = *lives().player;
    EXPECT_NEAR(fresh.position().x, startPoint.x, 0.05f);
    EXPECT_NEAR(fresh.position().y, startPoint.y, 0.05f);
    EXPECT_FALSE(player().isPlayerDead);
    EXPECT_EQ(player().facingRight(), startFacing) << "the old player's turn is not carried over";
    EXPECT_EQ(player().balloonCount(), startBalloons);
    auto* camera = engine().findObject("Main Camera")->getComponent<CameraController>();
    EXPECT_TRUE(camera->player.sameTarget(lives().player)) << "the camera follows the new player";

    // The blink of life 1 runs on past the respawn and leaves its icon off; life 0 is untouched.
    frames(25);
    EXPECT_FALSE(lifeIcon(1).enabled());
    EXPECT_TRUE(lifeIcon(0).enabled());
}

// A respawned player is made from the copy taken at the start; it must not carry what the
// start itself added to that copy (each start adds the player's sound sources).
TEST_F(LivesInLevel, EveryRespawnedPlayerIsBuiltLikeTheFirst) {
    // Three lives let both deaths below end in a respawn: 3 to 2, then 2 to 1.
    start(3);
    // Taken after the first frame, so it includes the components that the player's start adds. A
    // respawned player with those parts twice would show higher counts.
    const Parts startParts = partsOf(*lives().player);
    for (int respawn = 1; respawn <= 2; ++respawn) {
        killPlayer();
        frames(50);
        ASSERT_FALSE(player().isPlayerDead) << "respawn " << respawn;
        EXPECT_EQ(partsOf(*lives().player), startParts) << "respawn " << respawn;
    }
}

// Uses up both lives. The first death is only the way to the second, which must open the panel and
// leave the dead player in the scene.
TEST_F(LivesInLevel, SecondDeathBlinksLifeZeroAndShowsTheGameOverPanelFiftyStepsLaterWithoutRespawn) {
    start();
    killPlayer();
    frames(50);
    const ObjectRef second = lives().player;
    ASSERT_FALSE(player().isPlayerDead);
    frames(20);
    killPlayer();
    frames(1);
    EXPECT_EQ(lives().playerLives, 0);
    EXPECT_EQ(hud().liveTooSwitchOff, 0);
    EXPECT_EQ(lives().spawnZone.get(), nullptr) << "no respawn is prepared";
    // With the frame above this makes 50 steps since the death, and the panel is still hidden; it
    // opens on step 51, fifty steps after the one that saw the death.
    frames(49);
    EXPECT_FALSE(shown(hud().gameOverPanel));
    frames(1);
    EXPECT_TRUE(shown(hud().gameOverPanel));
    // Opening the panel stops game time and records the level's game-over event as the latest one.
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    EXPECT_EQ(events().back(), "GameOverLevel_0");
    EXPECT_TRUE(second.sameTarget(lives().player));
    EXPECT_NE(second.get(), nullptr) << "the last player is not replaced";
    EXPECT_EQ(playersInScene(), 1);
}

// The number of lives a run starts with.
struct LifeCount {
    int lives;
};

// Adds the parameter to the level fixture, so the test can use both GetParam() and the helpers
// above.
class LivesRunOut : public LivesInLevel, public ::testing::WithParamInterface<LifeCount> {};

// Each death blinks the icon of the life it took; the last one leads to the game-over panel.
TEST_P(LivesRunOut, EveryLifeButTheLastGivesARespawn) {
    const int count = GetParam().lives;
    start(count);
    std::vector<int> blinked;
    int respawns = 0;
    for (int death = 1; death <= count; ++death) {
        // Taken anew for each death, since the previous respawn put a different object in place.
        const ObjectRef dying = lives().player;
        killPlayer();
        frames(1);
        blinked.push_back(hud().liveTooSwitchOff);
        EXPECT_EQ(lives().playerLives, count - death);
        // One frame has already run since the death. A respawn on step 50 is therefore 49 frames
        // away, and the panel on step 51 is 50 frames away. The wait ends at whichever comes
        // first, and the limit of 60 leaves room for a late one to show up as a wrong count.
        const int waited =
            framesUntil([&] { return !dying.sameTarget(lives().player) || shown(hud().gameOverPanel); }, 60);
        ASSERT_EQ(waited, death < count ? 49 : 50) << "death " << death;
        if (death < count) ++respawns;
    }
    EXPECT_EQ(respawns, count - 1);
    std::vector<int> expected;
    // The icons go from the highest life down: three lives give 2, 1, 0.
    for (int left = count - 1; left >= 0; --left) expected.push_back(left);
    EXPECT_EQ(blinked, expected);
    EXPECT_TRUE(shown(hud().gameOverPanel));
}

// The lives become the test's name, as in "3Lives".
INSTANTIATE_TEST_SUITE_P(LivesCounts, LivesRunOut, ::testing::Values(LifeCount{1}, LifeCount{2}, LifeCount{3}),
                         [](const ::testing::TestParamInfo<LifeCount>& param) {
                             return std::to_string(param.param.lives) + "Lives";
                         });

// With a single life there is no respawn at all: no zone is made, the respawn timer is not
// running, and the panel's countdown starts on the very frame that sees the death.
TEST_F(LivesInLevel, OneLifeGoesStraightToTheGameOverPanel) {
    start(1);
    const ObjectRef only = lives().player;
    killPlayer();
    frames(1);
    EXPECT_EQ(lives().playerLives, 0);
    EXPECT_EQ(lives().spawnZone.get(), nullptr);
    EXPECT_LE(lives().respawnTime, 0);
    // The counter is still at its full delay after this first frame, so the 50 frames below carry
    // it to the opening of the panel.
    EXPECT_EQ(hud().gameOverPanelCounter, CanvasController::PANEL_DELAY);
    frames(50);
    EXPECT_TRUE(shown(hud().gameOverPanel));
    EXPECT_TRUE(only.sameTarget(lives().player));
}

// The button was set up while the first player lived. It must reach the player of the moment, not
// the destroyed one.
TEST_F(LivesInLevel, AfterARespawnTheLeftButtonMovesTheNewPlayer) {
    start();
    const ObjectRef first = lives().player;
    killPlayer();
    frames(50);
    ASSERT_EQ(first.get(), nullptr);
    frames(5);
    const float x = lives().player->position().x;
    UIButton& left = button(hud().buttonLeft);
    left.firePress();
    // The flag is checked before another frame runs: the press handler sets it directly.
    EXPECT_TRUE(player().left);
    frames(15);
    EXPECT_LT(lives().player->position().x, x - 0.05f);
    left.fireRelease();
    EXPECT_FALSE(player().left);
}

// A control still held when the new player appears: a key or an on-screen button.
struct HeldCase {
    const char* name;
    // Chooses which of the next two fields is used; the other one is a filler, Key::Count or null.
    bool onScreen;
    Key key;
    // Pointers to members let the table name a button and a control before any level or player
    // exists. The test applies them to the live objects.
    ObjectRef CanvasController::*button;
    bool PlayerController::*control;
};

// Runs the held-control test once for each input and direction in the table below.
class HeldThroughRespawn : public LivesInLevel, public ::testing::WithParamInterface<HeldCase> {};

// Presses a control, dies without letting go, and expects the new player to respond although no
// new press event arrives.
TEST_P(HeldThroughRespawn, AControlHeldThroughTheRespawnActsOnTheNewPlayerAtOnce) {
    const HeldCase& c = GetParam();
    start();
    if (c.onScreen) {
        button(hud().*c.button).firePress();
    } else {
        engine().input().keyDown(c.key);
    }
    // Confirms that the control reached the first player; otherwise the checks after the respawn
    // would prove nothing.
    frames(5);
    ASSERT_TRUE(player().*c.control);
    const ObjectRef first = lives().player;
    killPlayer();
    frames(50);
    ASSERT_FALSE(first.sameTarget(lives().player)) << "respawned";
    // One frame after the swap is enough for the held control to be passed on.
    frames(1);
    EXPECT_TRUE(player().*c.control) << "the new player obeys the held control without a second press";
    // Measured from here, so the distance covered belongs to the new player alone.
    const Vec3 at = lives().player->position();
    frames(30);
    const Vec3 now = lives().player->position();
    // The direction of travel follows from the control: right raises x, left lowers it, and up,
    // the remaining one, raises y.
    if (c.control == &PlayerController::right) {
        EXPECT_GT(now.x, at.x + 0.1f) << "and moves with it";
    } else if (c.control == &PlayerController::left) {
        EXPECT_LT(now.x, at.x - 0.1f) << "and moves with it";
    } else {
        EXPECT_GT(now.y, at.y + 0.05f) << "and rises with it";
    }

    // Letting go stops it as for any press.
    if (c.onScreen) {
        button(hud().*c.button).fireRelease();
    } else {
        engine().input().keyUp(c.key);
    }
    frames(1);
    EXPECT_FALSE(player().*c.control);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, HeldThroughRespawn,
    ::testing::Values(HeldCase{"RightKey", false, Key::Right, nullptr, &PlayerController::right},
                      HeldCase{"LeftKey", false, Key::Left, nullptr, &PlayerController::left},
                      HeldCase{"UpKey", false, Key::Up, nullptr, &PlayerController::up},
                      HeldCase{"RightButton", true, Key::Count, &CanvasController::buttonRight, &PlayerController::right},
                      HeldCase{"LeftButton", true, Key::Count, &CanvasController::buttonLeft, &PlayerController::left},
                      HeldCase{"UpButton", true, Key::Count, &CanvasController::buttonUp, &PlayerController::up}),
    [](const ::testing::TestParamInfo<HeldCase>& param) { return std::string(param.param.name); });

struct HandlerCase {
    // The number handed to AttachButtonEvent. In the table 0 and 1 press and release left, 2
    // presses right and 5 releases up, while -1, 8 and 100 have no handler.
    int functionNumber;
    ButtonEvent event;
    // The control the handler sets or clears; null for numbers without a handler.
    bool PlayerController::*control;
    // The value set before the event is the opposite of the expected one, so a handler that did
    // nothing would fail.
    bool before;
    bool after;
};

class LivesButtonEvents : public LivesInLevel, public ::testing::WithParamInterface<HandlerCase> {};

// Attaches a numbered handler to a button that already has an entry, fires the event, and checks
// that both entries ran.
TEST_P(LivesButtonEvents, AnAttachedEntryIsAppendedAndRunsItsHandlerOnTheCurrentPlayer) {
    const HandlerCase& c = GetParam();
    start();
    GameObject& object = engine().createObject("SpareButton");
    auto& spare = object.addComponent<UIButton>();
    int earlier = 0;
    spare.addEntry(c.event, [&earlier] { ++earlier; });
    lives().AttachButtonEvent(&object, c.event, c.functionNumber);
    // Stops the test here if nothing was appended, because the next line reads entry 1.
    ASSERT_EQ(spare.entries.size(), 2u) << "appended, the earlier entry kept";
    EXPECT_EQ(spare.entries[1].eventType, c.event);

    PlayerController& p = player();
    if (c.control) p.*c.control = c.before;
    // Snapshot of the four control flags, compared after the event when the number has no handler.
    const bool controls[] = {p.left, p.right, p.up, p.power};
    if (c.event == ButtonEvent::Press) {
        spare.firePress();
    } else {
        spare.fireRelease();
    }
    EXPECT_EQ(earlier, 1);
    if (c.control) {
        EXPECT_EQ(p.*c.control, c.after);
        // The comparison below is for numbers without a handler; here a flag was meant to change.
        return;
    }
    const bool now[] = {p.left, p.right, p.up, p.power};
    EXPECT_TRUE(std::equal(std::begin(controls), std::end(controls), std::begin(now))) << "an entry that does nothing";
}

INSTANTIATE_TEST_SUITE_P(LivesNumbers, LivesButtonEvents,
                         ::testing::Values(HandlerCase{0, ButtonEvent::Press, &PlayerController::left, false, true},
                                           HandlerCase{1, ButtonEvent::Release, &PlayerController::left, true, false},
                                           HandlerCase{2, ButtonEvent::Press, &PlayerController::right, false, true},
                                           HandlerCase{5, ButtonEvent::Release, &PlayerController::up, true, false},
                                           HandlerCase{-1, ButtonEvent::Press, nullptr, false, false},
                                           HandlerCase{8, ButtonEvent::Press, nullptr, false, false},
                                           HandlerCase{8, ButtonEvent::Release, nullptr, false, false},
                                           HandlerCase{100, ButtonEvent::Press, nullptr, false, false}),
                         [](const ::testing::TestParamInfo<HandlerCase>& param) {
                             const HandlerCase& c = param.param;
                             // GoogleTest names may not contain a minus sign, so -1 becomes
                             // "HandlerMinus1Press". The event is part of the name because number
                             // 8 appears with both events.
                             const std::string n = c.functionNumber < 0 ? "Minus" + std::to_string(-c.functionNumber)
                                                                        : std::to_string(c.functionNumber);
                             return "Handler" + n + (c.event == ButtonEvent::Press ? "Press" : "Release");
                         });

// A start under the rising water, or in spikes, would take the new pilot's life on arrival: he
// appears at the nearest point above it that the water needs three seconds to reach, inside the
// spawn zone that marks it. Like every new pilot he stands where he appears until he moves.
struct SafeSpawnCase {
    const char* name;
    const char* scene;
    const char* spikesMovedOntoTheStart;  // or null
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SafeSpawnCase& c, std::ostream* out) { *out << c.name; }

// Built on HudFixture directly, because the scene comes from the case and the hazard, not
// killPlayer(), takes the life.
class SafeSpawn : public HudFixture, public ::testing::WithParamInterface<SafeSpawnCase> {};

// Lets the level kill the first pilot, then checks where the second one appears and that he
// survives there.
TEST_P(SafeSpawn, ANewPilotAppearsAboveAStartThatWouldKillHimAtOnce) {
    const SafeSpawnCase& c = GetParam();
    open(c.scene);
    withoutTipsOrLesson();
    const Vec3 start = lives().player->position();
    if (c.spikesMovedOntoTheStart) {
        GameObject* spikes = engine().findObject(c.spikesMovedOntoTheStart);
        ASSERT_NE(spikes, nullptr);
        // Puts the spikes just under the start and keeps their depth, so the player touches them
        // without moving.
        spikes->setPosition({start.x, start.y - 0.05f, spikes->position().z});
    }
    const ObjectRef first = lives().player;
    ASSERT_GT(framesUntil([&] { return player().isPlayerDead; }, 1000), 0) << "the start kills the first pilot";
    frames(1);
    ASSERT_NE(lives().spawnZone.get(), nullptr);
    // Remembered now, because the zone is removed together with the respawn.
    const Vec3 marked = lives().spawnZone->position();
    // True only once the level's player is another object. While both refs name the old player, or
    // both are null, the wait goes on.
    ASSERT_GT(framesUntil([&] { return lives().player.get() != first.get(); }, GameOverPlayerDead{}.RESPAWN_TIME), 0);
    const Vec3 at = lives().player->position();
    EXPECT_LT((at - marked).xy().length(), 0.02f) << "he appears where the spawn zone grew";
    EXPECT_NEAR(at.x, start.x, 1e-3f);
    EXPECT_GT(at.y, start.y + 0.1f) << "lifted off the start";
    EXPECT_LT(at.y, start.y + 2.0f) << "to the nearest safe point, not anywhere above";
    const int balloons = player().balloonCount();
    // The new pilot must last the whole safe period without input and without losing a balloon.
    for (int step = 1; step <= GameOverPlayerDead::SAFE_SPAWN_STEPS; ++step) {
        frames(1);
        ASSERT_FALSE(player().isPlayerDead) << "step " << step;
        ASSERT_EQ(player().balloonCount(), balloons) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, SafeSpawn,
                         ::testing::Values(SafeSpawnCase{"RisingWater", "Lab_Water", nullptr},
                                           SafeSpawnCase{"Spikes", "Lab_Hazards", "SpikesFloor"}),
                         [](const ::testing::TestParamInfo<SafeSpawnCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace zeplara::testing
