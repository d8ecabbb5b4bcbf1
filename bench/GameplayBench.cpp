#include <cmath>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BareWorld.h"
#include "BenchRegistry.h"
#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara::bench {
namespace {

constexpr int STRESS_BALLOONS = 100;
constexpr int STRESS_ENEMIES = 10;
// The busy arena of level objects: how many of each.
constexpr int ARENA_CRATES = 20;
constexpr int ARENA_BUBBLES = 20;
constexpr int ARENA_SPIKES = 10;
constexpr int ARENA_STARS = 10;
constexpr int ARENA_MOVERS = 5;
constexpr int ARENA_ENEMIES = 5;



// An engine on the shipped content holding a closed box `width` wide: a ground floor at `floorY`,
// a lid at `lidY` and barrier walls `wallHeight` high at plus and minus `wallX`.
std::unique_ptr<Engine> closedBox(float width, float floorY, float lidY, float wallX, float wallHeight) {
    GameStatus::resetForTests();
    GameStatus::setGameDifficulty(1);
    auto engine = std::make_unique<Engine>(ZEPLARA_CONTENT_DIR);
    engine->loadContent();
    auto block = [&](const char* name, const std::string& tag, const char* layer, Vec2 at, Vec2 size) {
        GameObject& object = engine->createObject(name);
        object.setTag(tag);
        object.setLayer(engine->layerIndex(layer));
        object.setLocalPosition({at.x, at.y, 0});
        object.addComponent<BoxCollider>().setSize(size);
    };
    block("Floor", Tag::Ground, "Ground", {0, floorY}, {width, 1});
    block("Lid", Tag::Untagged, "Default", {0, lidY}, {width, 0.5f});
    block("WallLeft", Tag::Barrier, "Default", {-wallX, 0}, {0.5f, wallHeight});
    block("WallRight", Tag::Barrier, "Default", {wallX, 0}, {0.5f, wallHeight});
    return engine;
}

// A closed box crowded with free balloons held under a lid, and enemies flying among them.
std::unique_ptr<Engine> stressArena() {
    auto engine = closedBox(8, -2.0f, 2.25f, 3.65f, 5);
    const ObjectTemplate* balloon = engine->findTemplate("Balloon");
    for (int i = 0; i < STRESS_BALLOONS; ++i) {
        engine->instantiate(balloon, {-3.0f + 0.3f * static_cast<float>(i % 20), -0.5f + 0.3f * static_cast<float>(i / 20), 0});
    }
    const char* kinds[] = {"EnemyNormal", "EnemyMedium", "EnemyHard"};
    for (int i = 0; i < STRESS_ENEMIES; ++i) {
        engine->instantiate(engine->findTemplate(kinds[i % 3]), {-3.0f + 0.65f * static_cast<float>(i), -1.38f, 0});
    }
    return engine;
}

// A closed arena full of level objects, all of them alive for the whole timed run: crates
// stacked two high on the floor (dropped from a height they would break in the warm-up), bubbles
// where no crate falls on them, a water line rising far below the floor (it would destroy the
// crates on reaching them), spikes along the floor, white stars, moving platforms and a few
// enemies among them.
std::unique_ptr<Engine> objectsArena() {
    auto engine = closedBox(12, -2.5f, 3.25f, 5.75f, 7);
    auto place = [&](const char* name, int count, auto at) {
        const ObjectTemplate* made = engine->findTemplate(name);
        for (int i = 0; i < count; ++i) engine->instantiate(made, at(static_cast<float>(i)));
    };
    place("RisingWater", 1, [](float) { return Vec3{0, -12.0f, 0}; });
    place("Crate", ARENA_CRATES, [](float i) { return Vec3{-4.0f + 0.9f * std::fmod(i, 10.0f), -1.86f + 0.25f * std::floor(i / 10.0f), 0}; });
    place("Bubble", ARENA_BUBBLES, [](float i) { return Vec3{-4.6f + 0.45f * i, 2.0f, 0}; });
    place("Spikes", ARENA_SPIKES, [](float i) { return Vec3{-4.5f + 1.0f * i, -1.85f, 0}; });
    place("WhiteStar", ARENA_STARS, [](float i) { return Vec3{-4.5f + 1.0f * i, 2.5f, 0}; });
    place("MovingPlatform", ARENA_MOVERS, [](float i) { return Vec3{-4.0f + 2.0f * i, -0.6f, 0}; });
    const char* kinds[] = {"EnemyNormal", "EnemyMedium", "EnemyHard"};
    for (int i = 0; i < ARENA_ENEMIES; ++i) {
        engine->instantiate(engine->findTemplate(kinds[i % 3]), {-4.0f + 2.0f * static_cast<float>(i), -1.5f, 0});
    }
    return engine;
}

double objectsRatio() {
    auto engine = objectsArena();
    return compareSteps("objects_step", *engine);
}

double levelOneRatio() {
    auto engine = levelEngine("Level_1");
    return compareSteps("level1_step", *engine);
}

double stressRatio() {
    auto engine = stressArena();
    return compareSteps("stress_step", *engine);
}

const RatioReport levelOneReport("level1_step", levelOneRatio);
const RatioReport stressReport("stress_step", stressRatio);
const RatioReport objectsReport("objects_step", objectsRatio);

void BM_Level1Step(benchmark::State& state) {
    auto engine = levelEngine("Level_1");
    for (auto _ : state) engine->runStep();
}
BENCHMARK(BM_Level1Step);

void BM_StressStep(benchmark::State& state) {
    auto engine = stressArena();
    for (auto _ : state) engine->runStep();
}
BENCHMARK(BM_StressStep);

void BM_ObjectsStep(benchmark::State& state) {
    auto engine = objectsArena();
    for (auto _ : state) engine->runStep();
}
BENCHMARK(BM_ObjectsStep);

}  // namespace
}  // namespace zeplara::bench
