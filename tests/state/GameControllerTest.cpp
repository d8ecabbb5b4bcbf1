#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/ClassWideState.h"
#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PlatformServices.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"

namespace zeplara {
namespace {

// A headless run of the shipped scenes with its own data folder.
class SceneFlow : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        data = std::filesystem::temp_directory_path() /
               ("zeplara-flow-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(data);
        resetClassWideState();
        start("TitleScene");
    }
    void TearDown() override {
        runner.reset();
        std::filesystem::remove_all(data);
    }
    void start(const std::string& scene) {
        runner.reset();
        RunOptions options;
        options.contentDir = ZEPLARA_CONTENT_DIR;
        options.dataDir = data.string();
        options.scene = scene;
        runner = std::make_unique<HeadlessRunner>(options);
        ASSERT_TRUE(runner->start()) << runner->error();
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(runner->advance());
    }
    Engine& engine() { return runner->engine(); }
    // The scene's own controller: the menus keep it on their scene controller, the levels and
    // the tutorial on their level controller.
    GameController& controller() {
        for (GameObject* object : engine().roots()) {
            if (auto* found = object->getComponent<GameController>()) return *found;
        }
        throw std::runtime_error("no GameController in " + engine().activeSceneName());
    }
    // The plain analytics path: one JSON line per event.
    std::vector<std::string> events() {
        std::vector<std::string> names;
        std::ifstream in(data / "events.jsonl");
        std::string line;
        while (std::getline(in, line)) names.push_back(nlohmann::json::parse(line)["event"]);
        return names;
    }
    // Runs `action` on the current scene's controller and lets the scene load happen.
    void act(const std::function<void(GameController&)>& action) {
        action(controller());
        frames(2);
    }

    std::filesystem::path data;
    std::unique_ptr<HeadlessRunner> runner;
};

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
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2], "PlayButtonClick");
    EXPECT_EQ(all.back(), "GoToSelectLevelScene");
    EXPECT_EQ(std::count(all.begin(), all.end(), "GameLoaded"), 1);  // once per run
}

TEST_F(SceneFlow, RestartSendsTheLevelNumberAndReloadsTheScene) {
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
        engine().service<KeyValueStore>()->setString(GameController::lastLoadedSceneKey, name);
        act([](GameController& c) { c.GoBackFromSettingScene(); });
        EXPECT_EQ(engine().activeSceneName(), "TitleScene") << "stored '" << name << "'";
    }
}

TEST_F(SceneFlow, EverySceneStartAppliesTheGameSpeed) {
    // The level select reloads the saved state on creation, so the speed comes from the store.
    engine().service<KeyValueStore>()->setFloat("gameSpeed", 1.25f);
    act([](GameController& c) { c.GoToSelectLevelScene(); });
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.25f);
    engine().time().setTimeScale(0.0f);  // a pause left in force
    act([](GameController& c) { GameController::GoToUpgradesScene(c.engine()); });
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.25f);
    EXPECT_EQ(engine().activeSceneName(), GameController::UPGRADES_SCENE);
}

TEST_F(SceneFlow, ShareOffersTheTextTitleAndLogo) {
    controller().ShareButtonClick();
    const auto& share = engine().service<PlatformServices>()->lastShare();
    ASSERT_TRUE(share.has_value());
    EXPECT_EQ(share->title, "Share Zeplara with your friends.");
    EXPECT_EQ(share->text.rfind("Play this new Awesome game. ", 0), 0u);
    EXPECT_EQ(share->imagePath, engine().service<PlatformServices>()->dataFolder().string() + "/Sprites/ZeplaraLogo.png");
    EXPECT_TRUE(std::filesystem::exists(share->imagePath));
    EXPECT_EQ(events().back(), "ShareButtonClick");
}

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
    runner.reset();
    const auto script = data / "clicks.txt";
    std::filesystem::create_directories(data);
    std::ofstream(script) << "2 click Canvas/PlayButton\n6 click LevelController/HUD/ButtonMenu\n"
                             "7 click LevelController/HUD/MenuPanel/QuitButton\n";
    RunOptions options;
    options.contentDir = ZEPLARA_CONTENT_DIR;
    options.dataDir = data.string();
    options.scene = "TitleScene";
    options.steps = 10;
    options.inputFile = script.string();
    runner = std::make_unique<HeadlessRunner>(options);
    ASSERT_TRUE(runner->run()) << runner->error();
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
    EXPECT_EQ(events(), (std::vector<std::string>{"GameLoaded", "PlayButtonClick", "TutorialStartPart_1",
                                                  "GoToSelectLevelScene"}));
}

TEST_F(SceneFlow, QuitIsAskedOfThePlatform) {
    controller().exitApplication();
    EXPECT_TRUE(engine().service<PlatformServices>()->quitRequested());
}

}  // namespace
}  // namespace zeplara
