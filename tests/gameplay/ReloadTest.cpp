#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HudFixture.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara::testing {
namespace {

// Every scene of the build list whose level controller offers a Retry.
std::vector<std::string> scenesWithRetry() {
    std::vector<std::string> names;
    const auto list = nlohmann::json::parse(std::ifstream(std::string(ZEPLARA_CONTENT_DIR) + "/build.json"));
    for (const auto& scene : list.at("scenes")) {
        std::ifstream file(std::string(ZEPLARA_CONTENT_DIR) + "/" + scene.at("file").get<std::string>());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (text.find("\"template\": \"LevelController\"") != std::string::npos) names.push_back(scene.at("name"));
    }
    return names;
}

struct ReloadCase {
    std::string scene;
    bool fromGameOver;
};
void PrintTo(const ReloadCase& c, std::ostream* out) { *out << c.scene << (c.fromGameOver ? " game over" : " pause"); }

std::vector<ReloadCase> reloadCases() {
    std::vector<ReloadCase> cases;
    for (const std::string& scene : scenesWithRetry()) {
        cases.push_back({scene, false});
        cases.push_back({scene, true});
    }
    return cases;
}

// A Retry loads its scene once: the attempt after it runs on with up held, as a player would
// hold it, and nothing starts the scene again.
class Reload : public HudFixture, public ::testing::WithParamInterface<ReloadCase> {
protected:
    void click(const std::string& pathUnderHud) {
        std::string error;
        ASSERT_TRUE(UiEventSystem::click(hudObject(pathUnderHud), error)) << error;
    }
    int restarts() {
        const auto all = events();
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [](const std::string& event) { return event.rfind("RestartLevel_", 0) == 0; }));
    }
};

TEST_P(Reload, ARetryLoadsTheSceneOnceAndTheAttemptAfterItRunsOn) {
    const ReloadCase& c = GetParam();
    open(c.scene);
    withoutTipsOrLesson();
    frames(30);
    if (c.fromGameOver) {
        // The rising water ends a game left alone by itself; elsewhere the lives are taken.
        if (framesUntil([&] { return shown(hud().gameOverPanel); }, 3000) < 0) {
            for (int life = lives().playerLives; life > 0; --life) {
                killPlayer();
                frames(GameOverPlayerDead{}.RESPAWN_TIME + 5);
            }
        }
        ASSERT_TRUE(shown(hud().gameOverPanel));
        click("GameOverPanel/RestartButton");
    } else {
        click("ButtonMenu");
        frames(5);
        ASSERT_TRUE(shown(hud().menuPanel));
        click("MenuPanel/RestartButton");
    }
    frames(1);
    ASSERT_EQ(engine().activeSceneName(), c.scene);
    // Tips count as seen in the fresh attempt too, so that none freezes it.
    withoutTipsOrLesson();
    const Handle<GameObject> attempt = controller().handle();
    EXPECT_FALSE(shown(hud().gameOverPanel));
    EXPECT_FALSE(shown(hud().menuPanel));
    EXPECT_EQ(engine().time().timeScale(), GameStatus::getGameSpeed());
    const uint64_t stepsBefore = engine().time().stepCount();
    engine().input().keyDown(Key::Up);
    for (int frame = 0; frame < 400; ++frame) {
        frames(1);
        ASSERT_NE(attempt.get(), nullptr) << "the scene was loaded again " << frame << " frames after the Retry";
    }
    engine().input().keyUp(Key::Up);
    EXPECT_EQ(restarts(), 1);
    EXPECT_EQ(engine().time().stepCount() - stepsBefore, 400u) << "the attempt plays on, unfrozen";
}

INSTANTIATE_TEST_SUITE_P(Scenes, Reload, ::testing::ValuesIn(reloadCases()),
                         [](const ::testing::TestParamInfo<ReloadCase>& param) {
                             return param.param.scene + (param.param.fromGameOver ? "_GameOver" : "_Pause");
                         });

}  // namespace
}  // namespace zeplara::testing
