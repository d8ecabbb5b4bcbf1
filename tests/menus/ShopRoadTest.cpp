/*
 * Walks through several menu scenes in a row by clicking their buttons, then checks that the
 * results hold beyond a single screen. The first two tests start a second run on the same data
 * folder; start() drops the old runner and resets GameStatus, so what is read afterwards comes
 * from the store and not from leftover memory. The third seeds nothing and therefore behaves as a
 * first run. Within a run the order of clicks matters, because a popup hides the buttons behind it
 * and Back depends on where a screen was opened.
 */
#include "ShopFixture.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"
#include "platform/services/PlatformServices.h"
#include "state/Globals.h"

namespace zeplara::testing {
namespace {

// Whole roads through the menus by clicking their buttons, headless, on one data folder, with a
// new run afterwards that shows what the store kept.
class ShopRoad : public ShopFixture {
protected:
    GameController& controller() { return component<GameController>("SceneController"); }
};

TEST_F(ShopRoad, AnUpgradeBoughtInTheShopIsKeptAndPlayStartsTheChosenLevel) {
    // Just two levels and no upgrades are stored, so the loops at the end can tell exactly what
    // the purchase changed.
    seed([](KeyValueStore& s) {
        s.setInt(GameSaveController::moneyAmountKey, 5000);
        s.setFloat(GameSaveController::gameVolumeKey, 0.7f);
        s.setFloat(GameSaveController::gameMusicVolumeKey, 0.5f);
        s.setFloat(GameSaveController::gameSpeedKey, 1.0f);
        s.setInt(GameSaveController::gameDifficultyKey, 1);
        s.setInt(GameSaveController::tutorialWasPlayedKey, 1);
        s.setInt("unlockedLevels0", 1);
        s.setInt("unlockedLevels1", 1);
    });
    start("Upgrades");
    // Has to follow start, which resets GameStatus and creates the engine that is asked here. The
    // value is a scene index, not a level number.
    GameStatus::setSelectedLevel(engine().sceneIndex("Level_2"));
    // The same wait that openShop in the shop's own tests uses to let the sounds come on.
    frames(12);
    click("Canvas/Slots/Slot0");
    ASSERT_TRUE(shown("Canvas/Popup"));
    click("Canvas/Popup/Panel/BuyUpgradeButton");
    // The popup hides the play button, so it must be closed before the next click.
    click("Canvas/Popup/Panel/CloseButton");
    click("Canvas/PlayButton");
    ASSERT_EQ(engine().activeSceneName(), "Level_2");
    EXPECT_TRUE(GameStatus::getUnlockedUpgrade(0)) << "the level is played with the upgrade";
    const auto all = events();
    // The purchase may be anywhere in the log, but starting the level must be the last event.
    // Level_2 is logged as 1, since levels are counted from zero.
    EXPECT_NE(std::find(all.begin(), all.end(), "UpgradeBought_0"), all.end());
    EXPECT_EQ(all.back(), "LevelPlayed_1");

    start("TitleScene");
    const auto disk = onDisk();
    // 5000 less the 200 for upgrade 0 leaves 4800. The store and the freshly loaded GameStatus
    // must agree on it.
    EXPECT_EQ(disk->getInt(GameSaveController::moneyAmountKey), 4800);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 4800);
    for (int i = 0; i < Globals::numberOfUpgrades; ++i) {
        EXPECT_EQ(disk->getInt("unlockedUpgrades" + std::to_string(i)), i == 0 ? 1 : 0) << "upgrade " << i;
    }
    // Buying an upgrade and starting a level unlock no further level: 0 and 1 stay open, the rest
    // closed.
    for (int i = 0; i < Globals::numberOfLevels; ++i) {
        EXPECT_EQ(disk->getInt("unlockedLevels" + std::to_string(i)), i < 2 ? 1 : 0) << "level " << i;
    }
    EXPECT_EQ(disk->getInt(GameSaveController::tutorialWasPlayedKey), 1);
    EXPECT_FLOAT_EQ(disk->getFloat(GameSaveController::gameVolumeKey), 0.7f);
}

TEST_F(ShopRoad, TheCheatsResetFromTheSettingsMakesTheNextStartAFirstRun) {
    // Both volumes equal the ones seeded below, so the third press on the speed button meets the
    // condition.
    deploymentSettings(R"({"cheats": {"pressCount": 3, "soundVolume": 0.9, "musicVolume": 0.3}})");
    seed([](KeyValueStore& s) {
        s.setInt(GameSaveController::moneyAmountKey, 9000);
        s.setFloat(GameSaveController::gameVolumeKey, 0.9f);
        s.setFloat(GameSaveController::gameMusicVolumeKey, 0.3f);
        s.setFloat(GameSaveController::gameSpeedKey, 1.0f);
        s.setInt(GameSaveController::gameDifficultyKey, 0);
        s.setInt(GameSaveController::tutorialWasPlayedKey, 1);
        for (int i = 0; i < 5; ++i) s.setInt("unlockedLevels" + std::to_string(i), 1);
        s.setInt("unlockedUpgrades3", 1);
        s.setInt("completedLevels1", 1);
    });
    start("TitleScene");
    click("Canvas/SettingsButton");
    ASSERT_EQ(engine().activeSceneName(), "Settings");
    for (int i = 0; i < 3; ++i) click("Canvas/Panel/GameSpeedButton");
    ASSERT_TRUE(shown("Canvas/ResetButton"));
    // Clicked like a player would, which works only now that the button shows. Back then leads to
    // the title, where Settings was opened.
    click("Canvas/ResetButton");
    click("Canvas/BackButton");
    ASSERT_EQ(engine().activeSceneName(), "TitleScene");

    // Nothing was changed after the reset, so these values show that the reset itself reached the
    // store. Five unlocked levels, for example, are down to one.
    start("TitleScene");
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
    EXPECT_FLOAT_EQ(GameStatus::getGameVolume(), 0.7f);
    EXPECT_FLOAT_EQ(GameStatus::getGameMusicVolume(), 0.5f);
    EXPECT_EQ(GameStatus::getGameDifficulty(), 1);
    EXPECT_EQ(GameStatus::GetNumberOfUnlockedLevels(), 1);
    EXPECT_TRUE(GameStatus::getUnlockedLevel(0));
    EXPECT_EQ(GameStatus::getNumberOfUnlockedUpgrades(), 0);
    EXPECT_FALSE(GameStatus::GetCompletedLevel(1));
    click("Canvas/PlayButton");
    EXPECT_EQ(engine().activeSceneName(), "Tutorial") << "a first run plays the tutorial first";
}

TEST_F(ShopRoad, TheTitlesSettingsAndPrivacyButtonsWorkBesideItsOthers) {
    deploymentSettings(R"({"privacyUrl": "https://example.com/privacy"})");
    start("TitleScene");
    click("Canvas/PrivacyButton");
    const auto* platform = engine().service<PlatformServices>();
    // Checked before it is dereferenced below, as there may be no opened address yet.
    ASSERT_TRUE(platform->lastOpenedUrl());
    EXPECT_EQ(*platform->lastOpenedUrl(), "https://example.com/privacy");
    click("Canvas/SettingsButton");
    ASSERT_EQ(engine().activeSceneName(), "Settings");
    // Pressing it here must not get in the way of Back, which still returns to the title.
    click("Canvas/PrivacyButton");
    click("Canvas/BackButton");
    EXPECT_EQ(engine().activeSceneName(), "TitleScene");
    click("Canvas/ShareButton");
    EXPECT_TRUE(shown("Canvas/CopiedNote"));
    // The store was never seeded, so no tutorial is recorded as played and Play leads there first.
    click("Canvas/PlayButton");
    EXPECT_EQ(engine().activeSceneName(), "Tutorial");
}

}  // namespace
}  // namespace zeplara::testing
