/*
 * Measures how readable the menu titles are on the picture as drawn. For a scene and a backdrop,
 * the test renders the screen twice off screen, with the title and without it, and takes the
 * pixels that differ as the letters. It then compares the title's own colour with the pixel behind
 * each letter and keeps the lowest ratio. The backdrop must be set before both renders, and the
 * title enabled again afterwards, since one started scene serves three backdrops.
 */
#include <algorithm>
#include <cmath>

#include "ShopFixture.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiLayout.h"
#include "presentation/BackgroundController.h"
#include "render/RenderTestSupport.h"
#include "state/Globals.h"

namespace zeplara::testing {
namespace {

// The relative luminance and contrast ratio of the web's readability guidelines.
double luminance(double r, double g, double b) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
// The lighter value goes on top, so the order of the arguments does not matter. White on black
// gives 1.05 / 0.05 = 21, and equal colours give 1.
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Large bold text needs 3:1 to be read at a glance.
constexpr double LARGE_TEXT_CONTRAST = 3.0;

class TitleContrast : public ShopFixture {
protected:
    // Shows backdrop picture `shown` (counted from 1) alone, as the cycle holds it.
    void holdBackdrop(int shown) {
        BackgroundController* backdrop = BackgroundController::Instance();
        ASSERT_NE(backdrop, nullptr);
        for (size_t i = 0; i < backdrop->backgrounds.size(); ++i) {
            for (const auto& child : backdrop->backgrounds[i].get()->children()) {
                // Index 0 is backdrop 1, hence the i + 1. The other pictures stay in place with
                // zero alpha. Each child must carry a SpriteRenderer, as the result is
                // dereferenced at once.
                child->getComponent<SpriteRenderer>()->color = {1, 1, 1,
                                                                static_cast<int>(i) + 1 == shown ? 1.0f : 0.0f};
            }
        }
    }
    Picture render() {
        OffscreenTarget screen;
        std::string error;
        EXPECT_TRUE(screen.open(WIDTH, HEIGHT, error)) << error;
        FrameRenderer drawer(screen.renderer());
        drawer.draw(engine(), WIDTH, HEIGHT);
        return Picture(screen.readPixels(error));
    }
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;
};

// Each screen's title against what lies behind its letters, measured on the drawn screen over
// each of the backdrops the menus cycle through.
TEST_F(TitleContrast, EveryScreenTitleReadsOverEveryBackdrop) {
    const struct {
        const char* scene;
        const char* title;
    } screens[] = {
        {"SelectLevel", "Canvas/Title"}, {"Settings", "Canvas/MainText/Text"}, {"Upgrades", "Canvas/MainText/Text"}};
    for (const auto& screen : screens) {
        // No tip of a first visit over the title.
        seed([](KeyValueStore& s) {
            for (int i = 0; i < Globals::numberOfHints; ++i) s.setInt("shownHints" + std::to_string(i), 1);
        });
        start(screen.scene);
        UIText& title = component<UIText>(screen.title);
        const std::vector<UiNode> nodes = UiLayout::build(engine(), {WIDTH, HEIGHT});
        const UiNode* box = UiLayout::find(nodes, object(screen.title));
        ASSERT_NE(box, nullptr) << screen.title;
        const double text = luminance(title.color.r, title.color.g, title.color.b);
        for (int backdrop = 1; backdrop <= 3; ++backdrop) {
            SCOPED_TRACE(std::string(screen.scene) + " over backdrop " + std::to_string(backdrop));
            holdBackdrop(backdrop);
            const Picture with = render();
            title.setEnabled(false);
            const Picture behind = render();
            title.setEnabled(true);
            ASSERT_TRUE(with.valid() && behind.valid());
            int letters = 0;
            // Starts at the highest ratio the formula can give, so a letter pixel can only lower
            // it.
            double worst = 21.0;
            // The title's box is clipped to the picture, so a title reaching past an edge asks for
            // no pixel outside it.
            for (int y = std::max(0, int(box->top)); y < std::min(HEIGHT, int(box->bottom)); ++y) {
                for (int x = std::max(0, int(box->left)); x < std::min(WIDTH, int(box->right)); ++x) {
                    // A pixel that hardly changes between the two renders shows backdrop, not
                    // letter, and is left out.
                    if (with.at(x, y).near(behind.at(x, y), 24)) continue;
                    ++letters;
                    const Rgb under = behind.at(x, y);
                    worst =
                        std::min(worst, contrast(text, luminance(under.r / 255.0, under.g / 255.0, under.b / 255.0)));
                }
            }
            // Without letter pixels worst would stay at 21 and pass, so a title that was not drawn
            // has to fail here.
            EXPECT_GT(letters, 500) << "the title is drawn";
            EXPECT_GE(worst, LARGE_TEXT_CONTRAST);
        }
    }
}

}  // namespace
}  // namespace zeplara::testing
