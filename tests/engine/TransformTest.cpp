/*
 * Checks the 3x4 affine map arithmetic and the world and local poses of parented objects. The map
 * tests work on values alone and hold the quicker routes against a slower reference: a written-out
 * product, the standard library's remainder, or a map built in full. The object tests start an
 * engine on an empty scene, create parents and children by script and read poses back without
 * running a step, so a changed parent has to show in the next read. Where two routes must give the
 * same result, twins are built alike and compared bit by bit; elsewhere a small tolerance is
 * allowed.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "core/TestContent.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

// The tolerance is absolute, 1e-4 on each axis, and the expectations are not fatal, so one call
// can report all three axes and the test goes on.
void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Parents and children pile up in one engine under the same two names, so the test holds on to the
// references from createObject; a lookup by name would be ambiguous from the second case on.
TEST(Transform, WorldValuesComposeThroughParents) {
    struct Case {
        const char* name;
        Vec3 parentPosition, parentRotation, parentScale;
        Vec3 childPosition;
        Vec3 expectedWorld;
    };
    // In the mirror case the half turn about y takes the child's x of 0.5 to -0.5, and the
    // parent's 1 brings it to 0.5; y stays 0.25. In the turn case (1, 0, 0) turned by 90 about z
    // lands on (0, 1, 0).
    const Case cases[] = {
        {"translate", {1, 2, 0}, {}, {1, 1, 1}, {0.5f, 0, 0}, {1.5f, 2, 0}},
        {"scale", {0, 0, 0}, {}, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
        {"turn about z", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"mirror about y", {1, 0, 0}, {0, 180, 0}, {1, 1, 1}, {0.5f, 0.25f, 0}, {0.5f, 0.25f, 0}},
    };
    TestContent content;
    content.scene("S", json::array());
    auto engine = content.engine("S");
    for (const Case& c : cases) {
        GameObject& parent = engine->createObject("P");
        GameObject& child = engine->createObject("C", &parent);
        parent.setLocalPosition(c.parentPosition);
        parent.setLocalEulerAngles(c.parentRotation);
        parent.setLocalScale(c.parentScale);
        child.setLocalPosition(c.childPosition);
        expectNear(child.position(), c.expectedWorld, c.name);
    }
}

// Plain 3x4 product, the sum written out: what the quick z-only paths must agree with.
Affine plainProduct(const Affine& a, const Affine& b) {
    Affine out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Column 3 is the translation. The right-hand map has an implied last row of 0 0 0 1,
            // so the left map's own translation is added once in that column and not at all in the
            // other three.
            float sum = col == 3 ? a.m[row][3] : 0.0f;
            for (int k = 0; k < 3; ++k) sum += a.m[row][k] * b.m[k][col];
            out.m[row][col] = sum;
        }
    }
    return out;
}

void expectSameMap(const Affine& actual, const Affine& expected, const std::string& what) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(actual.m[row][col], expected.m[row][col], 1e-5f) << what << " [" << row << "][" << col << "]";
    }
}

TEST(Transform, MapsTurnedAboutZOrMirroredComposeInvertAndSplitLikeAnyOther) {
    struct Case {
        const char* name;
        Vec3 position, euler, scale;
    };
    // The flipped z scale leaves x and y unmixed with z, while the last two cases mix z with y or
    // with x and so need the full arithmetic.
    const Case cases[] = {
        {"turn about z", {1, -2, 0.5f}, {0, 0, 30}, {1, 1, 1}},
        {"turn and uneven scale", {0.5f, 0.25f, 0}, {0, 0, -120}, {2, 0.5f, 1}},
        {"mirror about y", {1, 0, 0}, {0, 180, 0}, {1, 1, 1}},
        {"mirror about y and turned", {-1, 3, 0.1f}, {0, 180, 45}, {1.5f, 1.5f, 1}},
        {"flipped z scale", {0, 1, 0}, {0, 0, 60}, {1, 1, -1}},
        {"tilted about x", {0, 1, 0}, {30, 0, 10}, {1, 2, 1}},
        {"turned about y", {2, 0, 0}, {0, 40, 0}, {1, 1, 1}},
    };
    // One partner turns about z with uneven scale, the other is mirrored by a half turn about y.
    // The map under test is the left factor with the first and the right factor with the second.
    const Affine other = Affine::fromTrs({0.3f, -0.7f, 0.2f}, {0, 0, 75}, {0.8f, 1.25f, 1});
    const Affine mirrored = Affine::fromTrs({-0.4f, 0.1f, 0}, {0, 180, -20}, {1, 1, 1});
    for (const Case& c : cases) {
        const Affine map = Affine::fromTrs(c.position, c.euler, c.scale);
        expectSameMap(map * other, plainProduct(map, other), std::string(c.name) + ": product");
        expectSameMap(mirrored * map, plainProduct(mirrored, map), std::string(c.name) + ": product under a mirror");
        // The check multiplies with plainProduct, so an error in the quick product can't hide one
        // in the inverse. A default Affine serves as the identity here.
        expectSameMap(plainProduct(map.inverse(), map), Affine(), std::string(c.name) + ": inverse undoes the map");
        Vec3 position, euler, scale;
        // The parts are not compared with those the map was made from, because one map can split
        // in several ways: Euler turns of (0, 180, 0) and (180, 0, 180) are the same turn. Only
        // the rebuilt map has to match.
        map.decompose(position, euler, scale);
        expectSameMap(Affine::fromTrs(position, euler, scale), map, std::string(c.name) + ": split parts rebuild the map");
        // The turn a child needs under the map to stand at a world angle, as the general way finds it.
        const Vec3 childScale{1.5f, 0.5f, 1};
        // For the case turned by 30 about z at scale 1, a world angle of 25 needs a local turn of
        // 25 - 30 = -5.
        Vec3 turn, unusedPosition, unusedScale, expectedTurn;
        (map.inverse() * Affine::fromTrs({}, {0, 0, 25}, childScale)).decompose(unusedPosition, expectedTurn, unusedScale);
        // turnUnder may decline by returning false, and its output is then not looked at.
        // Declining is accepted only for a map that is not planar.
        if (map.turnUnder(25, childScale, turn)) {
            expectNear(turn, expectedTurn, std::string(c.name) + ": turn under the map");
        } else {
            EXPECT_FALSE(map.planar()) << c.name << ": a planar map works the turn out itself";
        }
    }
}

TEST(Transform, TheRemainderOfATurnIsTheLibrarysToTheBit) {
    // The remainder rounds the quotient to the nearest whole number, ties to even. So 180 stays
    // 180 (0.5 goes to 0), 540 becomes -180 (1.5 goes to 2), and 900.25 becomes -179.75. The
    // neighbours of 180 sit just on either side of the tie.
    const float cases[] = {0.0f, -0.0f, 1e-30f, 0.25f, -179.99998f, 180.0f, -180.0f, 180.00002f, -180.00002f,
                           359.5f, 540.0f, -540.0f, 900.25f, 1e7f, -3.5e9f,
                           std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (float degrees : cases) {
        const float expected = std::remainder(degrees, 360.0f);
        const float got = remainderOfTurn(degrees);
        // An infinite or NaN input gives NaN, whose bits may differ between two correct results,
        // so only being NaN is compared.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got)) << degrees;
            continue;
        }
        // Comparing bytes also tells -0.0 from 0.0, which == takes as equal.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << degrees << " gave " << got << ", not " << expected;
    }
}

TEST(Transform, AScalingIsTheTurnlessMapToTheBit) {
    // Zero times a negative scale is -0.0, so the negative and zero scales test the signs of the
    // zeros in the map as well as its diagonal.
    const Vec3 scales[] = {{1, 1, 1}, {0.91f, 1, 1}, {-1, 1, 1}, {2, -3, 0.5f}, {0, 0, 0}, {-0.0f, 4, -1}};
    for (const Vec3& scale : scales) {
        const Affine made = Affine::scaling(scale);
        const Affine full = Affine::fromTrs({0, 0, 0}, {0, 0, 0}, scale);
        EXPECT_EQ(std::memcmp(made.m, full.m, sizeof made.m), 0) << scale.x << " " << scale.y << " " << scale.z;
    }
}

// The parent turns after its child was placed, and turns back after the child was read, so a world
// pose worked out for one read must not survive the parent's next change.
TEST(Transform, MirroredParentMirrorsItsChildrenAndTheyReadTheTurn) {
    TestContent content;
    content.scene("S", json::array());
    auto engine = content.engine("S");
    GameObject& character = engine->createObject("Character");
    GameObject& leftHand = engine->createObject("LeftHand", &character);
    leftHand.setLocalPosition({-0.3f, 0.1f, 0});
    character.setLocalEulerAngles({0, 180, 0});
    expectNear(leftHand.position(), {0.3f, 0.1f, 0}, "mirrored child");
    expectNear(leftHand.eulerAngles(), {0, 180, 0}, "child inherits the turn");
    character.setLocalEulerAngles({0, 0, 0});
    expectNear(leftHand.position(), {-0.3f, 0.1f, 0}, "turned back");
}

TEST(Transform, SetWorldPositionUnderATransformedParentAndReparentKeepsTheWorldPose) {
    TestContent content;
    content.scene("S", json::array());
    auto engine = content.engine("S");
    GameObject& parent = engine->createObject("P");
    parent.setLocalPosition({2, 0, 0});
    parent.setLocalEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    GameObject& child = engine->createObject("C", &parent);
    // Worked back through the parent: (3, 4) less (2, 0) is (1, 4), turned by -90 it is (4, -1),
    // and halved it gives a local position of (2, -0.5).
    child.setPosition({3, 4, 0});
    expectNear(child.position(), {3, 4, 0}, "world position set");
    // Leaving the parent rewrites the local values so that the world pose stays: the child's scale
    // of 1 under a parent of 2 becomes its own 2.
    child.setParent(nullptr);
    expectNear(child.position(), {3, 4, 0}, "kept after leaving the parent");
    expectNear(child.localScale(), {2, 2, 1}, "world scale kept");
    EXPECT_EQ(engine->findObject("C"), &child);
}

// A world turn set on a leaf that nothing watches is worked out only when read, from how its
// parent stood when it was set: whatever reads it, and however the parent has turned and
// grown since, it reads to the bit as on a twin that works it out at once (a child of its own
// makes the twin do so).
TEST(Transform, AWorldTurnWorkedOutWhenReadIsTheOneWorkedOutAtOnce) {
    struct Case {
        const char* name;
        // What happens to the turned object after its parent moved on; then it is read.
        std::function<Vec3(Engine&, GameObject& parent, GameObject& turned)> read;
    };
    const Case cases[] = {
        {"localTurn", [](Engine&, GameObject&, GameObject& turned) { return turned.localEulerAngles(); }},
        {"worldTurn", [](Engine&, GameObject&, GameObject& turned) { return turned.eulerAngles(); }},
        {"worldPosition", [](Engine&, GameObject&, GameObject& turned) { return turned.position(); }},
        {"setAgain",
         [](Engine&, GameObject& parent, GameObject& turned) {
             // The second turn replaces the one still waiting, and the parent turns once more
             // after it. The result must rest on the parent's pose at the second call, neither the
             // earlier nor the later one.
             turned.setEulerAngles({0, 0, -10});
             parent.setLocalEulerAngles({0, 0, -60});
             return turned.localEulerAngles();
         }},
        {"setLocalAfter",
         [](Engine&, GameObject&, GameObject& turned) {
             // Writing the position must leave the waiting turn intact; the x axis taken through
             // the matrix shows whether it did.
             turned.setLocalPosition({0.2f, 0, 0});
             return turned.worldMatrix().transformVector({1, 0, 0});
         }},
        {"childAdded",
         [](Engine& engine, GameObject&, GameObject& turned) {
             GameObject& hand = engine.createObject("Hand", &turned);
             hand.setLocalPosition({1, 0, 0});
             return hand.position();
         }},
        {"copied",
         [](Engine& engine, GameObject& parent, GameObject&) {
             // The copy is made while the turn may still be waiting and the parent has already
             // moved on, so the copy must come out with the same local turn. It is searched for
             // below the copied parent, as the original has the same name.
             GameObject* copy = engine.instantiate(parent, {0, 0, 0});
             return copy->find("Turned")->localEulerAngles();
         }},
        {"leftItsParent",
         [](Engine&, GameObject&, GameObject& turned) {
             // The turn has to be settled against the old parent before the link is cut, since the
             // local turn is then rewritten to keep the world pose.
             turned.setParent(nullptr);
             return turned.localEulerAngles();
         }},
    };
    // Where the parent stands: a root (whose pose alone is kept for the turn), under another
    // object (whose matrix is taken), and a root too flat for a turn to be worked out under it.
    struct Setup {
        const char* name;
        bool underAnother;
        Vec3 scale;
    };
    const Setup setups[] = {
        {"underRoot", false, {1.3f, 0.8f, 1}},
        {"underChild", true, {1.3f, 0.8f, 1}},
        {"underFlatRoot", false, {1e-7f, 1e-7f, 1}},
    };
    TestContent content;
    content.scene("S", json::array());
    auto engine = content.engine("S");
    for (const Setup& setup : setups)
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(setup.name) + " " + c.name);
        Vec3 read[2];
        for (int twin = 0; twin < 2; ++twin) {
            GameObject* holder = nullptr;
            if (setup.underAnother) {
                holder = &engine->createObject("Holder");
                holder->setLocalEulerAngles({0, 0, -20});
                holder->setLocalScale({1.1f, 1.1f, 1});
            }
            GameObject& parent = engine->createObject("Parent", holder);
            parent.setLocalPosition({1, 2, 0});
            parent.setLocalEulerAngles({0, 0, 37});
            parent.setLocalScale(setup.scale);
            GameObject& turned = engine->createObject("Turned", &parent);
            turned.setLocalScale({0.9f, 1.1f, 1});
            // The child must exist before the turn is set, since it is what makes this twin work
            // the turn out at once.
            if (twin == 1) engine->createObject("Child", &turned);
            turned.setEulerAngles({0, 0, 25});
            // The parent stood at 37 when the turn was set. Leaving uneven scale and holder aside,
            // the local turn is 25 - 37 = -12; working it out from the parent's present 80 would
            // give -55. The scale changes too, so even the flat root is no longer flat when the
            // turn is read.
            parent.setLocalEulerAngles({0, 0, 80});
            parent.setLocalScale({0.7f, 1.4f, 1});
            read[twin] = c.read(*engine, parent, turned);
        }
        EXPECT_EQ(std::memcmp(&read[0], &read[1], sizeof(Vec3)), 0)
            << read[0].x << " " << read[0].y << " " << read[0].z << " against " << read[1].x << " " << read[1].y << " "
            << read[1].z;
    }
}

// The write-back keeps, for each body under a parent, what it worked out from the parent's turn
// and scale. Through a parent that turns, mirrors, grows unevenly and comes back, a child written
// back with the kept frame stands to the bit as one worked out afresh.
TEST(Transform, AWriteBackWithAKeptParentFrameIsTheOneWorkedOutAfresh) {
    struct Pose {
        Vec3 euler;
        Vec3 scale;
    };
    // The first two poses are equal, so a kept frame can be used again. After that neighbours
    // differ in places a partial comparison would miss: only the y turn between the third and
    // fourth, only the y scale between the fifth and sixth. The nearly flat pose is followed by
    // ordinary ones, which must not inherit anything from it.
    const Pose poses[] = {
        {{0, 0, 0}, {1, 1, 1}},     {{0, 0, 0}, {1, 1, 1}},    {{0, 0, 30}, {1, 1, 1}},    {{0, 180, 30}, {1, 1, 1}},
        {{0, 0, 30}, {2, 2, 1}},    {{0, 0, 30}, {2, 1, 1}},   {{0, 0, 30}, {1e-7f, 1e-7f, 1}}, {{0, 0, -75}, {0.5f, 0.5f, 1}},
        {{0, 0, 0}, {1, 1, 1}},
    };
    TestContent content;
    content.scene("S", json::array());
    auto engine = content.engine("S");
    GameObject* parents[2];
    GameObject* children[2];
    for (int twin = 0; twin < 2; ++twin) {
        parents[twin] = &engine->createObject("Parent");
        children[twin] = &engine->createObject("Child", parents[twin]);
        children[twin]->setLocalPosition({0.3f, -0.2f, 0.1f});
    }
    // One frame lives through all the poses and serves the first twin alone; the second passes
    // null.
    ParentFrame kept;
    for (size_t k = 0; k < std::size(poses); ++k) {
        SCOPED_TRACE(k);
        for (int twin = 0; twin < 2; ++twin) {
            // The parent's position changes with each pose even where turn and scale don't, so a
            // kept frame must not bring back an old position.
            parents[twin]->setLocalPosition({0.1f * static_cast<float>(k), 2, 0});
            parents[twin]->setLocalEulerAngles(poses[k].euler);
            parents[twin]->setLocalScale(poses[k].scale);
            children[twin]->setWorldPoseFromPhysics({1.0f + 0.05f * static_cast<float>(k), 2.5f}, 10.0f * static_cast<float>(k),
                                                    twin == 0 ? &kept : nullptr);
        }
        const Vec3 position[2] = {children[0]->localPosition(), children[1]->localPosition()};
        const Vec3 euler[2] = {children[0]->localEulerAngles(), children[1]->localEulerAngles()};
        EXPECT_EQ(std::memcmp(&position[0], &position[1], sizeof(Vec3)), 0) << position[0].x << " " << position[1].x;
        EXPECT_EQ(std::memcmp(&euler[0], &euler[1], sizeof(Vec3)), 0) << euler[0].z << " " << euler[1].z;
    }
}

}  // namespace
}  // namespace zeplara
