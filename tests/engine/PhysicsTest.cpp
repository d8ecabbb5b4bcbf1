#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <box2d/box2d.h>

#include "core/TestContent.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/DistanceJoint.h"
#include "platform/core/Physics.h"
#include "platform/core/Registry.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

// Keeps what the contact hooks reported.
class ContactProbe final : public Component {
    ZEPLARA_COMPONENT(ContactProbe)
public:
    int begins = 0;
    int ends = 0;
    int triggers = 0;
    float lastSpeed = 0.0f;
    std::string lastOther;
    void onContactBegin(const Contact& contact) override {
        ++begins;
        lastSpeed = contact.relativeVelocity.length();
        if (GameObject* other = contact.other.get()) lastOther = other->name();
    }
    void onContactEnd(const Contact&) override { ++ends; }
    void onTriggerEnter(const Contact& contact) override {
        ++triggers;
        if (GameObject* other = contact.other.get()) lastOther = other->name();
    }
};

// The scenes these write name the probe, so it is made known before they load.
json ground(const std::string& layer = "Default") {
    Registry::instance().add<ContactProbe>();
    return {{"name", "Ground"},
            {"layer", layer},
            {"position", {0, 0}},
            {"components", {{{"type", "BoxCollider"}, {"size", {20, 1}}}, {{"type", "ContactProbe"}}}}};
}

json ball(const std::string& name, Vec2 at, json extraBody = json::object(), const std::string& layer = "Default") {
    Registry::instance().add<ContactProbe>();
    json body{{"type", "Body"}, {"mass", 1.0}};
    body.update(extraBody);
    return {{"name", name},
            {"layer", layer},
            {"position", {at.x, at.y}},
            {"components", {body, {{"type", "CircleCollider"}, {"radius", 0.25}}, {{"type", "ContactProbe"}}}}};
}

class Physics2D : public ::testing::Test {
protected:
    TestContent content;
    std::unique_ptr<Engine> engine;
    void load(const json& objects) {
        content.scene("S", objects);
        engine = content.engine("S");
        ASSERT_EQ(engine->activeSceneName(), "S") << engine->lastError();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) engine->runStep();
    }
    ContactProbe& probe(const std::string& path) { return *engine->findObject(path)->getComponent<ContactProbe>(); }
    Body& body(const std::string& path) { return *engine->findObject(path)->getComponent<Body>(); }
};

TEST_F(Physics2D, DroppedBodyReportsImpactSpeedThenEndWhenLifted) {
    load({ground(), ball("Ball", {0, 2})});
    float speedBefore = 0.0f;
    for (int i = 0; i < 200 && probe("Ball").begins == 0; ++i) {
        speedBefore = body("Ball").velocity().length();
        engine->runStep();
    }
    ASSERT_EQ(probe("Ball").begins, 1);
    EXPECT_EQ(probe("Ground").begins, 1);
    EXPECT_EQ(probe("Ball").lastOther, "Ground");
    EXPECT_NEAR(probe("Ball").lastSpeed, speedBefore, 0.25f);
    EXPECT_GT(probe("Ball").lastSpeed, 4.0f);

    steps(20);  // settles
    engine->findObject("Ball")->setPosition({0, 3, 0});
    steps(2);
    EXPECT_EQ(probe("Ball").ends, 1);
    EXPECT_EQ(probe("Ground").ends, 1);
}

TEST_F(Physics2D, TriggerReportsEnterOnBothSidesAndNoContact) {
    json water = ground();
    water["name"] = "Water";
    water["components"][0]["isTrigger"] = true;
    load({water, ball("Ball", {0, 1})});
    steps(40);
    EXPECT_EQ(probe("Ball").triggers, 1);
    EXPECT_EQ(probe("Water").triggers, 1);
    EXPECT_EQ(probe("Ball").begins, 0);
    EXPECT_EQ(probe("Water").begins, 0);
    EXPECT_LT(engine->findObject("Ball")->position().y, 0.0f);  // it fell into it
}

TEST_F(Physics2D, LayersThatDoNotTouchPassThroughEachOther) {
    load({ground("B"), ball("Through", {-1, 1}, json::object(), "A"), ball("Stopped", {1, 1}, json::object(), "Default")});
    steps(60);
    EXPECT_LT(engine->findObject("Through")->position().y, -1.0f);
    EXPECT_GT(engine->findObject("Stopped")->position().y, 0.5f);
    EXPECT_EQ(probe("Through").begins, 0);
}

TEST_F(Physics2D, DisablingAColliderEndsItsContact) {
    load({ground(), ball("Ball", {0, 0.76f})});
    steps(10);
    ASSERT_EQ(probe("Ball").begins, 1);
    engine->findObject("Ground")->getComponent<BoxCollider>()->setEnabled(false);
    steps(1);
    EXPECT_EQ(probe("Ball").ends, 1);
    EXPECT_EQ(probe("Ground").ends, 1);
    steps(30);
    EXPECT_LT(engine->findObject("Ball")->position().y, 0.0f);
}

TEST_F(Physics2D, DeactivatingOrDestroyingAnObjectEndsItsContacts) {
    load({ground(), ball("One", {-2, 0.76f}), ball("Two", {2, 0.76f})});
    steps(10);
    ASSERT_EQ(probe("Ground").begins, 2);
    engine->findObject("One")->setActive(false);
    engine->destroy(*engine->findObject("Two"));
    steps(2);
    EXPECT_EQ(probe("Ground").ends, 2);
    EXPECT_EQ(probe("One").ends, 1);
}

TEST_F(Physics2D, ScaleZeroLeavesNoColliderUntilItGrows) {
    json balloon = ball("Balloon", {0, 0.76f}, {{"gravityScale", 0}});
    balloon["scale"] = 0;
    load({ground(), balloon});
    steps(5);
    auto* collider = engine->findObject("Balloon")->getComponent<CircleCollider>();
    EXPECT_FALSE(collider->hasShape());
    EXPECT_EQ(probe("Balloon").begins, 0);
    for (int i = 1; i <= 10; ++i) {
        engine->findObject("Balloon")->setLocalScale({0.1f * i, 0.1f * i, 1});
        steps(1);
    }
    EXPECT_TRUE(collider->hasShape());
    EXPECT_EQ(probe("Balloon").begins, 1);
    EXPECT_EQ(probe("Balloon").ends, 0);  // growing reshapes in place, no end and restart
}

// Box2D keeps a box around each fixture a little larger than its shape and never shrinks it
// for a smaller shape; pairs whose boxes overlap are tested every step. Two balls 0.9 apart
// made by a script at the default radius 0.5 and then set to 0.25 must not pair up (boxes of
// 0.25 + 0.1 each leave a gap), while a resting ball resized later keeps its contact going.
TEST_F(Physics2D, AColliderResizedByAScriptTakesItsNewSizeWithoutLosingContacts) {
    load({ground(), ball("Resting", {3, 0.76f})});
    for (float x : {-0.45f, 0.45f}) {
        GameObject& made = engine->createObject("Made");
        made.setLocalPosition({x, 4, 0});
        made.addComponent<Body>().setGravityScale(0.0f);
        made.addComponent<CircleCollider>().setRadius(0.25f);
    }
    steps(1);
    int pairs = 0;
    for (b2Contact* c = engine->physics().world().GetContactList(); c; c = c->GetNext()) {
        const auto* a = reinterpret_cast<Collider*>(c->GetFixtureA()->GetUserData().pointer);
        const auto* b = reinterpret_cast<Collider*>(c->GetFixtureB()->GetUserData().pointer);
        pairs += a && b && a->gameObject().name() == "Made" && b->gameObject().name() == "Made";
    }
    EXPECT_EQ(pairs, 0);

    steps(10);
    ASSERT_EQ(probe("Resting").begins, 1);
    engine->findObject("Resting")->getComponent<CircleCollider>()->setRadius(0.3f);
    steps(20);
    EXPECT_EQ(probe("Resting").begins, 1);
    EXPECT_EQ(probe("Resting").ends, 0);
    EXPECT_NEAR(engine->findObject("Resting")->position().y, 0.8f, 0.03f);  // resting on its new radius
}

TEST_F(Physics2D, ScaledObjectHasAScaledCollider) {
    json big = ball("Big", {0, 3});
    big["scale"] = 4;  // radius 0.25 * 4 = 1
    load({ground(), big});
    steps(150);
    // The ground's top is at 0.5; a circle of radius 1 rests with its centre near 1.5.
    EXPECT_NEAR(engine->findObject("Big")->position().y, 1.5f, 0.03f);
}

// A circle takes the larger of its object's two scales: scaled along the smaller one it keeps its
// shape, along the larger one it grows or shrinks, and its offset follows both.
TEST_F(Physics2D, ACircleScaledAlongOneAxisTakesTheLargerScale) {
    struct Case {
        Vec3 scale;
        float radius;
        Vec2 centre;
    };
    const Case cases[] = {
        {{1, 1, 1}, 0.25f, {0.1f, 0.2f}},      {{0.9f, 1, 1}, 0.25f, {0.09f, 0.2f}}, {{0.8f, 1, 1}, 0.25f, {0.08f, 0.2f}},
        {{1.2f, 1, 1}, 0.3f, {0.12f, 0.2f}},   {{1.2f, 0.5f, 1}, 0.3f, {0.12f, 0.1f}}, {{0.4f, 0.5f, 1}, 0.125f, {0.04f, 0.1f}},
        {{0.4f, 2, 1}, 0.5f, {0.04f, 0.4f}},   {{1, 1, 1}, 0.25f, {0.1f, 0.2f}},
    };
    load({{{"name", "Ring"},
           {"position", {0, 3}},
           {"components", {{{"type", "CircleCollider"}, {"radius", 0.25}, {"offset", {0.1, 0.2}}}}}}});
    GameObject& ring = *engine->findObject("Ring");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale.x << " " << c.scale.y);
        ring.setLocalScale(c.scale);
        steps(1);
        const b2CircleShape* circle = nullptr;
        for (b2Body* b = engine->physics().world().GetBodyList(); b; b = b->GetNext()) {
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                if (f->GetShape()->GetType() == b2Shape::e_circle) circle = static_cast<const b2CircleShape*>(f->GetShape());
            }
        }
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->m_radius, c.radius, 1e-6f);
        EXPECT_NEAR(circle->m_p.x, c.centre.x, 1e-6f);
        EXPECT_NEAR(circle->m_p.y, c.centre.y, 1e-6f);
    }
}

// An object moved twice before a step, with something between the moves: its body and every
// collider, also one made between them, end where the last move put it and as large.
TEST_F(Physics2D, AnObjectMovedTwiceWithSomethingBetweenEndsWhereTheLastMovePutIt) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> between;
        bool withCollider = true;
    };
    auto activeAgain = [](GameObject& object) {
        object.setActive(false);
        object.setActive(true);
    };
    const Case cases[] = {
        {"nothing", [](GameObject&) {}},
        {"colliderAdded", [](GameObject& object) { object.addComponent<CircleCollider>().setRadius(0.1f); }},
        {"bodyAdded",
         [](GameObject& object) {
             object.addComponent<Body>();
             object.addComponent<CircleCollider>().setRadius(0.1f);
         }},
        {"activeAgain", activeAgain},
        {"activeAgainWithoutCollider", activeAgain, false},
        {"stepped", [this](GameObject&) { steps(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json components = {{{"type", "Body"}, {"bodyType", "kinematic"}}};
        if (c.withCollider) components.push_back({{"type", "CircleCollider"}, {"radius", 0.25}});
        content.scene(c.name, {{{"name", "Mover"}, {"position", {0, 3}}, {"components", components}}});
        engine = content.engine(c.name);
        ASSERT_EQ(engine->activeSceneName(), c.name) << engine->lastError();
        GameObject& mover = *engine->findObject("Mover");
        steps(1);
        mover.setLocalScale({2, 2, 1});
        mover.setLocalPosition({1, 3, 0});
        c.between(mover);
        mover.setLocalScale({3, 3, 1});
        mover.setLocalPosition({2, 3, 0});
        steps(1);
        for (Body* body : mover.getComponents<Body>()) {
            ASSERT_NE(body->b2(), nullptr);
            EXPECT_FLOAT_EQ(body->b2()->GetPosition().x, 2.0f);
        }
        // The collider made with the object and one made between the moves, at the last scale.
        for (b2Body* b = engine->physics().world().GetBodyList(); b; b = b->GetNext()) {
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                const float radius = f->GetShape()->m_radius;
                EXPECT_TRUE(std::fabs(radius - 0.75f) < 1e-5f || std::fabs(radius - 0.3f) < 1e-5f) << radius;
            }
        }
    }
}

TEST_F(Physics2D, DistanceJointHoldsItsDistance) {
    json anchor{{"name", "Anchor"},
                {"position", {0, 5}},
                {"components", {{{"type", "Body"}, {"bodyType", "static"}}}}};
    json weight = ball("Weight", {1.5f, 5});
    weight["components"].push_back(
        {{"type", "DistanceJoint"}, {"connectedBody", "Anchor"}, {"distance", 1.5}});
    load({anchor, weight});
    for (int i = 0; i < 100; ++i) {
        engine->runStep();
        const Vec3 offset = engine->findObject("Weight")->position() - engine->findObject("Anchor")->position();
        ASSERT_NEAR(offset.length(), 1.5f, 0.02f) << "step " << i;
    }
    EXPECT_LT(engine->findObject("Weight")->position().y, 4.0f);  // it swung down
}

TEST_F(Physics2D, ConstantForceOfWeightHoldsABodyStill) {
    json floating = ball("Float", {0, 3}, {{"mass", 0.8}});
    floating["components"].push_back({{"type", "ConstantForce"}, {"force", {0, 0.8 * 9.81}}});
    load(json::array({floating}));
    steps(100);
    EXPECT_NEAR(engine->findObject("Float")->position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(body("Float").velocity().y, 0.0f, 1e-3f);
}

TEST_F(Physics2D, AddForceForOneStepChangesVelocityByForceTimesStepOverMass) {
    load(json::array({ball("Ball", {0, 3}, {{"mass", 2.0}, {"gravityScale", 0}})}));
    body("Ball").addForce({10, -4});
    steps(1);
    EXPECT_NEAR(body("Ball").velocity().x, 10 * 0.02f / 2.0f, 1e-5f);
    EXPECT_NEAR(body("Ball").velocity().y, -4 * 0.02f / 2.0f, 1e-5f);
    steps(1);  // the force lasted one step only
    EXPECT_NEAR(body("Ball").velocity().x, 0.1f, 1e-5f);
}

TEST_F(Physics2D, ScriptThatMovesAnObjectMovesItsBody) {
    load({ground(), ball("Ball", {0, 3}, {{"gravityScale", 0}})});
    engine->findObject("Ball")->setPosition({4, 2, 0});
    steps(1);
    EXPECT_NEAR(engine->findObject("Ball")->position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(engine->findObject("Ball")->position().y, 2.0f, 1e-4f);
}

// A spinning, drifting body on a child object: whatever its parent's turn, mirror or even scale,
// the child's world pose written back from physics is where the body is and turned as it turns,
// and its own scale is kept.
TEST(Physics2DPoses, AChildBodyUnderATurnedMirroredOrEvenlyScaledParentFollowsItsBody) {
    struct Case {
        const char* name;
        json rotation;
        json scale;
    };
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}},
        {"turned", {0, 0, 30}, {1, 1, 1}},
        {"mirrored about y", {0, 180, 0}, {1, 1, 1}},
        {"mirrored and turned", {0, 180, -70}, {2, 2, 1}},
        {"mirrored by its scale", {0, 0, 15}, {-1, 1, 1}},
    };
    for (const Case& c : cases) {
        json child = ball("Child", {0.5f, 0.25f}, {{"gravityScale", 0}});
        child["scale"] = {0.8, 1.2, 1};
        child["rotation"] = {0, 0, 20};
        TestContent own;
        own.scene("S", {{{"name", "Parent"}, {"position", {1, 2}}, {"rotation", c.rotation}, {"scale", c.scale}, {"children", {child}}}});
        auto world2d = own.engine("S");
        ASSERT_EQ(world2d->activeSceneName(), "S") << world2d->lastError();
        GameObject& object = *world2d->findObject("Parent/Child");
        Body& childBody = *object.getComponent<Body>();
        childBody.setAngularVelocity(90.0f);
        childBody.setVelocity({0.5f, -0.25f});
        const float startAngle = childBody.b2()->GetAngle() * RAD_TO_DEG;
        for (int i = 0; i < 25; ++i) world2d->runStep();
        const b2Body& b = *childBody.b2();
        const Affine& world = object.worldMatrix();
        const float sign = world.m[0][0] * world.m[1][1] - world.m[0][1] * world.m[1][0] < 0 ? -1.0f : 1.0f;
        const float worldAngle = std::atan2(sign * world.m[1][0], sign * world.m[0][0]) * RAD_TO_DEG;
        EXPECT_NEAR(object.position().x, b.GetPosition().x, 1e-4f) << c.name;
        EXPECT_NEAR(object.position().y, b.GetPosition().y, 1e-4f) << c.name;
        EXPECT_NEAR(std::remainder(worldAngle - b.GetAngle() * RAD_TO_DEG, 360.0f), 0.0f, 2e-3f) << c.name;
        EXPECT_GT(std::fabs(b.GetAngle() * RAD_TO_DEG - startAngle), 10.0f) << c.name << ": the body turned";
        EXPECT_EQ(object.localScale(), Vec3(0.8f, 1.2f, 1)) << c.name;
    }
}

// A ball rising under the end of a shelf, its centre a little inside the shelf's end: a square
// corner holds it under; a rounded one turns it aside and lets it rise past. A radius beyond what
// the box can round is cut to fit; a negative one leaves the corners square.
struct CornerCase {
    const char* name;
    double cornerRadius;
    bool risesPast;
};

class RoundedCorners : public Physics2D, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(RoundedCorners, ARisingBallCatchesUnderASquareCornerAndSlidesRoundARoundedOne) {
    const json shelf{{"name", "Shelf"},
                     {"position", {0, 2}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {4, 0.4}}, {"cornerRadius", GetParam().cornerRadius}}}}};
    load({shelf, ball("Ball", {1.9f, 1.0f}, {{"gravityScale", -1.0}})});
    steps(150);
    const Vec3 at = engine->findObject("Ball")->position();
    if (GetParam().risesPast) {
        EXPECT_GT(at.y, 2.5f) << "rose past the shelf";
        EXPECT_GT(at.x, 2.0f) << "round its end";
    } else {
        EXPECT_NEAR(at.y, 2.0f - 0.2f - 0.25f, 0.03f) << "held under the shelf";
        EXPECT_NEAR(at.x, 1.9f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Radii, RoundedCorners,
                         ::testing::Values(CornerCase{"square", 0.0, false}, CornerCase{"rounded", 0.15, true},
                                           CornerCase{"tooBigForTheBox", 1e9, true}, CornerCase{"negative", -1.0, false}),
                         [](const ::testing::TestParamInfo<CornerCase>& param) { return std::string(param.param.name); });

// The rounding stays inside the box's size: what rests on its middle rests as on a square box,
// also after the box grows.
TEST_F(Physics2D, ARoundedBoxKeepsItsFlatTopWhereASquareOneHasItAlsoWhenScaled) {
    json square = ground();
    json rounded = ground();
    rounded["name"] = "Rounded";
    rounded["position"] = {30, 0};
    rounded["components"][0]["cornerRadius"] = 0.3;
    load({square, rounded, ball("OnSquare", {0, 2}), ball("OnRounded", {30, 2})});
    steps(150);
    EXPECT_NEAR(engine->findObject("OnRounded")->position().y, engine->findObject("OnSquare")->position().y, 1e-3f);
    // Twice the size: the top is now 1 above the box's centre.
    engine->findObject("Rounded")->setLocalScale({2, 2, 1});
    engine->findObject("OnRounded")->setPosition({30, 3, 0});
    steps(150);
    EXPECT_NEAR(engine->findObject("OnRounded")->position().y, 1.0f + 0.25f, 0.02f);
}

// A script may write a collider's fields directly, without its setter: the shape takes them on
// at the next move of its object, whichever field it was. Here on a collider without a body of
// its own (a moving platform's), which is re-placed with every move.
TEST_F(Physics2D, AColliderMovedAfterItsFieldsWereWrittenDirectlyTakesTheirNewValues) {
    struct Outline {
        Vec2 size;
        Vec2 centre;
        float skin;  // the polygon rounding Box2D holds (0: not looked at)
    };
    struct Case {
        const char* name;
        json collider;
        std::function<void(Collider&)> write;
        Outline expected;
    };
    const float edgeSkin = b2_polygonRadius * 2.0f;
    const std::vector<Case> cases = {
        {"boxSize", {{"type", "BoxCollider"}, {"size", {1, 0.2}}},
         [](Collider& c) { static_cast<BoxCollider&>(c).size = {2, 0.4f}; }, {{2 + edgeSkin, 0.4f + edgeSkin}, {0.5f, 0}, 0}},
        {"boxCorners", {{"type", "BoxCollider"}, {"size", {1, 0.4}}},
         [](Collider& c) { static_cast<BoxCollider&>(c).cornerRadius = 0.1f; },
         {{1 + edgeSkin, 0.4f + edgeSkin}, {0.5f, 0}, b2_polygonRadius + 0.1f}},
        {"offset", {{"type", "BoxCollider"}, {"size", {1, 0.2}}}, [](Collider& c) { c.offset = {1, -1}; },
         {{1 + edgeSkin, 0.2f + edgeSkin}, {1.5f, -1}, 0}},
        {"circleRadius", {{"type", "CircleCollider"}, {"radius", 0.25}},
         [](Collider& c) { static_cast<CircleCollider&>(c).radius = 0.5f; }, {{1, 1}, {0.5f, 0}, 0}},
        {"capsuleSize", {{"type", "CapsuleCollider"}, {"size", {0.5, 1}}},
         [](Collider& c) { static_cast<CapsuleCollider&>(c).size = {0.5f, 3}; }, {{0.5f + edgeSkin, 3}, {0.5f, 0}, 0}},
        {"capsuleDirection", {{"type", "CapsuleCollider"}, {"size", {1, 0.5}}},
         [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = CapsuleDirection::Horizontal; },
         {{1, 0.5f + edgeSkin}, {0.5f, 0}, 0}},
        {"edgePoints", {{"type", "EdgeCollider"}, {"points", {{-1, 0}, {1, 0}}}},
         [](Collider& c) { static_cast<EdgeCollider&>(c).points = {{-2, 0}, {2, 1}}; },
         {{4 + edgeSkin, 1 + edgeSkin}, {0.5f, 0.5f}, 0}},
    };
    // One scene, a platform for each case well apart from the others.
    json platforms = json::array();
    for (size_t i = 0; i < cases.size(); ++i) {
        platforms.push_back({{"name", cases[i].name}, {"position", {0, 10 * i}}, {"components", {cases[i].collider}}});
    }
    load(platforms);
    // Moved a few times first: the shapes they hold are made again from the same fields.
    for (int step = 1; step <= 3; ++step) {
        for (size_t i = 0; i < cases.size(); ++i) {
            engine->findObject(cases[i].name)->setLocalPosition({0.1f * static_cast<float>(step), 10.0f * i, 0});
        }
        steps(1);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(test.name);
        GameObject& platform = *engine->findObject(test.name);
        auto* collider = platform.getComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        test.write(*collider);
        platform.setLocalPosition({0.5f, 10.0f * i, 0});
        steps(1);
        b2AABB box;
        bool any = false;
        float skin = 0.0f;
        for (b2Body* b = engine->physics().world().GetBodyList(); b; b = b->GetNext()) {
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                if (reinterpret_cast<Collider*>(f->GetUserData().pointer) != collider) continue;
                if (f->GetShape()->GetType() == b2Shape::e_polygon) skin = std::max(skin, f->GetShape()->m_radius);
                for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                    b2AABB piece;
                    f->GetShape()->ComputeAABB(&piece, b->GetTransform(), child);
                    if (any) box.Combine(piece);
                    else box = piece;
                    any = true;
                }
            }
        }
        ASSERT_TRUE(any);
        const b2Vec2 size = box.upperBound - box.lowerBound;
        const b2Vec2 centre = box.GetCenter();
        EXPECT_NEAR(size.x, test.expected.size.x, 1e-4f);
        EXPECT_NEAR(size.y, test.expected.size.y, 1e-4f);
        EXPECT_NEAR(centre.x, test.expected.centre.x, 1e-4f);
        EXPECT_NEAR(centre.y - 10.0f * i, test.expected.centre.y, 1e-4f);
        if (test.expected.skin > 0.0f) {
            EXPECT_NEAR(skin, test.expected.skin, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace zeplara
