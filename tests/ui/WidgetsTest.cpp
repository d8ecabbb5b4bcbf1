/*
 * Checks two widget helpers on objects made by a real Engine: handing a picture from one object to
 * another, and telling whether an object is visible. Both tests change components or active flags
 * through the helpers and then read the result back from the objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/Widgets.h"

namespace zeplara {
namespace {

// The one way every screen hands a picture on: from a world sprite or a UI image, and never a
// blank one over a picture.
TEST(Widgets, AnImageTakesTheSpriteAGiverShowsAndKeepsItsOwnWhenTheGiverShowsNone) {
    Engine engine(ZEPLARA_CONTENT_DIR);
    struct Case {
        const char* giver;
        const char* sprite;
        std::string shown;
    };
    for (const Case& c : {Case{"world sprite", "star_3", "star_3"}, Case{"ui image", "slot_open", "slot_open"},
                          Case{"no picture", nullptr, "before"}, Case{"blank ui image", "", "before"},
                          Case{"missing", nullptr, "before"}}) {
        // A new pair each round, with the receiver starting at "before", so an unchanged name
        // proves that nothing was copied.
        GameObject& receiver = engine.createObject("Receiver");
        receiver.addComponent<UIImage>().setSprite("before");
        GameObject& giver = engine.createObject("Giver");
        // As a std::string, the comparisons below go by text and not by pointer.
        const std::string kind = c.giver;
        // The cases with a null sprite match neither condition, so setSprite is never handed null.
        if (kind == "world sprite") giver.addComponent<SpriteRenderer>().setSprite(c.sprite);
        if (kind == "ui image" || kind == "blank ui image") giver.addComponent<UIImage>().setSprite(c.sprite);
        ui::ChangeImage(&receiver, kind == "missing" ? nullptr : &giver);
        EXPECT_EQ(receiver.getComponent<UIImage>()->spriteName(), c.shown) << c.giver;
        ui::ChangeImage(nullptr, &giver);  // no receiver: nothing to change, and no fault
    }
}

TEST(Widgets, ShownMeansShownWithEveryParent) {
    Engine engine(ZEPLARA_CONTENT_DIR);
    GameObject& panel = engine.createObject("Panel");
    GameObject& button = engine.createObject("Button", &panel);
    const ObjectRef ref = button.handle();
    EXPECT_TRUE(ui::isShown(ref));
    ui::setShown(&panel, false);
    // Hiding the panel leaves the button's own flag set; only isShown takes the parent into
    // account.
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(ui::isShown(ref)) << "under a hidden panel";
    // The panel is shown again first, so the next false result is due to the button's own flag.
    ui::setShown(&panel, true);
    ui::setShown(ref, false);
    EXPECT_FALSE(ui::isShown(ref));
    EXPECT_FALSE(ui::isShown(ObjectRef())) << "an empty reference";
}

}  // namespace
}  // namespace zeplara
