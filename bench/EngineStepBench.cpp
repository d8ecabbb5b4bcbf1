/*
 * Times one step of a scene run by the engine against one step of a plain Box2D world, and reports
 * the ratio of their medians. makeEngineScene and makeBareWorld build the same walls and balls
 * from the shared count, start positions and lift, but only the engine's balls carry Workers. A
 * change to one builder has to be made in the other too, or the two steps stop being comparable.
 * The two benchmarks at the end time each side on its own.
 */
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "BenchRegistry.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace zeplara::bench {
namespace {

constexpr int BODIES = 100;
constexpr int WORKERS = 300;
constexpr int STEPS = 1500;
// Half the bodies float like balloons: a constant lift just under their weight keeps them awake.
constexpr float LIFT = 0.9f * 9.81f;
// Rows are ten balls wide, so an even index is also an even column: the lifted balls start in
// alternate columns.
bool floats(int i) { return i % 2 == 0; }

// A component doing the little work a typical game behaviour does each step.
class Worker final : public Component {
    ZEPLARA_COMPONENT(Worker)
public:
    int counter = 0;
    float accumulated = 0.0f;
    void onStep() override {
        // A counter and a little arithmetic, like most of the game's per-step handlers.
        if (++counter > 50) counter = 0;
        // Halving the old value keeps this bounded: with counter at most 50, it stays below 100
        // however long the run.
        accumulated = accumulated * 0.5f + static_cast<float>(counter);
    }
};

// Ten balls to a row, 0.6 apart: ball 37 is in column 7 of row 3, at (1.2, 2.8). With a radius of
// 0.25, neighbours start 0.1 clear of each other.
Vec2 ballStart(int i) { return {-3.0f + 0.6f * static_cast<float>(i % 10), 1.0f + 0.6f * static_cast<float>(i / 10)}; }

// A walled box with a heap of balls: they fall, collide and keep touching.
std::unique_ptr<Engine> makeEngineScene() {
    Registry::instance().add<Worker>();
    auto engine = std::make_unique<Engine>(ZEPLARA_CONTENT_DIR);
    engine->loadContent();
    auto wall = [&](const char* name, Vec2 at, Vec2 size) {
        GameObject& object = engine->createObject(name);
        object.setLocalPosition({at.x, at.y, 0});
        object.addComponent<BoxCollider>().setSize(size);
    };
    wall("Floor", {0, -0.5f}, {10, 1});
    wall("Left", {-4.5f, 4}, {1, 10});
    wall("Right", {4.5f, 4}, {1, 10});
    for (int i = 0; i < BODIES; ++i) {
        GameObject& object = engine->createObject("Ball");
        const Vec2 p = ballStart(i);
        object.setLocalPosition({p.x, p.y, 0});
        Body& body = object.addComponent<Body>();
        body.setMass(1.0f);
        object.addComponent<CircleCollider>().setRadius(0.25f);
        if (floats(i)) object.addComponent<ConstantForce>().force = {0.0f, LIFT};
        // Three to a ball (300 / 100). The division drops any remainder, so keep WORKERS a
        // multiple of BODIES.
        for (int w = 0; w < WORKERS / BODIES; ++w) object.addComponent<Worker>();
    }
    return engine;
}

struct BareWorld {
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> floating;
    void step() {
        // Box2D clears applied forces after each step, so the lift is given again before every
        // one.
        for (b2Body* body : floating) body->ApplyForceToCenter(b2Vec2(0.0f, LIFT), true);
        world->Step(0.02f, 8, 3);
    }
};

BareWorld makeBareWorld() {
    BareWorld bare;
    bare.world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    b2World* world = bare.world.get();
    // SetAsBox takes half extents, so these are half the sizes in makeEngineScene: {5, 0.5} here
    // is {10, 1} there.
    auto wall = [&](b2Vec2 at, b2Vec2 half) {
        b2BodyDef def;
        def.position = at;
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(half.x, half.y);
        body->CreateFixture(&box, 1.0f)->SetFriction(0.4f);
    };
    wall({0, -0.5f}, {5, 0.5f});
    wall({-4.5f, 4}, {0.5f, 5});
    wall({4.5f, 4}, {0.5f, 5});
    for (int i = 0; i < BODIES; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.angularDamping = 0.05f;
        const Vec2 p = ballStart(i);
        def.position.Set(p.x, p.y);
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.25f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
        b2MassData mass;
        body->GetMassData(&mass);
        mass.I *= 1.0f / mass.mass;
        mass.mass = 1.0f;
        body->SetMassData(&mass);
        if (floats(i)) bare.floating.push_back(body);
    }
    return bare;
}

double engineStepRatio() {
    auto engine = makeEngineScene();
    auto world = makeBareWorld();
    std::vector<double> engineTimes, bareTimes;
    for (int i = 0; i < STEPS; ++i) {
        // Interleaved, so both see the same machine load.
        engineTimes.push_back(microsecondsOf([&] { engine->runStep(); }));
        bareTimes.push_back(microsecondsOf([&] { world.step(); }));
    }
    const TimingSummary e = summarise(engineTimes);
    const TimingSummary b = summarise(bareTimes);
    std::printf("engine_step: engine median %.1f us p99 %.1f us; bare Box2D median %.1f us p99 %.1f us (%d steps)\n",
                e.median, e.p99, b.median, b.p99, STEPS);
    return b.median > 0.0 ? e.median / b.median : 0.0;
}

const RatioReport engineStep("engine_step", engineStepRatio);

void BM_EngineStep(benchmark::State& state) {
    auto engine = makeEngineScene();
    for (auto _ : state) engine->runStep();
}
BENCHMARK(BM_EngineStep);

void BM_BareBox2dStep(benchmark::State& state) {
    auto world = makeBareWorld();
    for (auto _ : state) world.step();
}
BENCHMARK(BM_BareBox2dStep);

}  // namespace
}  // namespace zeplara::bench
