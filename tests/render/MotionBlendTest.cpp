// Drawing between physics steps: where things are drawn part of the way through a step, that a
// constant speed looks constant at any display rate, and that things put somewhere are not
// smeared on their way there.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/core/Body.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/GameClock.h"
#include "platform/render/MotionBlend.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::Picture;
using testing::RenderFixture;

json spriteObject(const std::string& name, const std::string& sprite, json position, json extra = json::object()) {
    json object{
        {"name", name}, {"position", position}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", sprite}}}}};
    object.update(extra);
    return object;
}

// 4 world units from bottom to top: 50 pixels a unit on the 400 x 200 screen, (10, 5) at its centre.
json camera(json children = json::array()) {
    return {{"name", "Camera"},
            {"position", {10, 5, -10}},
            {"components", {{{"type", "Camera"}, {"visibleHeight", 4}, {"background", "#000000"}}}},
            {"children", children}};
}

struct Pose {
    Vec3 at;
    float degrees = 0.0f;
    float scale = 1.0f;
    bool facingLeft = false;
};

void place(GameObject& object, const Pose& pose) {
    object.setLocalPosition(pose.at);
    object.setLocalEulerAngles({0.0f, pose.facingLeft ? 180.0f : 0.0f, pose.degrees});
    object.setLocalScale({pose.scale, pose.scale, 1.0f});
}

// One game frame of one physics step, during which `during` moves things, watched by `motion`.
template <class Move>
void step(Engine& engine, MotionBlend& motion, Move during) {
    motion.beginGameFrame(engine);
    during();
    ASSERT_EQ(engine.runOneFrame(Time::STEP_SECONDS), 1);
    motion.endGameFrame(engine);
}

class MotionBlendTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        sprite("red", testing::squareSvg("#ff0000"));
        sprite("green", testing::squareSvg("#00ff00"));
    }
};

TEST_F(MotionBlendTest, ADrawnPoseLiesBetweenThePosesOfTheLastTwoStepsByTheFraction) {
    struct Case {
        const char* what;
        Pose before, after;
        float fraction;
        Pose drawn;
    };
    const Case cases[] = {
        {"a quarter of the way along", {{9, 5, 0}}, {{9.6f, 5.4f, 0}}, 0.25f, {{9.15f, 5.1f, 0}}},
        {"at the start of the step: the pose before it", {{9, 5, 0}}, {{9.6f, 5.4f, 0}}, 0.0f, {{9, 5, 0}}},
        {"at its end: the current pose", {{9, 5, 0}}, {{9.6f, 5.4f, 0}}, 1.0f, {{9.6f, 5.4f, 0}}},
        {"half a turn", {{9, 5, 0}, 10}, {{9, 5, 0}, 30}, 0.5f, {{9, 5, 0}, 20}},
        {"a turn the short way across the half turn", {{9, 5, 0}, 170}, {{9, 5, 0}, -170}, 0.75f, {{9, 5, 0}, -175}},
        {"growing", {{9, 5, 0}, 0, 1.0f}, {{9, 5, 0}, 0, 2.0f}, 0.5f, {{9, 5, 0}, 0, 1.5f}},
        {"facing left all the way",
         {{9, 5, 0}, 0, 1, true},
         {{9.4f, 5, 0}, 0, 1, true},
         0.5f,
         {{9.2f, 5, 0}, 0, 1, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = load({camera(), spriteObject("Mover", "red", {0, 0, 0})});
        GameObject& mover = *engine->findObject("Mover");
        place(mover, c.before);
        MotionBlend motion;
        step(*engine, motion, [&] { place(mover, c.after); });
        motion.setFraction(c.fraction);
        const DrawnPose drawn = motion.drawnPose(*engine, mover);
        EXPECT_NEAR(drawn.at.x, c.drawn.at.x, 1e-5f);
        EXPECT_NEAR(drawn.at.y, c.drawn.at.y, 1e-5f);
        EXPECT_NEAR(drawn.degrees, c.drawn.degrees, 1e-3f);
        EXPECT_NEAR(drawn.scaleX, c.drawn.scale, 1e-5f);
        EXPECT_EQ(drawn.mirrored, c.drawn.facingLeft);
        // The game itself only ever sees the whole step.
        EXPECT_EQ(mover.position(), c.after.at);
    }
}

// On screen: the camera's move is blended too, so what rides with the camera stays put while
// what stands in the world slides across by the share of the step.
TEST_F(MotionBlendTest, TheRendererDrawsTheWorldAndTheCameraPartOfTheWay) {
    auto engine =
        load({camera({spriteObject("Rider", "green", {-1, -1.2, 10})}), spriteObject("Post", "red", {10, 5, 0})});
    GameObject& eye = *engine->findObject("Camera");
    step(*engine, renderer->motion(), [&] { eye.setLocalPosition({10.5f, 5, -10}); });
    struct Case {
        float fraction;
        bool redAt165, redAt205;
    };
    // The post spans 175..225 before the step, 150..200 after it, 162.5..212.5 halfway.
    const Case cases[] = {{0.0f, false, true}, {0.5f, true, true}, {1.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        renderer->motion().setFraction(c.fraction);
        const Picture picture = draw(*engine);
        EXPECT_EQ(picture.at(165, 100).near(testing::RED), c.redAt165) << picture.at(165, 100);
        EXPECT_EQ(picture.at(205, 100).near(testing::RED), c.redAt205) << picture.at(205, 100);
        // The rider spans 125..175 by 135..185 whatever the fraction.
        EXPECT_TRUE(picture.at(127, 160).near(testing::GREEN)) << picture.at(127, 160);
        EXPECT_TRUE(picture.at(173, 160).near(testing::GREEN)) << picture.at(173, 160);
        EXPECT_TRUE(picture.at(122, 160).near(testing::BLACK)) << picture.at(122, 160);
    }
}

TEST_F(MotionBlendTest, WhatWasPutSomewhereIsDrawnWhereItIsNotSmearedOnTheWay) {
    struct Case {
        const char* what;
        // Done during the step; returns the object to look at.
        std::function<GameObject*(Engine&)> during;
    };
    const Case cases[] = {
        {"a jump further than anything flies in a step",
         [](Engine& engine) {
             GameObject* mover = engine.findObject("Mover");
             mover->setLocalPosition({9, 6.2f, 0});
             return mover;
         }},
        {"turning to face the other way",
         [](Engine& engine) {
             GameObject* mover = engine.findObject("Mover");
             mover->setLocalPosition({9.3f, 5, 0});
             mover->setLocalEulerAngles({0, 180, 0});
             return mover;
         }},
        {"a turn of more than a quarter in one step",
         [](Engine& engine) {
             GameObject* mover = engine.findObject("Mover");
             mover->setLocalPosition({9.3f, 5, 0});
             mover->setLocalEulerAngles({0, 0, 120});
             return mover;
         }},
        {"a fresh copy where the old one was (a respawn)",
         [](Engine& engine) {
             GameObject* old = engine.findObject("Mover");
             GameObject* fresh = engine.instantiate(*old, {9.3f, 5, 0});
             engine.destroy(*old);
             return fresh;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = load({camera(), spriteObject("Mover", "red", {9, 5, 0})});
        MotionBlend motion;
        GameObject* shown = nullptr;
        step(*engine, motion, [&] { shown = c.during(*engine); });
        ASSERT_NE(shown, nullptr);
        motion.setFraction(0.5f);
        const DrawnPose drawn = motion.drawnPose(*engine, *shown);
        const DrawnPose current = drawnPoseOf(shown->worldMatrix());
        EXPECT_FLOAT_EQ(drawn.at.x, current.at.x);
        EXPECT_FLOAT_EQ(drawn.at.y, current.at.y);
        EXPECT_FLOAT_EQ(drawn.degrees, current.degrees);
        EXPECT_EQ(drawn.mirrored, current.mirrored);
    }
}

TEST_F(MotionBlendTest, ANewSceneIsDrawnAsItIsNotBlendedWithTheLastOne) {
    content.scene("Other", json::array({camera(), spriteObject("Mover", "red", {10, 5, 0})}));
    auto engine = load({camera(), spriteObject("Mover", "red", {9, 5, 0})});
    MotionBlend motion;
    step(*engine, motion, [&] { engine->loadScene("Other"); });
    ASSERT_EQ(engine->activeSceneName(), "Other");
    motion.setFraction(0.5f);
    EXPECT_FALSE(motion.blendingIn(*engine));
    EXPECT_FLOAT_EQ(motion.drawnPose(*engine, *engine->findObject("Mover")).at.x, 10.0f);
}

// The window's clock at a display's rates and the game's speeds: a body flying at constant
// speed is drawn the same distance further every frame, where drawing whole steps moves it 0, 1
// or 2 steps' worth (and at the slow and fast speeds a game frame holds no step, or two).
TEST_F(MotionBlendTest, AConstantSpeedIsDrawnAsTheSameMoveEveryFrameAtEveryDisplayRate) {
    constexpr float SPEED = 1.5f;  // units a second
    constexpr int FRAMES = 300;
    struct Case {
        int hz;
        float gameSpeed;
    };
    const Case cases[] = {{60, 1.0f},  {90, 1.0f},   {120, 1.0f}, {144, 1.0f},
                          {60, 0.75f}, {144, 0.75f}, {60, 1.25f}, {144, 1.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz, game speed " + std::to_string(c.gameSpeed));
        auto engine =
            load({camera(), spriteObject("Pilot", "red", {5, 5, 0},
                                         {{"components",
                                           {{{"type", "SpriteRenderer"}, {"sprite", "red"}},
                                            {{"type", "Body"}, {"gravityScale", 0}, {"linearDamping", 0}}}}})});
        engine->time().setTimeScale(c.gameSpeed);
        GameObject& pilot = *engine->findObject("Pilot");
        pilot.getComponent<Body>()->setVelocity({SPEED, 0});
        GameClock clock;
        MotionBlend motion;
        std::vector<float> drawn;
        std::vector<float> current;
        for (int frame = 0; frame < FRAMES; ++frame) {
            ASSERT_TRUE(clock.advance(1.0 / c.hz, frame == 0, *engine, motion, {}));
            drawn.push_back(motion.drawnPose(*engine, pilot).at.x);
            current.push_back(pilot.position().x);
        }
        const float expected = SPEED * c.gameSpeed / static_cast<float>(c.hz);
        float unevenWholeSteps = 0.0f;
        // The first frames start the clock and the body.
        for (int frame = 8; frame < FRAMES; ++frame) {
            ASSERT_NEAR(drawn[frame] - drawn[frame - 1], expected, 2e-5f) << "frame " << frame;
            unevenWholeSteps = std::max(unevenWholeSteps, std::fabs(current[frame] - current[frame - 1] - expected));
        }
        // Whole steps alone would judder: some frames show a step more or less than their share.
        EXPECT_GT(unevenWholeSteps, 0.3f * expected);
        // Always drawn at most a few steps behind the game.
        EXPECT_LT(current.back() - drawn.back(), 2.5f * SPEED * static_cast<float>(Time::STEP_SECONDS));
    }
}

}  // namespace
}  // namespace zeplara
