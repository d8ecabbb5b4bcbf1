#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameRun.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

class LevelThree : public ::testing::Test, public testing::ShippedRun {
protected:
    LevelThree() : ShippedRun("level3") {}
};

bool present(const nlohmann::json& summary, const std::string& path) {
    for (const auto& object : summary["objects"])
        if (object["path"] == path) return true;
    return false;
}

// The level's one trick: from the ledge the pilot runs into the crate on its lift, it goes off the
// end within a second or two and lands on the sleeping chicken below, paid twice its worth.
TEST_F(LevelThree, ThePilotPushesTheLiftsCrateOffTheLedgeOntoTheChickenBelowForDoubleMoney) {
    RunOptions run = options("Level_3");
    run.steps = 500;
    run.seed = 1;
    run.inputFile = std::string(ZEPLARA_SOURCE_DIR) + "/tests/gameplay/level3_crate_on_chicken.txt";
    GameRun runner(run);
    ASSERT_TRUE(runner.start()) << runner.error();
    ASSERT_TRUE(present(runner.summary(), "ChickenUnderLeft"));
    int lastScore = 0;
    int killStep = -1;
    int killPaid = 0;
    int pushStarted = -1;
    for (int frame = 0; frame < 500 && killStep < 0; ++frame) {
        ASSERT_TRUE(runner.frame()) << runner.error();
        const nlohmann::json summary = runner.summary();
        for (const auto& object : summary["objects"])
            if (pushStarted < 0 && object["path"] == "Player" && object["position"][0].get<double>() > -1.2)
                pushStarted = frame;
        const int score = summary["levelScore"];
        if (!present(summary, "ChickenUnderLeft")) {
            killStep = frame;
            killPaid = score - lastScore;
            EXPECT_EQ(summary["enemiesLeft"], 2);
            EXPECT_FALSE(summary["player"]["dead"].get<bool>());
        }
        lastScore = score;
    }
    ASSERT_GE(killStep, 0) << "the chicken under the left ledge was never eliminated";
    EXPECT_EQ(killPaid, 200) << "a crate kill pays twice an easy enemy's 100";
    ASSERT_GE(pushStarted, 0);
    EXPECT_LT(killStep - pushStarted, 150) << "from reaching the crate to the kill takes a couple of seconds at most";
}

}  // namespace
}  // namespace zeplara
