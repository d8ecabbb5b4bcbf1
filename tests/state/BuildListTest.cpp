#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "state/GameController.h"
#include "state/Globals.h"

// The scene flow finds its scenes by name and counts levels from the first level's index; the
// game's numbering (level index i in scene i + 4, the tutorial last) holds only while the
// shipped build list keeps the scenes in this order.

namespace zeplara {
namespace {

TEST(BuildList, HoldsTheFlowsScenesAtTheIndicesTheGameCountsWith) {
    Engine engine(ZEPLARA_CONTENT_DIR);
    ASSERT_TRUE(engine.loadContent()) << engine.lastError();
    std::vector<std::string> expected{GameController::TITLE_SCENE, GameController::SELECT_LEVEL_SCENE,
                                      GameController::SETTINGS_SCENE, GameController::UPGRADES_SCENE};
    EXPECT_EQ(expected, (std::vector<std::string>{"TitleScene", "SelectLevel", "Settings", "Upgrades"}));
    for (int level = 1; level < Globals::numberOfLevels; ++level) expected.push_back("Level_" + std::to_string(level));
    expected.push_back(GameController::TUTORIAL_SCENE);
    ASSERT_GE(engine.buildList().size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(engine.buildList()[index].name, expected[index]) << "build index " << index;
    }
    EXPECT_EQ(engine.sceneIndex(GameController::FIRST_LEVEL_SCENE), 4);
    EXPECT_EQ(engine.sceneIndex(GameController::TUTORIAL_SCENE), 19);
}

}  // namespace
}  // namespace zeplara
