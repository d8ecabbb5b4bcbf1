/*
 * Checks the game state held in GameStatus, how it is saved and loaded, and two kinds of gameplay
 * helpers: tag and button rules, and the explosion push. GameStatus is static and so outlives a
 * single test, which is why tests reset it or load it before relying on its values. The save tests
 * compare three places: the values in memory, the open store, and onDisk(), which shows what has
 * been flushed. Outside edits go through storeRaw, which changes the save file behind the store's
 * back and then reopens it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "StateTestSupport.h"
#include "platform/base/Log.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "state/Function.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {
namespace {

using testing::StateFixture;

TEST(Constants, IsTagBalloon) {
    // The match is on exact case and the whole tag: "PlayerBalloon" counts, while "Player" and
    // "PLAYERBALLOON" do not.
    const std::pair<const char*, bool> cases[] = {
        {"Balloon", true}, {"EnemyBalloon", true}, {"PlayerBalloon", true},
        {"Player", false}, {"balloon", false},     {"PLAYERBALLOON", false},
    };
    for (const auto& [tag, expected] : cases) EXPECT_EQ(Function::IsTagBalloon(tag), expected) << tag;
}

TEST(Constants, PowerButtonDisabledOnlyWithoutBothWeapons) {
    // Upgrades 8 and 9 are the two weapons; having either one is enough to keep the button
    // enabled.
    const struct {
        bool chestnut, hornet, disabled;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const auto& c : cases) {
        // Static state carries over between cases, so each starts from a reset.
        GameStatus::resetForTests();
        GameStatus::setUnlockedUpgrade(8, c.chestnut);
        GameStatus::setUnlockedUpgrade(9, c.hornet);
        EXPECT_EQ(Function::ShouldBePowerButtonDisabled(), c.disabled);
    }
}

class Explosion : public ::testing::Test {
protected:
    StateFixture fixture;
    Body& bodyAt(Vec3 position) {
        GameObject& object = fixture.engine().createObject("Pushed");
        object.setLocalPosition(position);
        Body& body = object.addComponent<Body>();
        // Without gravity and with mass 1, the velocity after a step comes from the explosion
        // alone.
        body.setGravityScale(0.0f);
        body.setMass(1.0f);
        object.addComponent<CircleCollider>();
        return body;
    }
};

TEST_F(Explosion, PushFallsOffLinearlyAndStopsAtTheRadius) {
    // The push is force * (1 - distance / radius), away from the blast. Halfway out that is 400 *
    // 0.5 = 200, and one step of 0.02 s turns it into a velocity of 4. At the blast point there is
    // no direction to push in, and a radius of zero or less gives no push.
    const struct {
        const char* name;
        Vec3 bodyAt;
        float radius;
        Vec2 expectedVelocity;  // after one step, mass 1: force * 0.02
    } cases[] = {
        {"halfway", {1, 0, 0}, 2.0f, {400 * 0.5f * 0.02f, 0}},
        {"at the radius", {2, 0, 0}, 2.0f, {0, 0}},
        {"beyond", {0, 3, 0}, 2.0f, {0, 0}},
        {"at the blast point", {0, 0, 0}, 2.0f, {0, 0}},
        {"zero radius", {1, 0, 0}, 0.0f, {0, 0}},
        {"negative radius", {1, 0, 0}, -1.0f, {0, 0}},
        {"below", {0, -0.5f, 0}, 1.0f, {0, -400 * 0.5f * 0.02f}},
    };
    for (const auto& c : cases) {
        Body& body = bodyAt(c.bodyAt);
        Function::AddExplosionForce(body, 400.0f, {0, 0, 0}, c.radius);
        // The force changes the velocity when the step runs, not when it is added.
        fixture.engine().runStep();
        EXPECT_NEAR(body.velocity().x, c.expectedVelocity.x, 1e-3f) << c.name;
        EXPECT_NEAR(body.velocity().y, c.expectedVelocity.y, 1e-3f) << c.name;
        fixture.engine().destroy(body.gameObject());
        // The destroyed object is freed at the end of this step, so the next body does not share
        // the world with it.
        fixture.engine().runStep();
    }
}

TEST(GameStatusStore, AttemptCountersAndArrays) {
    GameStatus::resetForTests();
    // Stars stop at 3 whether they come one by one, as here, or in a single jump from 0, as with
    // the 5 below.
    for (int i = 0; i < 4; ++i) GameStatus::addLevelStarsCollected(1);
    EXPECT_EQ(GameStatus::getLevelStarsCollected(), 3);
    GameStatus::setLevelStarsCollected(0);
    GameStatus::addLevelStarsCollected(5);
    EXPECT_EQ(GameStatus::getLevelStarsCollected(), 3);

    // In memory money may go below zero: 200 - 300 = -100. It is loading that raises a negative
    // balance to 0.
    GameStatus::setMoneyAmount(200);
    GameStatus::addMoneyAmount(-300);
    EXPECT_EQ(GameStatus::getMoneyAmount(), -100);
    // A reward on a balance near the top stays at the top; a debt deep down never wraps either.
    GameStatus::setMoneyAmount(2147483647 - 10);
    // 2147483637 + 500 does not fit an int, so the balance is held at the maximum instead of
    // wrapping to a negative one.
    GameStatus::addMoneyAmount(500);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 2147483647);
    GameStatus::addMoneyAmount(2147483647);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 2147483647);
    GameStatus::setMoneyAmount(-2147483647);
    GameStatus::addMoneyAmount(-500);
    // The lowest int is written as a subtraction because 2147483648 by itself is too large for an
    // int literal.
    EXPECT_EQ(GameStatus::getMoneyAmount(), -2147483647 - 1);
    // The score has the same ceiling: 2147483000 + 5000 would pass it.
    GameStatus::setLevelScore(2147483000);
    GameStatus::addLevelScore(5000);
    EXPECT_EQ(GameStatus::getLevelScore(), 2147483647);

    // The vector is shared, not copied. The comparison below is between pointers; a change through
    // the setter shows in mine, and a change through mine shows in GameStatus, so levels 0 and 4
    // make the count 2.
    auto mine = std::make_shared<std::vector<bool>>(16, false);
    GameStatus::setUnlockedLevels(mine);
    EXPECT_EQ(GameStatus::getUnlockedLevels(), mine);
    GameStatus::setUnlockedLevel(4, true);
    EXPECT_TRUE((*mine)[4]);
    (*mine)[0] = true;
    EXPECT_EQ(GameStatus::GetNumberOfUnlockedLevels(), 2);
}

// The component's start clears the score, stars and balloons of the current attempt; money belongs
// to the saved progress and has to survive it.
TEST(GameStatusStore, StartingAGameStatusObjectClearsTheAttemptButNotTheMoney) {
    StateFixture fixture;
    GameStatus::setMoneyAmount(700);
    GameStatus::addLevelScore(120);
    GameStatus::addLevelStarsCollected(2);
    GameStatus::AddBalloonsCollected();
    fixture.engine().createObject("Status").addComponent<GameStatus>();
    fixture.engine().runStep();
    EXPECT_EQ(GameStatus::getLevelScore(), 0);
    EXPECT_EQ(GameStatus::getLevelStarsCollected(), 0);
    EXPECT_EQ(GameStatus::GetBalloonsCollected(), 0);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 700);
}

// With nothing stored, LoadGame fills GameStatus with the first-run values and also writes them
// out, so no separate save is needed before the keys are on disk.
TEST(SaveStore, EmptyStoreLoadsTheFirstRunStateAndWritesAllHundredKeys) {
    StateFixture fixture;
    GameSaveController::LoadGame(fixture.engine());
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
    EXPECT_FLOAT_EQ(GameStatus::getGameSpeed(), 1.0f);
    EXPECT_EQ(GameStatus::getGameDifficulty(), 1);
    EXPECT_FLOAT_EQ(GameStatus::getGameVolume(), 0.7f);
    EXPECT_FLOAT_EQ(GameStatus::getGameMusicVolume(), 0.5f);
    EXPECT_EQ(GameStatus::GetNumberOfUnlockedLevels(), 1);
    EXPECT_TRUE(GameStatus::getUnlockedLevel(0));
    EXPECT_EQ(GameStatus::getNumberOfUnlockedUpgrades(), 0);

    // Read from the disk and not through the open store, so unflushed keys would be missed and the
    // count would fall short.
    auto disk = fixture.onDisk();
    int keys = 0;
    auto count = [&](const std::string& key, int n) {
        for (int i = 0; i < n; ++i) keys += disk->hasKey(key + std::to_string(i)) ? 1 : 0;
    };
    // These 7 single keys and the arrays below, 16 + 10 + 16 + 19 + 16 + 16 = 93 numbered ones,
    // make up the 100.
    for (const std::string* key : {&GameSaveController::moneyAmountKey, &GameSaveController::gameSpeedKey,
                                   &GameSaveController::gameDifficultyKey, &GameSaveController::gameVolumeKey,
                                   &GameSaveController::gameMusicVolumeKey, &GameSaveController::tutorialWasPlayedKey,
                                   &GameSaveController::rateOurGamePopupWasShownKey}) {
        keys += disk->hasKey(*key) ? 1 : 0;
    }
    count("unlockedLevels", 16);
    count("unlockedUpgrades", 10);
    count("starsPerLevel", 16);
    count("shownHints", 19);
    count("completedLevels", 16);
    count("completedLevelsAnimation", 16);
    EXPECT_EQ(keys, 100);  // the complete stored set, all durable after the first load
    EXPECT_EQ(disk->getInt("unlockedLevels0"), 1);
    // The remembered scene belongs to the scene flow and is not part of the saved game state.
    EXPECT_FALSE(disk->hasKey("lastLoadedScene"));
}

// Stored money means this is no first run, so missing keys load as zero and not as the first-run
// values: difficulty 0 instead of 1, volume 0 instead of 0.7. Speed and level 1 are the
// exceptions, as the game could not be played without them.
TEST(SaveStore, OnlyMoneyStoredLoadsZerosButPlaysAtANormalSpeedWithLevelOneAndWritesNoFirstRunValues) {
    StateFixture fixture;
    fixture.store().setInt("moneyAmount", 5000);
    fixture.store().setInt("unlockedLevels3", 7);
    fixture.store().flush();
    GameSaveController::LoadGame(fixture.engine());
    EXPECT_EQ(GameStatus::getMoneyAmount(), 5000);
    EXPECT_FLOAT_EQ(GameStatus::getGameSpeed(), Globals::normalGameSpeed) << "a missing speed would freeze play";
    EXPECT_EQ(GameStatus::getGameDifficulty(), 0);
    EXPECT_FLOAT_EQ(GameStatus::getGameVolume(), 0.0f);
    EXPECT_TRUE(GameStatus::getUnlockedLevel(0)) << "level 1 is always open";
    EXPECT_TRUE(GameStatus::getUnlockedLevel(3));  // any non-zero integer is true
    EXPECT_FALSE(GameStatus::getUnlockedLevel(1));
    // Loading replaced the missing speed in memory without writing it back to the store.
    EXPECT_FALSE(fixture.store().hasKey("gameSpeed"));
}

// Writes one row into the save file as a hand edit or another program would, bypassing the store.
void storeRaw(StateFixture& fixture, const std::string& key, const std::string& sqlValue) {
    // The store is closed while the row is changed and opened again afterwards, so it has to read
    // the new value from the file.
    fixture.closeStore();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((fixture.folder() / "save.db").string().c_str(), &db), SQLITE_OK);
    // sqlValue goes into the statement as it stands, so callers can store a number, NULL or a
    // blob; text needs its own single quotes. An existing row for the key is replaced.
    const std::string sql = "INSERT OR REPLACE INTO kv (key, value) VALUES ('" + key + "', " + sqlValue + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    fixture.openStore();
}

TEST(SaveStore, EachLoadedValueIsBroughtIntoItsRangeWithALogLineNamingItsKey) {
    // Finite speeds are brought to the nearest end of the speed table, so 0 and -2.5 give its
    // first entry and 1e30 its last. 9e999 is too large for a double and becomes infinite; like
    // NULL and text it gives the normal speed instead.
    const struct {
        const char* key;
        const char* stored;  // as SQL
        std::function<bool()> holds;
    } cases[] = {
        {"gameSpeed", "0.0", [] { return GameStatus::getGameSpeed() == Globals::gameSpeedTable.front(); }},
        {"gameSpeed", "-2.5", [] { return GameStatus::getGameSpeed() == Globals::gameSpeedTable.front(); }},
        {"gameSpeed", "1e-30", [] { return GameStatus::getGameSpeed() == Globals::gameSpeedTable.front(); }},
        {"gameSpeed", "1e30", [] { return GameStatus::getGameSpeed() == Globals::gameSpeedTable.back(); }},
        {"gameSpeed", "9e999", [] { return GameStatus::getGameSpeed() == Globals::normalGameSpeed; }},
        {"gameSpeed", "NULL", [] { return GameStatus::getGameSpeed() == Globals::normalGameSpeed; }},
        {"gameSpeed", "'fast'", [] { return GameStatus::getGameSpeed() == Globals::normalGameSpeed; }},
        {"gameDifficulty", "-4", [] { return GameStatus::getGameDifficulty() == 0; }},
        {"gameDifficulty", "7", [] { return GameStatus::getGameDifficulty() == 1; }},
        {"moneyAmount", "-300", [] { return GameStatus::getMoneyAmount() == 0; }},
        {"moneyAmount", "99999999999", [] { return GameStatus::getMoneyAmount() == 2147483647; }},
        {"gameVolume", "4.0", [] { return GameStatus::getGameVolume() == 1.0f; }},
        {"gameMusicVolume", "-1", [] { return GameStatus::getGameMusicVolume() == 0.0f; }},
        {"starsPerLevel4", "12", [] { return GameStatus::getStarPerLevel(4) == 3; }},
        {"unlockedLevels0", "0", [] { return GameStatus::getUnlockedLevel(0); }},
    };
    Log::setStderrEnabled(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        StateFixture fixture;
        GameSaveController::LoadGame(fixture.engine());  // a first run: every key there
        storeRaw(fixture, c.key, c.stored);
        // With memory reset, the values checked below can come only from the second load, and
        // taking the log drops the lines written before it.
        GameStatus::resetForTests();
        Log::takeCaptured();
        GameSaveController::LoadGame(fixture.engine());
        EXPECT_TRUE(c.holds());
        const std::string log = Log::takeCaptured();
        // The space after the key makes it match as a whole: a line about a longer key that begins
        // the same way would not count.
        EXPECT_NE(log.find(std::string("save: ") + c.key + " "), std::string::npos) << log;
        // The volume serves as a witness that one bad value does not spoil the others: it keeps
        // its first-run 0.7 except in its own case, where 4.0 is cut to 1. Building a std::string
        // makes the comparison one of text, not of pointers.
        EXPECT_FLOAT_EQ(GameStatus::getGameVolume(), c.key == std::string("gameVolume") ? 1.0f : 0.7f)
            << "the other values load as stored";
    }
    Log::setStderrEnabled(true);
}

TEST(SaveStore, ANumberStoredAsTextReadsAsThatNumberAndTextThatIsNoneIsNamedInTheLog) {
    // Text that is a number, spaces around it allowed, loads silently. In '777 coins' the leading
    // number is used and the value is still logged; text without a number and a blob give 0 and a
    // log line.
    const struct {
        const char* stored;
        int money;
        bool logged;
    } cases[] = {{"'777'", 777, false}, {"' 1200 '", 1200, false}, {"'777 coins'", 777, true},
                 {"'lots'", 0, true},   {"X'0102'", 0, true}};
    Log::setStderrEnabled(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StateFixture fixture;
        GameSaveController::LoadGame(fixture.engine());
        storeRaw(fixture, "moneyAmount", c.stored);
        Log::takeCaptured();
        GameSaveController::LoadGame(fixture.engine());
        EXPECT_EQ(GameStatus::getMoneyAmount(), c.money);
        const std::string log = Log::takeCaptured();
        // For a logged case both searches must find the same place, so the first line about the
        // money is the one saying what it holds; for the others there must be no such line. Two
        // failed searches would also be equal, which the check below rules out.
        EXPECT_EQ(log.find("save: moneyAmount holds"), c.logged ? log.find("save: moneyAmount") : std::string::npos)
            << log;
        if (c.logged) {
            EXPECT_NE(log.find("save: moneyAmount holds"), std::string::npos) << log;
        }
        // Saving after a change shows that the number read from the text is what play goes on
        // from: '777 coins' ends up as 877 on disk.
        GameStatus::addMoneyAmount(100);
        GameSaveController::SaveGame(fixture.engine());
        EXPECT_EQ(fixture.onDisk()->getInt("moneyAmount"), c.money + 100) << "the stored money is kept, not lost";
    }
    Log::setStderrEnabled(true);
}

TEST(SaveStore, SaveGameRoundTripsAndLeavesTheRatingFlagAlone) {
    StateFixture fixture;
    GameSaveController::LoadGame(fixture.engine());
    GameStatus::setMoneyAmount(1234);
    GameStatus::setUnlockedUpgrade(3, true);
    GameStatus::setStarPerLevel(2, 3);
    GameStatus::setShownHint(18, true);
    GameStatus::SetCompletedLevel(15, true);
    GameStatus::SetRateOurGamePopupWasShown(true);
    GameSaveController::SaveGame(fixture.engine());
    auto disk = fixture.onDisk();
    EXPECT_EQ(disk->getInt("moneyAmount"), 1234);
    EXPECT_EQ(disk->getInt("unlockedUpgrades3"), 1);
    EXPECT_EQ(disk->getInt("starsPerLevel2"), 3);
    EXPECT_EQ(disk->getInt("shownHints18"), 1);
    EXPECT_EQ(disk->getInt("completedLevels15"), 1);
    // SaveGame does not write this flag: it is true in memory but still 0 on disk, as the first
    // load stored it.
    EXPECT_EQ(disk->getInt("rateOurGamePopupWasShownKey"), 0);
    GameSaveController::SaveRateOurGamePopupWasShownKey(fixture.engine());
    // Saving the flag puts it in the store without making it durable; the flush done by this call
    // carries it to disk.
    GameSaveController::SaveShownHints(fixture.engine());  // flushes
    EXPECT_EQ(fixture.onDisk()->getInt("rateOurGamePopupWasShownKey"), 1);

    // Wipes the values from memory, so what is checked after the load must have come from the
    // store.
    GameStatus::resetForTests();
    GameSaveController::LoadGame(fixture.engine());
    EXPECT_EQ(GameStatus::getMoneyAmount(), 1234);
    EXPECT_TRUE(GameStatus::getUnlockedUpgrade(3));
    EXPECT_EQ(GameStatus::getStarPerLevel(2), 3);
}

TEST(SaveStore, TutorialFlagAloneIsWrittenButDurableOnlyWithTheNextFlush) {
    StateFixture fixture;
    GameSaveController::LoadGame(fixture.engine());
    GameStatus::SetTutorialWasPlayed(true);
    GameSaveController::SaveWasTutorialPlayed(fixture.engine());
    // The open store has the new value at once, while the file still holds the 0 written by the
    // first load.
    EXPECT_EQ(fixture.store().getInt("tutorialWasPlayed"), 1);
    EXPECT_EQ(fixture.onDisk()->getInt("tutorialWasPlayed"), 0);
    // A flush writes out whatever is pending in the store, not just the keys of the call that
    // triggers it.
    GameSaveController::SaveCompletedLevelsAnimation(fixture.engine());
    EXPECT_EQ(fixture.onDisk()->getInt("tutorialWasPlayed"), 1);
}

TEST(SaveStore, CreatingTheComponentReloadsAndDeletingAllMakesTheNextLoadAFirstRun) {
    StateFixture fixture;
    GameSaveController::LoadGame(fixture.engine());
    GameStatus::setMoneyAmount(999);  // changed in memory, never saved
    // Adding the component loads the saved state at once, with no step run, so unsaved changes in
    // memory are lost: 999 goes back to the stored 0.
    fixture.engine().createObject("Saver").addComponent<GameSaveController>();
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
    fixture.store().setInt("moneyAmount", 50);
    // Removes the 50 stored just before as well; if it survived, the load below would give 50 and
    // a volume other than 0.7 could follow.
    fixture.store().deleteAll();
    fixture.store().flush();
    // A value that is neither stored nor a first-run one, so the 0 below shows that LoadGame
    // really replaced it.
    GameStatus::setMoneyAmount(77);
    GameSaveController::LoadGame(fixture.engine());
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
    EXPECT_FLOAT_EQ(GameStatus::getGameVolume(), 0.7f);
}

}  // namespace
}  // namespace zeplara
