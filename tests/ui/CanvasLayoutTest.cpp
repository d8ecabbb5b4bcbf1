/*
 * Checks how a canvas turns a window size into a scale and how the layout then places elements in
 * window pixels. The scale tests ask a bare Canvas; the layout tests load a small scene, build the
 * list of nodes for a screen size and look elements up in it by their object. The list describes
 * the scene at the moment of building, so a change to a RectTransform shows in a list built after
 * it.
 */
#include <gtest/gtest.h>

#include "core/TestContent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

// sizeDelta adds to the span between the anchors: with both anchors at one point it is the whole
// size, and with anchors at opposite corners -100 makes the element 100 units narrower than its
// parent.
json rect(json anchorMin, json anchorMax, json pivot, json position, json size) {
    return {{"type", "RectTransform"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"pivot", pivot},
            {"anchoredPosition", position}, {"sizeDelta", size}};
}

// At match 0.5 the scale is the square root of the two ratios multiplied. For 2160 x 960 they are
// 1.125 and 0.8889, whose product is 1, so the scale is 1; for 3840 x 1080 they are 2 and 1,
// giving 1.41421. Match 0 takes the width ratio alone and match 1 the height ratio alone.
TEST(CanvasScale, BlendsWidthAndHeightHalfAndHalfInLogSpace) {
    struct Case {
        float width, height, match, scale;
    };
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f},    {1280, 720, 0.5f, 2.0f / 3.0f}, {2160, 960, 0.5f, 1.0f},
        {3840, 1080, 0.5f, 1.41421f}, {1280, 1080, 0.0f, 2.0f / 3.0f}, {1280, 540, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.screenMatchMode = Canvas::ScreenMatchMode::matchWidthOrHeight;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFor({c.width, c.height}), c.scale, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
    }
}

// The smaller of the two ratios wins. 900 x 700 gives 0.469 for the width and 0.648 for the
// height, so the scale is 900/1920 and the canvas measures 1920 x 1493 units: the spare room goes
// to the height.
TEST(CanvasScale, ExpandFitsTheWholeReferenceAreaIntoAnyWindowShape) {
    struct Case {
        float width, height, scale;
    };
    const Case cases[] = {{1920, 1080, 1.0f},        {1280, 720, 2.0f / 3.0f}, {400, 720, 400.0f / 1920.0f},
                          {900, 700, 900.0f / 1920.0f}, {1280, 300, 300.0f / 1080.0f}, {2400, 1080, 1.0f}};
    for (const Case& c : cases) {
        // No mode is set, so this also checks that expanding is what a new canvas does.
        Canvas canvas;
        EXPECT_NEAR(canvas.scaleFor({c.width, c.height}), c.scale, 1e-5f) << c.width << "x" << c.height;
        const Vec2 size = canvas.sizeFor({c.width, c.height});
        // A small allowance, since dividing by a rounded scale can end a hair under the reference
        // size.
        EXPECT_GE(size.x, 1920.0f - 0.01f) << c.width << "x" << c.height;
        EXPECT_GE(size.y, 1080.0f - 0.01f) << c.width << "x" << c.height;
    }
}

// A 1920 x 1080 layout: a control anchored bottom left (centre pivot), a box anchored top right,
// a stretched panel inset from the edges and, inside it, a child scaled 2 about its pivot with a
// local position offset, and a grandchild without a RectTransform that fills it.
class CanvasLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // Worked out at 1920 x 1080: the panel spans x 50 to 1870, its middle is 960, and the
        // local offset of 10 makes 970. Scale 2 turns 100 x 50 into 200 x 100, so the child spans
        // 870 to 1070. Its pivot is at the bottom, 40 above the panel's edge at 30, so the child
        // ends 70 above the screen's bottom, at 1010 counted downwards.
        json child = {{"name", "Child"},
                      {"position", {10, 0, 0}},
                      {"scale", 2},
                      {"components", {rect({0.5, 0}, {0.5, 0}, {0.5, 0}, {0, 40}, {100, 50})}},
                      {"children", {{{"name", "Grandchild"}}, {{"name", "Hidden"}, {"active", false}}}}};
        // The matching mode is set because the 2160 x 960 screen below counts on scale 1;
        // expanding would give 960/1080 there.
        content.scene("Ui", {{{"name", "Canvas"},
                              {"components", {{{"type", "Canvas"}, {"screenMatchMode", "matchWidthOrHeight"}}}},
                              {"children",
                               {{{"name", "BottomLeft"}, {"components", {rect({0, 0}, {0, 0}, {0.5, 0.5}, {125, 150}, {250, 300})}}},
                                {{"name", "TopRight"}, {"components", {rect({1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100})}}},
                                {{"name", "Stretch"},
                                 {"components", {rect({0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {-100, -60})}},
                                 {"children", {child}}}}}}});
        engine = content.engine("Ui");
    }
    TestContent content;
    std::unique_ptr<Engine> engine;
};

TEST_F(CanvasLayout, AnchorsPivotsAndScalesPlaceElementsForEachScreenSize) {
    struct Expected {
        const char* path;
        // Anchored positions in the scene count upwards, so top and bottom here are the canvas
        // height less those values.
        float left, top, right, bottom;  // screen pixels, y down
    };
    struct Screen {
        float width, height;
        std::vector<Expected> elements;
    };
    const float third = 2.0f / 3.0f;
    const Screen screens[] = {
        {1920, 1080,
         {{"Canvas", 0, 0, 1920, 1080},
          {"Canvas/BottomLeft", 0, 780, 250, 1080},
          {"Canvas/TopRight", 1700, 30, 1900, 130},
          {"Canvas/Stretch", 50, 30, 1870, 1050},
          {"Canvas/Stretch/Child", 870, 910, 1070, 1010},
          {"Canvas/Stretch/Child/Grandchild", 870, 910, 1070, 1010}}},
        {1280, 720,
         {{"Canvas", 0, 0, 1280, 720},
          {"Canvas/BottomLeft", 0, 520, 250 * third, 720},
          {"Canvas/TopRight", 1700 * third, 20, 1900 * third, 130 * third},
          {"Canvas/Stretch", 50 * third, 20, 1870 * third, 700},
          {"Canvas/Stretch/Child", 870 * third, 910 * third, 1070 * third, 1010 * third},
          {"Canvas/Stretch/Child/Grandchild", 870 * third, 910 * third, 1070 * third, 1010 * third}}},
        // Wider and lower: still scale 1, but the canvas is 2160 x 960 units, so edges move.
        {2160, 960,
         {{"Canvas/BottomLeft", 0, 660, 250, 960},
          {"Canvas/TopRight", 1940, 30, 2140, 130},
          {"Canvas/Stretch", 50, 30, 2110, 930},
          {"Canvas/Stretch/Child", 990, 790, 1190, 890}}},
    };
    for (const Screen& screen : screens) {
        // One loaded scene serves all the screens: the size is handed to build() and the elements
        // stay as they are.
        const std::vector<UiNode> nodes = UiLayout::build(*engine, {screen.width, screen.height});
        for (const Expected& element : screen.elements) {
            const GameObject* object = engine->findObject(element.path);
            ASSERT_NE(object, nullptr) << element.path;
            const UiNode* node = UiLayout::find(nodes, *object);
            ASSERT_NE(node, nullptr) << element.path;
            const std::string where = std::string(element.path) + " on " + std::to_string(int(screen.width)) + "x" +
                                      std::to_string(int(screen.height));
            EXPECT_NEAR(node->left, element.left, 0.01f) << where;
            EXPECT_NEAR(node->top, element.top, 0.01f) << where;
            EXPECT_NEAR(node->right, element.right, 0.01f) << where;
            EXPECT_NEAR(node->bottom, element.bottom, 0.01f) << where;
        }
        // findObject still returns the inactive object, so a null here comes from the layout
        // having left it out.
        EXPECT_EQ(UiLayout::find(nodes, *engine->findObject("Canvas/Stretch/Child/Hidden")), nullptr)
            << "inactive elements are not laid out";
    }
    // Scales multiply down the tree: the child's own 2 times the canvas's 2/3.
    const std::vector<UiNode> nodes = UiLayout::build(*engine, {1280, 720});
    EXPECT_NEAR(UiLayout::find(nodes, *engine->findObject("Canvas/Stretch/Child"))->scaleY, 2 * third, 1e-5f);
}

TEST_F(CanvasLayout, CodeMovesAndResizesElementsThroughTheirRectTransform) {
    GameObject* box = engine->findObject("Canvas/BottomLeft");
    auto* rectangle = box->getComponent<RectTransform>();
    // With the pivot in the centre, x 400 and width 100 give 350 to 450.
    rectangle->setAnchoredPosition({400, 150});
    rectangle->setSizeDelta({100, 300});
    const std::vector<UiNode> nodes = UiLayout::build(*engine, {1920, 1080});
    const UiNode* node = UiLayout::find(nodes, *box);
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->left, 350);
    EXPECT_FLOAT_EQ(node->right, 450);
}

}  // namespace
}  // namespace zeplara
