#include "render/RenderTestSupport.h"
#include "support/RunBinary.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <SDL2/SDL_image.h>
#include <nlohmann/json.hpp>

#include "app/GameRun.h"
#include "actors/EnemyController.h"
#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameStatus.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

class LevelOne : public ::testing::Test, public testing::ShippedRun {
protected:
    LevelOne() : ShippedRun("level1") {}
    RunOptions options(long long steps, const std::string& input = "") const {
        RunOptions run = ShippedRun::options("Level_1");
        run.steps = steps;
        run.seed = 1;
        run.inputFile = input;
        return run;
    }
};

const std::string SCRIPT = std::string(ZEPLARA_SOURCE_DIR) + "/tests/gameplay/level1_pop_and_eliminate.txt";

TEST_F(LevelOne, TheScriptedPlayerPopsTheChickensBalloonThenEliminatesItPaidAsItHappens) {
    GameRun runner(options(600, SCRIPT));
    ASSERT_TRUE(runner.start()) << runner.error();
    const nlohmann::json first = runner.summary();
    const int startMoney = first["money"];
    ASSERT_EQ(first["levelScore"], 0);
    ASSERT_EQ(first["enemiesLeft"], 3);
    // Every change of the paid amounts, in order, with the enemies left at that moment.
    std::vector<std::pair<int, int>> rises;
    int lastScore = 0;
    for (int frame = 0; frame < 600; ++frame) {
        ASSERT_TRUE(runner.frame()) << runner.error();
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
    // Nothing pressed but the tips' OK, so the level plays on past them.
    const std::filesystem::path script = data.write(
        "tips.txt", "201 click LevelController/HUD/HintPanel/OkButton\n251 click LevelController/HUD/HintPanel/OkButton\n");
    GameRun runner(options(3000, script.string()));
    ASSERT_TRUE(runner.play()) << runner.error();
    EXPECT_EQ(runner.summary()["steps"], 2999) << "no tip held the game";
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

// The pilot runs right off the start and rises with its lone balloon beside the left platform's
// end, the balloon's centre just under it or just clear of it: the balloon slides round the
// corner and the pilot climbs past, a second or so later than in open air, instead of hanging
// under the platform.
struct CornerCase {
    const char* name;
    int upAt;  // the step that lets go of right and presses up
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class LevelOneCorner : public LevelOne, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(LevelOneCorner, ARisingPilotSlidesRoundThePlatformsCorner) {
    const int upAt = GetParam().upAt;
    const std::filesystem::path script = data.write(
        "corner.txt", "1 press right\n" + std::to_string(upAt) + " release right\n" + std::to_string(upAt) + " press up\n");
    GameRun runner(options(0, script.string()));
    ASSERT_TRUE(runner.start()) << runner.error();
    // The climb, not the level's tips (which would pause it at steps 200 and 250).
    GameStatus::setShownHint(0, true);
    GameStatus::setShownHint(1, true);
    GameObject* platform = runner.engine().findObject("PlatformLeft");
    ASSERT_NE(platform, nullptr);
    const Vec2 size = platform->getComponent<BoxCollider>()->size;
    const double edge = platform->position().x + size.x / 2;
    const double top = platform->position().y + size.y / 2;
    // In open air the climb from the floor to above the platform takes 130 steps.
    const int allowed = 130 + 2 * 50;
    int above = -1;
    for (int frame = 1; frame <= upAt + allowed && above < 0; ++frame) {
        ASSERT_TRUE(runner.frame()) << runner.error();
        const nlohmann::json summary = runner.summary();
        const nlohmann::json& player = summary["player"];
        ASSERT_FALSE(player["dead"].get<bool>());
        const double x = player["position"][0], y = player["position"][1];
        if (frame == upAt) {
            ASSERT_NEAR(x, edge, 0.08) << "up is pressed with the balloon right under the platform's end";
        }
        if (y - 0.12 > top) above = frame;
    }
    EXPECT_GT(above, 0) << "still under the platform " << allowed << " steps after pressing up";
}

INSTANTIATE_TEST_SUITE_P(Balloon, LevelOneCorner,
                         ::testing::Values(CornerCase{"centreUnderTheEnd", 100}, CornerCase{"centreJustClear", 107}),
                         [](const ::testing::TestParamInfo<CornerCase>& param) { return std::string(param.param.name); });

// Every chicken gone (as if eliminated): the end panel follows, its next button saves the
// completed level and leads to the level select.
TEST_F(LevelOne, WinningShowsTheEndPanelAndItsNextButtonSavesTheCompletion) {
    GameRun runner(options(0));
    ASSERT_TRUE(runner.start()) << runner.error();
    ASSERT_TRUE(runner.frame());
    Engine& engine = runner.engine();
    for (GameObject* object : engine.allObjects()) {
        if (object->getComponent<EnemyController>()) engine.destroy(*object);
    }
    int framesToPanel = 0;
    while (!runner.summary()["panels"]["endGame"].get<bool>() && framesToPanel < 200) {
        ASSERT_TRUE(runner.frame());
        ++framesToPanel;
    }
    // The chickens go at the end of the next frame, the win is seen on the step after that, and
    // the panel opens 50 steps later.
    EXPECT_EQ(framesToPanel, 52);
    EXPECT_EQ(runner.summary()["timeScale"], 0.0);
    EXPECT_FALSE(engine.findObject("LevelController/HUD/EndGamePanel/RestartButton")->activeSelf());
    EXPECT_FALSE(engine.findObject("LevelController/HUD/ButtonLeft")->activeSelf());
    std::string error;
    ASSERT_TRUE(clickScripted(engine, "LevelController/HUD/EndGamePanel/NextButton", error)) << error;
    ASSERT_TRUE(runner.frame());
    EXPECT_EQ(runner.summary()["scene"], "SelectLevel");
    KeyValueStore store(data / "save.db");
    EXPECT_EQ(store.getInt("completedLevels0"), 1);
}

struct PanelScript {
    const char* name;
    const char* script;
    const char* scene;
    double timeScale;
    bool menuOpen;
};

class LevelOnePanels : public LevelOne, public ::testing::WithParamInterface<PanelScript> {};

// The pause button and the pause menu's buttons, clicked as a player would.
TEST_P(LevelOnePanels, TheClickedButtonsLeadWhereTheySay) {
    const PanelScript& c = GetParam();
    const std::filesystem::path script = data.write("clicks.txt", c.script);
    GameRun runner(options(80, script.string()));
    ASSERT_TRUE(runner.play()) << runner.error();
    const nlohmann::json summary = runner.summary();
    EXPECT_EQ(summary["scene"], c.scene);
    EXPECT_DOUBLE_EQ(summary["timeScale"].get<double>(), c.timeScale);
    if (std::string(c.scene) == "Level_1") {
        EXPECT_EQ(summary["panels"]["menu"], c.menuOpen);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, LevelOnePanels,
    ::testing::Values(PanelScript{"pause", "20 click LevelController/HUD/ButtonMenu\n", "Level_1", 0.0, true},
                      PanelScript{"resume",
                                  "20 click LevelController/HUD/ButtonMenu\n"
                                  "40 click LevelController/HUD/MenuPanel/ResumeButton\n",
                                  "Level_1", 1.0, false},
                      PanelScript{"restart",
                                  "20 click LevelController/HUD/ButtonMenu\n"
                                  "40 click LevelController/HUD/MenuPanel/RestartButton\n",
                                  "Level_1", 1.0, false},
                      PanelScript{"quit",
                                  "20 click LevelController/HUD/ButtonMenu\n"
                                  "40 click LevelController/HUD/MenuPanel/QuitButton\n",
                                  "SelectLevel", 1.0, false}),
    [](const ::testing::TestParamInfo<PanelScript>& param) { return std::string(param.param.name); });

TEST_F(LevelOne, PausedTheGameStandsStillAndResumedItPlaysOn) {
    const std::filesystem::path script = data.write(
        "pause.txt", "10 press right\n20 click LevelController/HUD/ButtonMenu\n60 click LevelController/HUD/MenuPanel/ResumeButton\n");
    GameRun runner(options(0, script.string()));
    ASSERT_TRUE(runner.start()) << runner.error();
    nlohmann::json atPause;
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_TRUE(runner.frame()) << runner.error();
        const nlohmann::json summary = runner.summary();
        if (frame == 25) atPause = summary;
        if (frame > 25 && frame < 60) {
            EXPECT_EQ(summary["steps"], atPause["steps"]) << "frame " << frame;
            EXPECT_EQ(summary["player"]["position"], atPause["player"]["position"]) << "frame " << frame;
        }
    }
    const nlohmann::json last = runner.summary();
    EXPECT_GT(last["steps"].get<long long>(), atPause["steps"].get<long long>());
    // The held key was let go by the pause, so the player does not run off after it.
    EXPECT_NEAR(last["player"]["position"][0].get<double>(), atPause["player"]["position"][0].get<double>(), 0.05);
}

// In a window the game stands still while paused, yet the script goes on and can resume it, and
// the run's budget still runs out.
TEST_F(LevelOne, AScriptPausesAndResumesInAWindow) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* script;
        bool panelShown;
    };
    const Case cases[] = {
        {"20 click LevelController/HUD/ButtonMenu\n", true},
        {"20 click LevelController/HUD/ButtonMenu\n40 click LevelController/HUD/MenuPanel/ResumeButton\n", false},
    };
    for (const Case& c : cases) {
        const std::filesystem::path script = data.write("window.txt", c.script);
        const std::filesystem::path picture = data / "window.png";
        std::filesystem::remove(picture);
        const std::string command = testing::onVirtualDisplay() + std::string(ZEPLARA_BINARY) + " --scene Level_1 --steps 90 --data " +
                                    data.string() + " --input " + script.string() + " --screenshot " + picture.string() +
                                    " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.script;
        SDL_Surface* loaded = IMG_Load(picture.c_str());
        ASSERT_NE(loaded, nullptr) << "no picture for " << c.script;
        const testing::Picture frame(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
        SDL_FreeSurface(loaded);
        // The middle of the screen: the pause menu's dark box, or the sky behind it.
        const testing::Rgb middle = frame.at(640, 300);
        const int brightness = middle.r + middle.g + middle.b;
        if (c.panelShown) {
            EXPECT_LT(brightness, 250) << c.script;
        } else {
            EXPECT_GT(brightness, 400) << c.script;
        }
    }
}

}  // namespace
}  // namespace zeplara
