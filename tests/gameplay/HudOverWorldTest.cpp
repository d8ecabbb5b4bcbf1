/*
 * Draws a shipped level off screen twice, first untouched and then with a large sprite added in
 * front of the scenery, and compares pixels to check that the HUD covers the world. The heart
 * boxes come from the UI layout in screen pixels, are widened by a margin and converted through
 * the main camera into the world rectangle the sprite fills. No frame is stepped between the two
 * pictures, so the added sprite is what can make them differ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "platform/ui/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiLayout.h"
#include "render/RenderTestSupport.h"

namespace zeplara::testing {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// A level's HUD is drawn over its world: a chicken or anything else of the world that flies
// up under the row of hearts leaves the hearts as they were.
class HudOverWorld : public HudFixture {
protected:
    Picture draw(FrameRenderer& renderer, const OffscreenTarget& target) {
        renderer.draw(engine(), WIDTH, HEIGHT);
        std::string error;
        Picture picture(target.readPixels(error));
        // A fatal ASSERT cannot be used in a function that returns a value, so an unreadable
        // picture is recorded as a failure and still returned.
        EXPECT_TRUE(picture.valid()) << error;
        return picture;
    }
    // The screen boxes of the life icons.
    std::vector<UiNode> hearts() {
        std::vector<UiNode> found;
        GameObject* row = hud().lives.get();
        for (const UiNode& node : UiLayout::build(engine(), {WIDTH, HEIGHT})) {
            // The row holds two children per life, the icon and its companion, so a step of two
            // picks the icons. Without a row the list stays empty and the caller's size check
            // fails.
            for (size_t k = 0; row && k < row->children().size(); k += 2) {
                if (node.object == row->child(k)) found.push_back(node);
            }
        }
        return found;
    }
};

TEST_F(HudOverWorld, AWorldObjectUnderTheHeartsLeavesTheirPixels) {
    open("Level_1");
    withoutTipsOrLesson();
    frames(2);
    std::string error;
    OffscreenTarget target;
    ASSERT_TRUE(target.open(WIDTH, HEIGHT, error)) << error;
    FrameRenderer renderer(target.renderer());
    const std::vector<UiNode> icons = hearts();
    ASSERT_EQ(icons.size(), 2u) << "one heart per life";
    const Picture before = draw(renderer, target);

    // An opaque picture in front of all the scenery, over the whole row and well beyond it.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const UiNode& icon : icons) {
        left = std::min(left, icon.left);
        top = std::min(top, icon.top);
        right = std::max(right, icon.right);
        bottom = std::max(bottom, icon.bottom);
    }
    const float margin = 40.0f;
    const Camera* camera = Camera::main(engine());
    ASSERT_NE(camera, nullptr);
    const Vec2 screen{WIDTH, HEIGHT};
    const Vec2 corner = camera->screenToWorld({left - margin, top - margin}, screen);
    const Vec2 opposite = camera->screenToWorld({right + margin, bottom + margin}, screen);
    GameObject& cover = engine().createObject("Cover");
    cover.setPosition({(corner.x + opposite.x) / 2, (corner.y + opposite.y) / 2, -5.0f});
    auto& sprite = cover.addComponent<SpriteRenderer>();
    sprite.setSprite("arena_wall");
    // The two corners may come out in either order on an axis once in world space, so the size
    // takes the magnitude of the difference.
    sprite.size = {std::abs(opposite.x - corner.x), std::abs(opposite.y - corner.y)};
    const Picture after = draw(renderer, target);

    // 20 pixels right of the last heart: inside the 40-pixel margin the cover fills, but off the
    // icons. If this pixel did not change, the heart checks below would pass without proving
    // anything.
    const int beside = static_cast<int>(right + margin / 2);
    const int middle = static_cast<int>((top + bottom) / 2);
    ASSERT_FALSE(before.at(beside, middle).near(after.at(beside, middle))) << "the cover is drawn beside the hearts";
    for (const UiNode& icon : icons) {
        // The heart's own body, inside its ring.
        for (const auto& [fx, fy] : {std::pair{0.5f, 0.45f}, {0.35f, 0.4f}, {0.65f, 0.4f}, {0.5f, 0.6f}}) {
            const int x = static_cast<int>(icon.left + fx * (icon.right - icon.left));
            const int y = static_cast<int>(icon.top + fy * (icon.bottom - icon.top));
            EXPECT_TRUE(before.at(x, y).near(after.at(x, y), 0))
                << icon.object->name() << " at " << x << "," << y << ": " << before.at(x, y) << " became "
                << after.at(x, y);
        }
    }
}

}  // namespace
}  // namespace zeplara::testing
