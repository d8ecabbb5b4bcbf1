/*
 * Checks how an object's world position and turn follow from its own local values and its
 * parent's. The tests build small parent and child pairs in an empty scene, set values and read
 * the results back without running a frame, so each change has to show at once. Comparisons go
 * through one helper with a small tolerance, since turns by 90 or 180 degrees leave rounding
 * errors.
 */
#include <gtest/gtest.h>

#include "TestContent.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

// A failure is reported on the lines in here, so the text passed in is what tells which check went
// wrong.
void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(Transform, WorldValuesComposeThroughParents) {
    struct Case {
        const char* name;
        Vec3 parentPosition, parentRotation, parentScale;
        Vec3 childPosition;
        Vec3 expectedWorld;
    };
    // The parent turns the child's position before adding its own. In the mirror case (0.5, 0.25,
    // 0) turns by 180 degrees to (-0.5, 0.25, 0), and the parent's x of 1 brings it back to (0.5,
    // 0.25, 0).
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
    // The local position has to undo the parent: (3, 4, 0) is (1, 4, 0) away from it, turned back
    // by 90 degrees (4, -1, 0), and halved for the scale (2, -0.5, 0).
    child.setPosition({3, 4, 0});
    expectNear(child.position(), {3, 4, 0}, "world position set");
    child.setParent(nullptr);
    expectNear(child.position(), {3, 4, 0}, "kept after leaving the parent");
    // Without a parent the local scale is the world scale, so the former parent's 2 has to move
    // into the child.
    expectNear(child.localScale(), {2, 2, 1}, "world scale kept");
    EXPECT_EQ(engine->findObject("C"), &child);
}

}  // namespace
}  // namespace zeplara
