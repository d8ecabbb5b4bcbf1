/*
 * Runs a menu scene and a level side by side in one process, performs an action in the menu run
 * alone and then compares scene, events and stored speed of both. The two are stepped in turn, so
 * state shared between them would show in the level run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Two games in one process, each on its own data folder: what a button does in one, its scene
// change, its analytics and its save, happens there and never in the other.
TEST(SideBySideRuns, WhatOneRunsButtonsDoStaysInThatRun) {
    using testing::ShippedRun;
    const struct {
        const char* scene;
        std::function<void(ShippedRun&)> act;
        const char* sceneAfter;
        // An empty name means that the action sends no event to check.
        const char* event;
        float storedSpeed;
    } cases[] = {
        {"SelectLevel", [](ShippedRun& run) { run.clickAt("Canvas/TutorialButton"); }, "Tutorial", "GoToTutorial", 1.0f},
        {"Settings", [](ShippedRun& run) { run.clickAt("Canvas/Panel/GameSpeedButton"); }, "Settings", "", 1.25f},
        {"TitleScene",
         [](ShippedRun& run) {
             EXPECT_TRUE(Actions::run("GameController.GoToUpgradesScene", run.object("SceneController")));
         },
         "Upgrades", "GoToUpgrades", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ShippedRun menu("menu");
        ShippedRun level("level");
        menu.open(c.scene);
        level.open("Level_1");
        // A fatal failure inside a helper ends only that helper, so the test has to stop here
        // itself.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        menu.frames(1);
        level.frames(1);

        c.act(menu);
        menu.frames(2);
        level.frames(2);

        EXPECT_EQ(menu.engine().activeSceneName(), c.sceneAfter);
        EXPECT_EQ(level.engine().activeSceneName(), "Level_1");
        // One step before the action and two after it. The menu's steps must not be counted here.
        EXPECT_EQ(level.engine().time().stepCount(), 3);
        if (*c.event) {
            EXPECT_TRUE(has(menu.events(), c.event));
            EXPECT_FALSE(has(level.events(), c.event));
        }
        // The Settings case moves from normal to fast, 1.25, while the level run keeps 1.0.
        EXPECT_FLOAT_EQ(menu.store().getFloat("gameSpeed"), c.storedSpeed);
        EXPECT_FLOAT_EQ(level.store().getFloat("gameSpeed"), 1.0f);
    }
}

}  // namespace
}  // namespace zeplara
