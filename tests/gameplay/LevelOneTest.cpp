#include "support/RunBinary.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "state/GameStatus.h"

namespace zeplara {
namespace {

class LevelOne : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        data = std::filesystem::temp_directory_path() /
               ("zeplara-level1-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(data);
        GameStatus::resetForTests();
    }
    void TearDown() override {
        std::filesystem::remove_all(data);
        GameStatus::resetForTests();
    }
    RunOptions options(long long steps, const std::string& input = "") const {
        RunOptions run;
        run.contentDir = ZEPLARA_CONTENT_DIR;
        run.dataDir = data.string();
        run.scene = "Level_1";
        run.steps = steps;
        run.seed = 1;
        run.inputFile = input;
        return run;
    }
    std::filesystem::path data;
};

const std::string SCRIPT = std::string(ZEPLARA_SOURCE_DIR) + "/tests/gameplay/level1_pop_and_eliminate.txt";

TEST_F(LevelOne, TheScriptedPlayerPopsTheChickensBalloonThenEliminatesItPaidAsItHappens) {
    HeadlessRunner runner(options(600, SCRIPT));
    ASSERT_TRUE(runner.start()) << runner.error();
    const nlohmann::json first = runner.summary();
    const int startMoney = first["money"];
    ASSERT_EQ(first["levelScore"], 0);
    ASSERT_EQ(first["enemiesLeft"], 3);
    // Every change of the paid amounts, in order, with the enemies left at that moment.
    std::vector<std::pair<int, int>> rises;
    int lastScore = 0;
    for (int frame = 0; frame < 600; ++frame) {
        ASSERT_TRUE(runner.advance()) << runner.error();
        const nlohmann::json summary = runner.summary();
        const int score = summary["levelScore"];
        if (score == lastScore) continue;
        EXPECT_EQ(summary["money"].get<int>() - startMoney, score) << "money and score rise together";
        rises.push_back({score - lastScore, summary["enemiesLeft"].get<int>()});
        lastScore = score;
        ASSERT_FALSE(summary["player"]["dead"].get<bool>());
    }
    ASSERT_EQ(rises.size(), 2u);
    EXPECT_EQ(rises[0], (std::pair<int, int>{50, 3})) << "the balloon: the chicken is still there";
    EXPECT_EQ(rises[1], (std::pair<int, int>{100, 2})) << "the chicken itself, worth an easy enemy";
}

using testing::runBinary;

TEST_F(LevelOne, TheHeadlessProgramsSummaryShowsTheSameRunAndTheCurrentPlayer) {
    const std::string common = "--headless --scene Level_1 --seed 1 --data " + data.string() + " --input " + SCRIPT;
    const nlohmann::json summary = nlohmann::json::parse(runBinary(common + " --steps 600"));
    EXPECT_EQ(summary["levelScore"], 150);
    EXPECT_EQ(summary["enemiesLeft"], 2);
    const nlohmann::json& player = summary["player"];
    EXPECT_EQ(player["balloons"], 1);
    EXPECT_EQ(player["dead"], false);
    EXPECT_TRUE(player["onGround"].is_boolean());
    EXPECT_EQ(player["position"].size(), 2u);
    EXPECT_EQ(player["velocity"].size(), 2u);
}

TEST_F(LevelOne, LeftAloneTheArenaPlaysOnWithEveryoneInside) {
    HeadlessRunner runner(options(3000));
    ASSERT_TRUE(runner.run()) << runner.error();
    const nlohmann::json summary = runner.summary();
    for (const auto& object : summary["objects"]) {
        const std::string path = object["path"];
        if (path.rfind("Chicken", 0) != 0 && path.rfind("Player", 0) != 0) continue;
        const double x = object["position"][0], y = object["position"][1];
        EXPECT_GT(x, -3.4) << path;
        EXPECT_LT(x, 3.4) << path;
        EXPECT_GT(y, -2.4) << path;
        EXPECT_LT(y, 2.0) << path;
    }
    EXPECT_EQ(summary["player"]["dead"], false);
}

}  // namespace
}  // namespace zeplara
