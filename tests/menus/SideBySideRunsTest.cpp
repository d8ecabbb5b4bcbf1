#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ClassWideState.h"
#include "app/Runner.h"
#include "platform/base/Log.h"
#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PlatformServices.h"

namespace zeplara {
namespace {

std::vector<std::string> eventsOf(Engine& engine) {
    std::vector<std::string> names;
    std::ifstream in(engine.service<PlatformServices>()->dataFolder() / "events.jsonl");
    std::string line;
    while (std::getline(in, line)) names.push_back(nlohmann::json::parse(line)["event"]);
    return names;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Two games in one process, each on its own data folder: what a button does in one, its scene
// change, its analytics and its save, happens there and never in the other.
TEST(SideBySideRuns, WhatOneRunsButtonsDoStaysInThatRun) {
    Log::setThreshold(LogLevel::Error);
    const auto click = [](const std::string& path) {
        return [path](Engine& engine) {
            std::string error;
            EXPECT_TRUE(clickScripted(engine, path, error)) << error;
        };
    };
    const struct {
        const char* scene;
        std::function<void(Engine&)> act;
        const char* sceneAfter;
        const char* event;
        float storedSpeed;
    } cases[] = {
        {"SelectLevel", click("Canvas/TutorialButton"), "Tutorial", "GoToTutorial", 1.0f},
        {"Settings", click("Canvas/Panel/GameSpeedButton"), "Settings", "", 1.25f},
        {"TitleScene",
         [](Engine& engine) {
             EXPECT_TRUE(Actions::run("GameController.GoToUpgradesScene", *engine.findObject("SceneController")));
         },
         "Upgrades", "GoToUpgrades", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        resetClassWideState();
        RunOptions options;
        options.contentDir = ZEPLARA_CONTENT_DIR;
        options.scene = c.scene;
        HeadlessRunner menu(options);
        ASSERT_TRUE(menu.start()) << menu.error();
        options.scene = "Level_1";
        HeadlessRunner level(options);
        ASSERT_TRUE(level.start()) << level.error();
        ASSERT_TRUE(menu.advance() && level.advance());

        c.act(menu.engine());
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(menu.advance() && level.advance());

        EXPECT_EQ(menu.engine().activeSceneName(), c.sceneAfter);
        EXPECT_EQ(level.engine().activeSceneName(), "Level_1");
        EXPECT_EQ(level.engine().time().stepCount(), 3);
        if (*c.event) {
            EXPECT_TRUE(has(eventsOf(menu.engine()), c.event));
            EXPECT_FALSE(has(eventsOf(level.engine()), c.event));
        }
        EXPECT_FLOAT_EQ(menu.engine().service<KeyValueStore>()->getFloat("gameSpeed"), c.storedSpeed);
        EXPECT_FLOAT_EQ(level.engine().service<KeyValueStore>()->getFloat("gameSpeed"), 1.0f);
    }
    resetClassWideState();
}

}  // namespace
}  // namespace zeplara
