/*
 * Drives the shipped scenes without a display and checks where each button leads, which events it
 * sends and what it leaves in the store. SetUp opens the title scene; act() then finds the current
 * scene's controller, runs one action on it and advances two frames so that the requested scene
 * load happens. Tests read the active scene, the event list and the services afterwards. A
 * controller belongs to its scene, so it is looked up anew for each action and not kept across a
 * load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PlatformServices.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

// A headless run of the shipped scenes with its own data folder.
class SceneFlow : public ::testing::Test, public testing::ShippedRun {
protected:
    SceneFlow() : ShippedRun("flow") {}
    void SetUp() override { start("TitleScene"); }
    void start(const std::string& scene) {
        open(scene);
        // A fatal assertion inside open() returns from open() alone, so this check keeps frames
        // from running on a scene that did not open.
        if (HasFatalFailure()) return;
        frames(1);
    }
    // The scene's own controller: the menus keep it on their scene controller, the levels and
    // the tutorial on their level controller.
    GameController& controller() {
        // Searches the root objects and not their children; the first controller found is
        // returned.
        for (GameObject* object : engine().roots()) {
            if (auto* found = object->getComponent<GameController>()) return *found;
        }
        // Throwing lets the function return a reference, and the test framework reports the
        // exception as a failure of the running test.
        throw std::runtime_error("no GameController in " + engine().activeSceneName());
    }
    // Runs `action` on the current scene's controller and lets the scene load happen.
    void act(const std::function<void(GameController&)>& action) {
        action(controller());
        frames(2);
    }
};

// The first PlayButton finds the tutorial unplayed, opens it and sets the flag in memory and in
// the store. Back on the title the same button now leads to the level select.
TEST_F(SceneFlow, FirstPlayOpensTheTutorialAndLaterPlaysTheLevelSelect) {
    EXPECT_EQ(events(), std::vector<std::string>{"GameLoaded"});
    act([](GameController& c) { c.PlayButton(); });
    EXPECT_EQ(engine().activeSceneName(), "Tutorial");
    // The tutorial announces its first part as it starts.
    EXPECT_EQ(events(), (std::vector<std::string>{"GameLoaded", "PlayButtonClick", "TutorialStartPart_1"}));
    EXPECT_TRUE(GameStatus::GetTutorialWasPlayed());
    EXPECT_EQ(engine().service<KeyValueStore>()->getInt("tutorialWasPlayed"), 1);

    act([](GameController& c) { c.GoToTitleScene(); });
    act([](GameController& c) { c.PlayButton(); });
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
    const auto all = events();
    // Stops the test before size() - 2 could wrap round on a shorter list.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2], "PlayButtonClick");
    EXPECT_EQ(all.back(), "GoToSelectLevelScene");
    EXPECT_EQ(std::count(all.begin(), all.end(), "GameLoaded"), 1);  // once per run
}

TEST_F(SceneFlow, RestartSendsTheLevelNumberAndReloadsTheScene) {
    // The number sent is the zero-based level index, not the one in the scene's name: Level_2
    // sends 1 and Level_15 sends 14. The tutorial comes after them and sends 15.
    const struct {
        const char* scene;
        const char* event;
    } cases[] = {{"Tutorial", "RestartLevel_15"}, {"Level_2", "RestartLevel_1"}, {"Level_15", "RestartLevel_14"}};
    for (const auto& c : cases) {
        start(c.scene);
        GameController::restartLevel(engine());
        frames(2);
        EXPECT_EQ(engine().activeSceneName(), c.scene);
        // The restarted scene may announce itself after it (the tutorial its first part).
        const auto all = events();
        // Searches from the end, so the latest restart is the one compared; rfind with position 0
        // tests for a prefix.
        const auto restart = std::find_if(all.rbegin(), all.rend(), [](const std::string& name) {
            return name.rfind("RestartLevel_", 0) == 0;
        });
        ASSERT_NE(restart, all.rend()) << c.scene;
        EXPECT_EQ(*restart, c.event);
    }
}

TEST_F(SceneFlow, SettingsRememberWhereTheyWereOpenedAndFallBackToTheTitle) {
    act([](GameController& c) { c.GoToSelectLevelScene(); });
    act([](GameController& c) { c.GoToSettingScene(); });
    EXPECT_EQ(engine().activeSceneName(), GameController::SETTINGS_SCENE);
    EXPECT_EQ(events().back(), "GoToSetting");
    act([](GameController& c) { c.GoBackFromSettingScene(); });
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");

    const char* stored[] = {"", "NoSuchScene", "../TitleScene"};
    for (const char* name : stored) {
        act([](GameController& c) { c.GoToSettingScene(); });
        // Written after the settings have opened, so that the way back reads this name and not the
        // one remembered on entering.
        engine().service<KeyValueStore>()->setString(GameController::lastLoadedSceneKey, name);
        act([](GameController& c) { c.GoBackFromSettingScene(); });
        // A stored name that is no scene's exact name leads to the title, even when it looks like
        // a path to a real scene.
        EXPECT_EQ(engine().activeSceneName(), "TitleScene") << "stored '" << name << "'";
    }
}

TEST_F(SceneFlow, EverySceneStartAppliesTheGameSpeed) {
    // The level select reloads the saved state on creation, so the speed comes from the store.
    engine().service<KeyValueStore>()->setFloat("gameSpeed", 1.25f);
    act([](GameController& c) { c.GoToSelectLevelScene(); });
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.25f);
    // A time scale of 0 would freeze the next scene as well if its start did not apply the stored
    // speed again.
    engine().time().setTimeScale(0.0f);  // a pause left in force
    act([](GameController& c) { GameController::GoToUpgradesScene(c.engine()); });
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.25f);
    EXPECT_EQ(engine().activeSceneName(), GameController::UPGRADES_SCENE);
}

TEST_F(SceneFlow, ShareOffersTheTextTitleAndLogo) {
    // No frame is run here: the share request and its event are there as soon as the call returns.
    controller().ShareButtonClick();
    const auto& share = engine().service<PlatformServices>()->lastShare();
    // Must hold before share is dereferenced below; an empty optional would make that undefined.
    ASSERT_TRUE(share.has_value());
    EXPECT_EQ(share->title, "Share Zeplara with your friends.");
    EXPECT_EQ(share->text.rfind("Play this new Awesome game. ", 0), 0u);
    EXPECT_EQ(share->imagePath, engine().service<PlatformServices>()->dataFolder().string() + "/Sprites/ZeplaraLogo.png");
    // The path has to lead to a real file in the data folder, not just have the right text.
    EXPECT_TRUE(std::filesystem::exists(share->imagePath));
    EXPECT_EQ(events().back(), "ShareButtonClick");
}

// DeletePrefs clears the store and leaves GameStatus alone, so the 300 remains in memory until
// LoadGame finds no saved state, sets the money to 0 and writes the first-run keys.
TEST_F(SceneFlow, DeletePrefsMakesTheNextLoadAFirstRun) {
    GameStatus::setMoneyAmount(300);
    GameSaveController::SaveGame(engine());
    controller().DeletePrefs();
    EXPECT_FALSE(engine().service<KeyValueStore>()->hasKey("moneyAmount"));
    EXPECT_EQ(GameStatus::getMoneyAmount(), 300);  // memory untouched
    GameSaveController::LoadGame(engine());
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
    EXPECT_TRUE(engine().service<KeyValueStore>()->hasKey("moneyAmount"));
}

TEST_F(SceneFlow, ScriptedClicksWalkFromTheTitleThroughTheTutorialToTheLevelSelect) {
    // Ends the run that SetUp opened before the next is built. Assigning over it would construct
    // the new run while the old one was still alive.
    runner.reset();
    RunOptions options = this->options("TitleScene");
    options.steps = 10;
    // Each line gives a step, an action and the path of the object to click: step 2 presses play,
    // step 6 opens the tutorial's menu and step 7 quits from it. The remaining steps up to 10 let
    // the last scene load.
    options.inputFile = data.write("clicks.txt", "2 click Canvas/PlayButton\n6 click LevelController/HUD/ButtonMenu\n"
                                                 "7 click LevelController/HUD/MenuPanel/QuitButton\n");
    runner = std::make_unique<GameRun>(options);
    ASSERT_TRUE(runner->play()) << runner->error();
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
    EXPECT_EQ(events(), (std::vector<std::string>{"GameLoaded", "PlayButtonClick", "TutorialStartPart_1",
                                                  "GoToSelectLevelScene"}));
}

TEST_F(SceneFlow, QuitIsAskedOfThePlatform) {
    // The request is recorded by the platform service and does not end the process, so the test
    // can go on to read it.
    controller().exitApplication();
    EXPECT_TRUE(engine().service<PlatformServices>()->quitRequested());
}

}  // namespace
}  // namespace zeplara
