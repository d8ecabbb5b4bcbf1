/*
 * Seeds a save file with a player's progress, plays scenes on top of it and reads the file back to
 * see that nothing owned was lost. SetUp writes the store before a scene is opened, so the run
 * loads it as a returning player's. Tests then earn money, win through winAndPressNext, whose Next
 * button leads to the level selection, and compare the disk with the seed. Some also look at
 * GameStatus and the player's static flight force, because the state in memory may differ from
 * what is stored, as it does during the tutorial.
 */
#include "HudFixture.h"

#include "actors/EnemyController.h"
#include "state/GameSaveController.h"
#include "state/Globals.h"

namespace zeplara::testing {
namespace {

// A player's progress in the store before the run: money, two bought and completed levels, two
// upgrades and their own settings. Every run, whatever scene it starts in, must keep it.
class ProgressKept : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        std::filesystem::create_directories(data);
        KeyValueStore saved(data / "save.db");
        saved.setInt(GameSaveController::moneyAmountKey, 5000);
        for (int level = 0; level < 3; ++level) saved.setInt("unlockedLevels" + std::to_string(level), 1);
        // Level indices start at zero. Level 0 is unlocked but deliberately not completed, so
        // winning Level_1 leaves a mark that the seed did not have.
        for (int level = 1; level < 3; ++level) saved.setInt("completedLevels" + std::to_string(level), 1);
        saved.setInt("starsPerLevel1", 2);
        saved.setInt("unlockedUpgrades1", 1);
        saved.setInt("unlockedUpgrades8", 1);
        saved.setFloat(GameSaveController::gameVolumeKey, 0.9f);
        saved.setFloat(GameSaveController::gameMusicVolumeKey, 0.4f);
        saved.setFloat(GameSaveController::gameSpeedKey, 1.0f);
        saved.setInt(GameSaveController::gameDifficultyKey, 0);
        saved.flush();
    }

    GameController& game() { return *controller().getComponent<GameController>(); }

    // Wins the running level as its rule sees it, waits for the end panel and presses Next.
    void winAndPressNext() {
        for (GameObject* object : engine().allObjects()) {
            if (object->getComponent<EnemyController>()) engine().destroy(*object);
        }
        game().GameOver();
        // The end panel opens some frames after the win, so the wait polls for it, up to 200
        // frames, before Next is pressed.
        ASSERT_GT(framesUntil([&] { return shown(hud().endGamePanel); }, 200), 0);
        hud().GoToNextLevel();
        frames(2);
        ASSERT_EQ(engine().activeSceneName(), "SelectLevel");
    }

    // Fits only after Level_1 has been won, since it expects completedLevels0 to be set. The
    // earned amount comes on top of the seeded 5000, so 150 must read as 5150.
    void expectProgressKept(int earned) {
        const auto disk = onDisk();
        EXPECT_EQ(disk->getInt(GameSaveController::moneyAmountKey), 5000 + earned);
        for (int level = 0; level < 3; ++level) {
            EXPECT_EQ(disk->getInt("unlockedLevels" + std::to_string(level)), 1) << "level " << level;
        }
        for (int level = 1; level < 3; ++level) {
            EXPECT_EQ(disk->getInt("completedLevels" + std::to_string(level)), 1) << "level " << level;
        }
        EXPECT_EQ(disk->getInt("completedLevels0"), 1) << "the level just won";
        EXPECT_EQ(disk->getInt("starsPerLevel1"), 2);
        EXPECT_EQ(disk->getInt("unlockedUpgrades1"), 1);
        EXPECT_EQ(disk->getInt("unlockedUpgrades8"), 1);
        EXPECT_FLOAT_EQ(disk->getFloat(GameSaveController::gameVolumeKey), 0.9f);
        EXPECT_FLOAT_EQ(disk->getFloat(GameSaveController::gameMusicVolumeKey), 0.4f);
        EXPECT_EQ(disk->getInt(GameSaveController::gameDifficultyKey), 0);
    }
};

TEST_F(ProgressKept, ALevelStartedDirectlyPlaysOnTheStoredStateAndSavesOnlyWhatItEarned) {
    // The force is static and upgrades change it when a level starts, so the plain value has to be
    // taken before the scene opens.
    const float plain = PlayerController::FORCE_HORIZONTAL;
    open("Level_1");
    frames(1);
    EXPECT_FLOAT_EQ(GameStatus::getGameVolume(), 0.9f) << "the player's own volume, not silence";
    EXPECT_EQ(GameStatus::getGameDifficulty(), 0);
    EXPECT_GT(PlayerController::FORCE_HORIZONTAL, plain) << "the bought flight upgrade applies";
    game().addMoney(150);
    winAndPressNext();
    expectProgressKept(150);
}

TEST_F(ProgressKept, WinningASceneOutsideTheLevelTableRecordsAndSavesNothing) {
    // The Demo and the labs sit past the levels and the tutorial in the build list.
    for (const char* scene : {"Demo", "Lab_Crates", "Lab_Water", "Lab_Hazards", "Lab_Weapons"}) {
        SCOPED_TRACE(scene);
        // SetUp runs once for the whole loop, so each scene starts from the store the previous one
        // left. A leak in one scene would also show in the next.
        open(scene);
        withoutTipsOrLesson();
        frames(1);
        game().addMoney(300);
        winAndPressNext();
        EXPECT_EQ(GameStatus::getMoneyAmount(), 5000) << "the run's earnings are not kept";
        for (int level = 0; level < Globals::numberOfLevels; ++level) {
            EXPECT_EQ(GameStatus::GetCompletedLevel(level), level == 1 || level == 2) << "level " << level;
        }
        // Ends the run before reading the file, so anything written while closing down is checked
        // too.
        runner.reset();
        const auto disk = onDisk();
        EXPECT_EQ(disk->getInt(GameSaveController::moneyAmountKey), 5000);
        EXPECT_EQ(disk->getInt("completedLevels0"), 0);
        for (int index = Globals::numberOfLevels; index < 30; ++index) {
            // Asks whether the key exists, not for its value, because a stored 0 would be a leak
            // as well. A win recorded under the scene's place in the build list would leave such a
            // key.
            EXPECT_FALSE(disk->hasKey("completedLevels" + std::to_string(index))) << index;
            EXPECT_FALSE(disk->hasKey("starsPerLevel" + std::to_string(index))) << index;
        }
    }
}

TEST_F(ProgressKept, TheTutorialPlaysWithoutUpgradesAndTheFirstLevelAfterItSavesThemUnchanged) {
    const float plain = PlayerController::FORCE_HORIZONTAL;
    open("Tutorial");
    frames(1);
    EXPECT_FALSE(GameStatus::getUnlockedUpgrade(1)) << "the tutorial is played without upgrades";
    EXPECT_FALSE(GameStatus::getUnlockedUpgrade(8));
    EXPECT_FLOAT_EQ(PlayerController::FORCE_HORIZONTAL, plain);

    // Goes on within the same run, so the upgrades hidden by the tutorial have to come back in
    // memory without a restart.
    game().GoToFirstLevel();
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "Level_1");
    EXPECT_TRUE(GameStatus::getUnlockedUpgrade(1)) << "the bought upgrades are back after the tutorial";
    EXPECT_TRUE(GameStatus::getUnlockedUpgrade(8));
    EXPECT_GT(PlayerController::FORCE_HORIZONTAL, plain);
    game().addMoney(50);
    winAndPressNext();
    expectProgressKept(50);
}

TEST_F(ProgressKept, ASaveWhileTheTutorialHidesTheUpgradesStoresTheOwnedOnes) {
    open("Tutorial");
    frames(1);
    // Without this the save below would prove nothing: the upgrades must really be hidden in
    // memory at the moment of saving.
    ASSERT_FALSE(GameStatus::getUnlockedUpgrade(1));
    GameSaveController::SaveGame(engine());
    EXPECT_EQ(onDisk()->getInt("unlockedUpgrades1"), 1);
    EXPECT_EQ(onDisk()->getInt("unlockedUpgrades8"), 1);
}

}  // namespace
}  // namespace zeplara::testing
