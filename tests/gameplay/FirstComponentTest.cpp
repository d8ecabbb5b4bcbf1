#include <gtest/gtest.h>

#include "characters/FirstComponent.h"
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

    engine.destroy(first);
    EXPECT_EQ(kept.of(&object), &second) << "the first on its way out this step";
    engine.runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(kept.of(&object), &second) << "the first gone for good";
    engine.destroy(second);
    engine.runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(kept.of(&object), nullptr) << "every one gone";
    EXPECT_EQ(kept.of(&object), object.getComponent<SpriteRenderer>());
}

}  // namespace
}  // namespace zeplara
