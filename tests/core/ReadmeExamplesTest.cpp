/*
 * Pulls the JSON examples out of README.md with regular expressions and plays them in the game, so
 * a sample the loader refuses fails here. ContentCopy carries each one: it copies the shipped
 * content into a temporary folder, writes the scene over Level_2 and hands out the options of a
 * 20-step run. Two of the tests only ask that the run ends without an error. The other plays the
 * scene example with and without its overrides and compares the enemy found in each run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "actors/EnemyController.h"
#include "app/GameRun.h"
#include "platform/core/Engine.h"
#include "state/Globals.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace zeplara {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readme() { return testing::fileText(std::string(ZEPLARA_SOURCE_DIR) + "/README.md"); }

// The shipped content in a folder of the test's own, with `Level_2` replaced by `scene`.
class ContentCopy {
public:
    explicit ContentCopy(const json& scene) : dir_("readme") {
        // The copy has to come first: it creates content/scenes, and fs::copy without an overwrite
        // option reports an error when the target file is already there.
        fs::copy(ZEPLARA_CONTENT_DIR, dir_ / "content", fs::copy_options::recursive);
        dir_.write("content/scenes/Level_2.json", scene.dump(2));
    }
    // Loads the scene and plays a few steps; the error, or empty.
    std::string play() const {
        GameRun runner(options());
        return runner.play() ? "" : runner.error();
    }
    // The options of that run, for a test that looks into the game it played.
    RunOptions options() const {
        RunOptions options;
        options.contentDir = (dir_ / "content").string();
        options.dataDir = (dir_ / "data").string();
        options.scene = "Level_2";
        options.steps = 20;
        return options;
    }

private:
    testing::TempFolder dir_;
};

// A reader copies these into their own files: each must load as it stands.
TEST(ReadmeExamples, EverySceneExampleLoadsAndPlays) {
    const std::string text = readme();
    // A dot does not match a newline in this regex grammar, hence the [\s\S]. The lazy *? stops at
    // the nearest closing fence; a greedy one would run two blocks together.
    const std::regex block("```json\\n([\\s\\S]*?)```");
    int found = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), block); it != std::sregex_iterator(); ++it) {
        ++found;
        const std::string example = (*it)[1].str();
        json scene;
        ASSERT_NO_THROW(scene = json::parse(example)) << example;
        EXPECT_EQ(ContentCopy(scene).play(), "") << example;
    }
    EXPECT_GT(found, 0) << "the README shows a scene file";
}

// The scene example's override must change the game: the same scene without it plays otherwise.
TEST(ReadmeExamples, TheSceneExampleOverridesAValueTheEnemyKeeps) {
    const std::string text = readme();
    std::smatch first;
    ASSERT_TRUE(std::regex_search(text, first, std::regex("```json\\n([\\s\\S]*?)```")));
    const json example = json::parse(first[1].str());
    json plain = example;
    // Erasing by key does nothing to an object without a "set", so only the overridden objects
    // change.
    for (json& object : plain["objects"]) object.erase("set");
    ASSERT_NE(plain, example) << "the example overrides something";
    struct Played {
        bool medium;
        int worth;
    };
    // Uses EXPECT because ASSERT needs a function that returns void. A missing enemy comes back as
    // {false, 0}, with the failure already recorded.
    auto enemyIn = [](const json& scene) {
        const ContentCopy copy(scene);
        GameRun runner(copy.options());
        EXPECT_TRUE(runner.play()) << runner.error();
        GameObject* enemy = runner.engine().findObject("Enemy1");
        const auto* controller = enemy ? enemy->getComponent<EnemyController>() : nullptr;
        EXPECT_NE(controller, nullptr);
        if (!controller) return Played{false, 0};
        return Played{controller->enemyType == EnemyController::EnemyType::medium, controller->worth()};
    };
    const Played overridden = enemyIn(example);
    const Played asShipped = enemyIn(plain);
    EXPECT_TRUE(overridden.medium);
    EXPECT_FALSE(asShipped.medium);
    EXPECT_EQ(overridden.worth, Value::EnemyMedium) << "its kind's worth, taken at start";
    EXPECT_EQ(asShipped.worth, Value::EnemyEasy);
}

TEST(ReadmeExamples, EveryComponentExampleLoadsInTheFirstLevel) {
    const std::string text = readme();
    std::ifstream in(std::string(ZEPLARA_CONTENT_DIR) + "/scenes/Level_1.json");
    const json level = json::parse(in);
    // Matches inline code that opens with {"type" and runs to the last brace before the closing
    // backtick, so nested braces stay inside the example.
    const std::regex inline_("`(\\{\"type\"[^`]*\\})`");
    int found = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), inline_); it != std::sregex_iterator(); ++it) {
        ++found;
        const std::string example = (*it)[1].str();
        json component;
        ASSERT_NO_THROW(component = json::parse(example)) << example;
        // Each example starts from an untouched Level_1, so one component cannot affect the next.
        // ContentCopy then stores the result as Level_2, the scene its options name.
        json scene = level;
        scene["objects"].push_back({{"name", "ReadmeExample"}, {"components", json::array({component})}});
        EXPECT_EQ(ContentCopy(scene).play(), "") << example;
    }
    EXPECT_GT(found, 0) << "the README shows a component";
}

}  // namespace
}  // namespace zeplara
