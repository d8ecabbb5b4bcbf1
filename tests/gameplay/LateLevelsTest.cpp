#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "level/DistanceLeft.h"
#include "level/GameOverBallonsCollected.h"
#include "level/GameOverEnemiesKilled.h"
#include "level/GameOverPlayerDead.h"
#include "level/GameOverPlayerReachedDestination.h"
#include "platform/core/Engine.h"
#include "presentation/CameraController.h"
#include "sound/Music.h"
#include "state/GameStatus.h"
#include "state/Globals.h"
#include "tutorial/HintsController.h"

namespace zeplara {
namespace {

using Mode = CameraController::CameraMovement;

// One row per level: what its kind asks of it. Its kept replay is played back by the kept
// replays' test with the others.
struct LateLevel {
    const char* scene;
    int buildIndex;
    Mode camera;
    const char* track;
    std::vector<int> hints;
};

void PrintTo(const LateLevel& row, std::ostream* out) { *out << row.scene; }

const std::vector<LateLevel>& lateLevels() {
    static const std::vector<LateLevel> rows = {
        {"Level_9", 12, Mode::anyDirection, "battle2", {10, 11}},
        {"Level_10", 13, Mode::noMovement, "battle3", {5, 11}},
        {"Level_11", 14, Mode::vertical, "dangerous", {7}},
        {"Level_12", 15, Mode::anyDirection, "battle1", {5, 11}},
        {"Level_13", 16, Mode::noMovement, "bonus", {12}},
        {"Level_14", 17, Mode::vertical, "battle2", {10, 11}},
        {"Level_15", 18, Mode::anyDirection, "battle3", {10, 11}},
    };
    return rows;
}

class LateLevels : public ::testing::TestWithParam<LateLevel> {
protected:
    void SetUp() override {
        static int counter = 0;
        data = std::filesystem::temp_directory_path() /
               ("zeplara-late-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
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
        run.scene = GetParam().scene;
        run.steps = steps;
        run.seed = 1;
        run.inputFile = input;
        return run;
    }
    template <class T>
    static T* find(Engine& engine) {
        for (GameObject* object : engine.allObjects()) {
            if (auto* found = object->getComponent<T>(); found && object->activeInTree()) return found;
        }
        return nullptr;
    }
    std::filesystem::path data;
};

TEST_P(LateLevels, EachLevelIsAnArenaOfItsKindWithItsCameraMusicAndTips) {
    const LateLevel& row = GetParam();
    HeadlessRunner runner(options(1));
    ASSERT_TRUE(runner.run()) << runner.error();
    Engine& engine = runner.engine();
    ASSERT_EQ(engine.activeSceneIndex(), row.buildIndex);
    const std::string& kind = Globals::levelsTypes[static_cast<size_t>(row.buildIndex - 4)];

    auto* enemies = find<GameOverEnemiesKilled>(engine);
    auto* destination = find<GameOverPlayerReachedDestination>(engine);
    auto* balloons = find<GameOverBallonsCollected>(engine);
    EXPECT_EQ(enemies != nullptr, kind == "Combat" || kind == "Trick") << kind;
    EXPECT_EQ(destination != nullptr, kind == "Trip") << kind;
    EXPECT_EQ(balloons != nullptr, kind == "Bonus") << kind;
    if (enemies) {
        EXPECT_GE(enemies->enemies.size(), 4u);
        for (const ObjectRef& enemy : enemies->enemies) EXPECT_NE(enemy.get(), nullptr) << "a listed enemy is missing";
    }
    if (destination) {
        // The trigger stands where the course ends: the text there reads 0%.
        const Vec3 at = destination->gameObject().position();
        auto* distance = find<DistanceLeft>(engine);
        ASSERT_NE(distance, nullptr);
        EXPECT_EQ(DistanceLeft::distanceText(at.x, at.y, distance->horizontal), "Distance: 0%");
        EXPECT_EQ(destination->gameController.get(), &find<GameOverPlayerDead>(engine)->gameObject());
    }

    auto* lives = find<GameOverPlayerDead>(engine);
    ASSERT_NE(lives, nullptr);
    ASSERT_NE(lives->player.get(), nullptr);
    EXPECT_EQ(lives->player->tag(), "Player");

    auto* camera = find<CameraController>(engine);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->cameraMovement, row.camera);
    if (row.camera == Mode::anyDirection) {
        // At either wall the pilot stays inside a 16:9 view (half a width of 3.56) with room
        // to spare; the view moves the follow factor's share of the pilot's way.
        for (const char* wall : {"WallLeft", "WallRight"}) {
            GameObject* object = engine.findObject(wall);
            ASSERT_NE(object, nullptr) << wall;
            const float inner = std::fabs(object->position().x) - 0.25f;
            EXPECT_LT((1.0f - camera->cameraMoveSpeed) * inner, 3.56f - 0.4f) << wall;
        }
    }

    ASSERT_NE(Music::Instance(), nullptr);
    EXPECT_EQ(Music::Instance()->musicLevelMap[static_cast<size_t>(row.buildIndex)].name, row.track);

    auto* hints = find<HintsController>(engine);
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->hintsToPlay, row.hints);
}

INSTANTIATE_TEST_SUITE_P(Levels, LateLevels, ::testing::ValuesIn(lateLevels()),
                         [](const ::testing::TestParamInfo<LateLevel>& param) { return std::string(param.param.scene); });

}  // namespace
}  // namespace zeplara
