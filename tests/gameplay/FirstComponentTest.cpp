/*
 * Puts two kept look-ups of components through the changes an object can undergo and checks each
 * answer against what a fresh look-up gives or should give. Each test uses one kept object
 * throughout, so whatever it remembers from one question is still there when the next change could
 * make it stale. Removal is checked twice, right after destroy and again once a frame has run.
 */
#include <gtest/gtest.h>

#include "characters/BalloonStrings.h"
#include "characters/CharacterRig.h"
#include "characters/FirstComponent.h"
#include "platform/core/DistanceJoint.h"
#include "platform/core/Engine.h"
#include "platform/ui/SpriteRenderer.h"

namespace zeplara {
namespace {

// The kept part must be whatever getComponent would find now, through every change a
// character's parts can go through while it is kept.
TEST(FirstComponent, AlwaysFindsWhatALookUpWouldFindNow) {
    Engine engine(ZEPLARA_CONTENT_DIR);
    GameObject& object = engine.createObject("Part");
    GameObject& other = engine.createObject("Other");
    FirstComponent<SpriteRenderer> kept;

    EXPECT_EQ(kept.of(&object), nullptr) << "none yet";
    auto& first = object.addComponent<SpriteRenderer>();
    EXPECT_EQ(kept.of(&object), &first) << "one added after a look that found none";
    auto& second = object.addComponent<SpriteRenderer>();
    EXPECT_EQ(kept.of(&object), &first) << "a second one added does not replace the first";
    auto& others = other.addComponent<SpriteRenderer>();
    EXPECT_EQ(kept.of(&other), &others) << "asked about another object";
    EXPECT_EQ(kept.of(&object), &first) << "and back";
    EXPECT_EQ(kept.of(nullptr), nullptr);

    // The removal is only asked for here and carried out by the frame below, yet the kept part
    // must already pass over the component.
    engine.destroy(first);
    EXPECT_EQ(kept.of(&object), &second) << "the first on its way out this step";
    engine.runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(kept.of(&object), &second) << "the first gone for good";
    engine.destroy(second);
    engine.runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(kept.of(&object), nullptr) << "every one gone";
    EXPECT_EQ(kept.of(&object), object.getComponent<SpriteRenderer>());
}

// The kept strings must be whatever CharacterRig::joint would find now, through every change a
// balloon's parts go through while they are kept: strings and other parts added and going, the
// balloon going, another balloon asked about.
TEST(BalloonStrings, AlwaysFindWhatALookUpWouldFindNow) {
    Engine engine(ZEPLARA_CONTENT_DIR);
    GameObject& balloon = engine.createObject("Balloon");
    GameObject& other = engine.createObject("Other");
    BalloonStrings kept;
    // Asks for indexes 0 to 2 however many strings there are, so the answers past the last string
    // are compared as well.
    auto agrees = [&](GameObject* object, const char* when) {
        for (size_t index : {size_t{0}, size_t{1}, size_t{2}}) {
            EXPECT_EQ(kept.joint(object, index), CharacterRig::joint(object, index)) << when << ", string " << index;
        }
    };

    agrees(&balloon, "no parts");
    auto& sprite = balloon.addComponent<SpriteRenderer>();
    agrees(&balloon, "no string");
    auto& first = balloon.addComponent<DistanceJoint>();
    agrees(&balloon, "one string");
    // Agreement alone would also pass if both look-ups were wrong in the same way, so this pins
    // the answer itself.
    ASSERT_EQ(kept.joint(&balloon, 0), &first);
    auto& second = balloon.addComponent<DistanceJoint>();
    agrees(&balloon, "a second string after one was found");
    ASSERT_EQ(kept.joint(&balloon, 1), &second);
    auto& third = balloon.addComponent<DistanceJoint>();
    agrees(&balloon, "a third string");
    other.addComponent<DistanceJoint>();
    agrees(&other, "asked about another balloon");
    agrees(&balloon, "and back");
    agrees(nullptr, "no balloon");

    engine.destroy(first);
    agrees(&balloon, "the first string on its way out this step");
    engine.runOneFrame(Time::STEP_SECONDS);
    agrees(&balloon, "the first string gone: the others move up");
    EXPECT_EQ(kept.joint(&balloon, 1), &third);
    // Nothing is asked between this removal and the new string. The sprite and two strings become
    // three strings, so a kept answer that only watched the number of parts would notice no
    // change.
    engine.destroy(sprite);
    engine.runOneFrame(Time::STEP_SECONDS);
    balloon.addComponent<DistanceJoint>();
    agrees(&balloon, "a part before the strings gone and a string added");
    engine.destroy(balloon);
    agrees(&balloon, "the balloon on its way out");
}

}  // namespace
}  // namespace zeplara
