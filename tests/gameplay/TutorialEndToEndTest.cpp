#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/KeyValueStore.h"
#include "state/GameStatus.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

const std::string PLAY_THROUGH = std::string(ZEPLARA_SOURCE_DIR) + "/tests/gameplay/tutorial_play_through.txt";

// What one start of the game showed, frame by frame, as its summary tells it.
struct GameStart {
    std::vector<std::string> scenes;  // each scene once, in the order entered
    std::vector<int> tips;            // each tip as it opened
    std::set<int> parts;
    bool demonstration = false;
    int highestScore = 0;
    int enemiesLeftAtTheEndPanel = -1;
    nlohmann::json last;
};

class TutorialEndToEnd : public ::testing::Test, public testing::ShippedRun {
protected:
    TutorialEndToEnd() : ShippedRun("tutorial-e2e") {}
    // A fresh process's start of the game on this data folder.
    GameStart start(const std::string& scene, long long frames, const std::string& scriptFile) {
        RunOptions options = this->options(scene);
        options.inputFile = scriptFile;
        restart(options);
        GameStart run;
        nlohmann::json tipBefore;
        for (long long frame = 0; frame < frames; ++frame) {
            EXPECT_TRUE(runner->frame()) << runner->error();
            const nlohmann::json s = runner->summary();
            const std::string name = s["scene"];
            if (run.scenes.empty() || run.scenes.back() != name) run.scenes.push_back(name);
            if (s.contains("hint") && !s["hint"].is_null() && s["hint"] != tipBefore) run.tips.push_back(s["hint"]);
            tipBefore = s.contains("hint") ? s["hint"] : nlohmann::json();
            if (s.contains("tutorial")) {
                run.parts.insert(s["tutorial"]["part"].get<int>());
                run.demonstration = run.demonstration || s["tutorial"]["demonstration"].get<bool>();
            }
            if (s.contains("levelScore")) run.highestScore = std::max(run.highestScore, s["levelScore"].get<int>());
            if (s.contains("panels") && s["panels"]["endGame"].get<bool>() && run.enemiesLeftAtTheEndPanel < 0) {
                run.enemiesLeftAtTheEndPanel = s["enemiesLeft"];
            }
            run.last = s;
        }
        runner.reset();  // the game ends
        return run;
    }
    std::string script(const std::string& name, const std::string& text) { return data.write(name, text).string(); }
};

TEST_F(TutorialEndToEnd, AFirstPlayTeachesTheTutorialThroughAndLaterStartsShowNoOnceOnlyTipAgain) {
    // First start: Play leads into the tutorial, which the script plays to the level select.
    const GameStart first = start("TitleScene", 2100, PLAY_THROUGH);
    EXPECT_EQ(first.scenes, (std::vector<std::string>{"TitleScene", "Tutorial", "SelectLevel"}));
    // The lesson's tips, then the level select's first tip as the run ends there.
    EXPECT_EQ(first.tips, (std::vector<int>{18, 17, 13, 14, 16, 2}));
    EXPECT_EQ(first.parts, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(first.demonstration) << "the game flew the player itself";
    // Three stars of 200, the demonstration's pop of 50, the player's own pop and elimination.
    EXPECT_EQ(first.highestScore, 3 * 200 + 50 + 50 + 100);
    EXPECT_EQ(first.enemiesLeftAtTheEndPanel, 0);
    {
        KeyValueStore stored(data / "save.db");
        EXPECT_EQ(stored.getInt("tutorialWasPlayed"), 1);
        EXPECT_EQ(stored.getInt("moneyAmount"), 0) << "the tutorial's earnings are not kept";
    }

    // Second start: Level 1 gives its two tips, closed as they come.
    const std::string closeTips = script("tips.txt",
                                         "201 click LevelController/HUD/HintPanel/OkButton\n"
                                         "251 click LevelController/HUD/HintPanel/OkButton\n");
    EXPECT_EQ(start("Level_1", 400, closeTips).tips, (std::vector<int>{0, 1}));

    // Third start: Play goes to the level select now, and Level 1 has nothing more to tell.
    const GameStart third = start("TitleScene", 10, script("play.txt", "2 click Canvas/PlayButton\n"));
    EXPECT_EQ(third.scenes, (std::vector<std::string>{"TitleScene", "SelectLevel"}));
    const GameStart again = start("Level_1", 400, "");
    EXPECT_TRUE(again.tips.empty());
    EXPECT_EQ(again.last["steps"], again.last["frames"]) << "a step in every frame: nothing paused it";
    // The tutorial's own tips show on every visit.
    EXPECT_EQ(start("Tutorial", 60, "").tips, (std::vector<int>{18}));
}

}  // namespace
}  // namespace zeplara
