#include <gtest/gtest.h>

#include "platform/ui/UiLayout.h"

namespace zeplara {
namespace {

// Two boxes of one case, the screen they lie on, and where the first one's area must reach.
struct Case {
    const char* name;
    ScreenRect a;
    ScreenRect b;
    Vec2 screen;
};

TEST(TouchAreas, GrowAboutTheDrawingStayOnScreenAndNeverOverlap) {
    const Case cases[] = {
        {"far apart", {100, 500, 300, 700}, {900, 500, 1100, 700}, {1280, 720}},
        {"side by side, a gap of 20", {100, 500, 300, 700}, {320, 500, 520, 700}, {1280, 720}},
        {"touching", {100, 500, 300, 700}, {300, 500, 500, 700}, {1280, 720}},
        {"stacked", {1000, 200, 1200, 400}, {1000, 410, 1200, 610}, {1280, 720}},
        {"diagonal neighbours", {0, 520, 200, 720}, {205, 310, 405, 510}, {1600, 720}},
        {"a small one beside a large one", {0, 200, 560, 720}, {565, 600, 665, 700}, {1600, 720}},
        {"in the corner", {1180, 620, 1280, 720}, {1080, 620, 1170, 720}, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto areas = UiLayout::spreadTouchAreas({c.a, c.b}, {1.3f, 1.3f}, {c.a, c.b}, c.screen);
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_FALSE(areas[0].overlaps(areas[1]));
        const ScreenRect drawn[] = {c.a, c.b};
        for (size_t i = 0; i < 2; ++i) {
            const ScreenRect& area = areas[i];
            EXPECT_GE(area.left, 0.0f);
            EXPECT_GE(area.top, 0.0f);
            EXPECT_LE(area.right, c.screen.x);
            EXPECT_LE(area.bottom, c.screen.y);
            // What is drawn is always hit, and the area is never more than the grown box.
            EXPECT_LE(area.left, drawn[i].left);
            EXPECT_LE(area.top, drawn[i].top);
            EXPECT_GE(area.right, drawn[i].right);
            EXPECT_GE(area.bottom, drawn[i].bottom);
            EXPECT_LE(area.width(), drawn[i].width() * 1.3f + 0.01f);
            EXPECT_LE(area.height(), drawn[i].height() * 1.3f + 0.01f);
        }
    }
}

TEST(TouchAreas, ALoneButtonIsHitInABoxAboutAThirdLarger) {
    const ScreenRect drawn{400, 300, 600, 500};
    const auto areas = UiLayout::spreadTouchAreas({drawn}, {1.3f}, {drawn}, {1280, 720});
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], (ScreenRect{370, 270, 630, 530}));
}

TEST(TouchAreas, TwoNeighboursShareTheGapBetweenThemHalfAndHalf) {
    // 40 pixels apart: each grows 30 towards the other, so they meet in the gap's middle.
    const ScreenRect left{100, 500, 300, 700};
    const ScreenRect right{340, 500, 540, 700};
    const auto areas = UiLayout::spreadTouchAreas({left, right}, {1.3f, 1.3f}, {left, right}, {1280, 720});
    EXPECT_FLOAT_EQ(areas[0].right, 320.0f);
    EXPECT_FLOAT_EQ(areas[1].left, 320.0f);
    // Along the other way nothing is cut.
    EXPECT_FLOAT_EQ(areas[0].top, 470.0f);
    EXPECT_FLOAT_EQ(areas[1].bottom, 720.0f);
}

TEST(TouchAreas, CoverTheBoxTheButtonWasHitInBefore) {
    const ScreenRect picture{40, 500, 140, 600};
    const ScreenRect box{0, 450, 180, 720};
    const auto areas = UiLayout::spreadTouchAreas({picture}, {1.3f}, {box}, {1280, 720});
    EXPECT_EQ(areas[0], box);
}

TEST(TouchAreas, GiveWayToAnotherButtonsBoxUpToItsEdge) {
    // A pause button just above the picture: the area stops at its edge, and grows elsewhere.
    const ScreenRect picture{1100, 200, 1200, 300};
    const ScreenRect pause{1080, 100, 1240, 190};
    const auto areas = UiLayout::spreadTouchAreas({picture}, {1.3f}, {picture}, {1280, 720}, {pause});
    EXPECT_FALSE(areas[0].overlaps(pause));
    EXPECT_FLOAT_EQ(areas[0].top, 190.0f);
    EXPECT_FLOAT_EQ(areas[0].bottom, 315.0f);
    EXPECT_FLOAT_EQ(areas[0].left, 1085.0f);
}

}  // namespace
}  // namespace zeplara
