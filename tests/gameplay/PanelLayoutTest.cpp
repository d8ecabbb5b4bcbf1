/*
 * Lays out the HUD panels for several window sizes and measures the result, without drawing
 * anything. A test opens a level, runs a frame, shows a panel through the CanvasController and
 * asks UiLayout::build for the nodes of one screen size. Node edges are in pixels, so they are
 * divided by the node's scale where a limit is given in UI units. Text is measured with fonts of
 * the pixel size the layout calls for, which ties the checks to the real width of the words.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TextBlock.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiLayout.h"
#include "tutorial/Hint.h"

namespace zeplara::testing {
namespace {

// Room, in UI units, that a panel keeps between its border and its buttons and between two
// buttons, and that a button keeps around its label's text.
constexpr float PANEL_MARGIN = 20.0f;
// Smaller than the panel's margin; it is measured from the text itself, not from the label's
// rectangle.
constexpr float LABEL_PADDING = 12.0f;

// Pairs a panel's object name with the call that opens it. The name also serves as the test's
// name, so it must be unique and alphanumeric.
struct PanelCase {
    const char* panel;
    // Opens the panel the way the game does, with the buttons it shows.
    void (*show)(CanvasController& hud);
};

// Runs each layout test below once for each panel in the table at the end.
class PanelLayout : public HudFixture, public ::testing::WithParamInterface<PanelCase> {
protected:
    // Finds an object's node or ends the test with the object's path in the message. The reference
    // points into the given vector, which must outlive it unchanged.
    const UiNode& placed(const std::vector<UiNode>& nodes, GameObject& object) {
        const UiNode* node = UiLayout::find(nodes, object);
        if (!node) throw std::runtime_error(object.path() + " is not on screen");
        return *node;
    }
    FontLibrary fonts;
};

// Every panel's buttons stand clear of its border and of each other, and every label's text
// keeps clear of its button's edges, on a wide and on a narrow screen.
TEST_P(PanelLayout, ButtonsKeepClearOfTheBorderAndLabelsOfTheirButtonsEdges) {
    // The level must be open and have run a frame before the panel is looked up and shown.
    open("Level_1");
    frames(1);
    GameObject& panel = hudObject(GetParam().panel);
    GetParam().show(hud());
    ASSERT_TRUE(panel.activeInTree());
    GameObject* box = panel.find("Box");
    ASSERT_NE(box, nullptr);
    for (const Vec2 screen : {Vec2{1920, 1080}, Vec2{1280, 720}, Vec2{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
        // Built again for each screen size; the button pointers collected below point into this
        // vector and share its lifetime.
        const std::vector<UiNode> nodes = UiLayout::build(engine(), screen);
        const UiNode& frame = placed(nodes, *box);
        // Pixels per UI unit. At a scale of 0.5, a gap of 10 pixels counts as 20 units and just
        // meets the panel margin.
        const float unit = frame.scaleX;
        std::vector<const UiNode*> buttons;
        for (const auto& child : panel.children()) {
            // Takes the buttons that this way of opening the panel leaves active; hidden ones have
            // no place to check.
            if (child->activeInTree() && child->getComponent<UIButton>()) buttons.push_back(&placed(nodes, *child));
        }
        // Without this, a panel with no visible button would pass with nothing measured.
        ASSERT_FALSE(buttons.empty());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const UiNode& button = *buttons[i];
            const std::string name = button.object->name();
            EXPECT_GE((button.left - frame.left) / unit, PANEL_MARGIN) << name;
            EXPECT_GE((frame.right - button.right) / unit, PANEL_MARGIN) << name;
            EXPECT_GE((frame.bottom - button.bottom) / unit, PANEL_MARGIN) << name;
            // Starts after i, so each pair is compared once and no button is compared with itself.
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const UiNode& other = *buttons[j];
                // Two buttons are apart if a full margin separates them on one axis. Buttons in a
                // row may share the same height, and buttons in a column the same left and right
                // edges.
                const bool apartSideways = other.left >= button.right + PANEL_MARGIN * unit ||
                                           button.left >= other.right + PANEL_MARGIN * unit;
                const bool apartUpright = other.top >= button.bottom + PANEL_MARGIN * unit ||
                                          button.top >= other.bottom + PANEL_MARGIN * unit;
                EXPECT_TRUE(apartSideways || apartUpright) << name << " and " << other.object->name();
            }
            GameObject* label = button.object->find("Label");
            ASSERT_NE(label, nullptr) << name;
            const auto* text = label->getComponent<UIText>();
            const UiNode& area = placed(nodes, *label);
            // The font is requested in whole pixels: size 30 at a scale of 0.5 asks for 15.
            TTF_Font* font = fonts.font(static_cast<int>(std::lround(text->fontSize * area.scaleY)), text->bold);
            ASSERT_NE(font, nullptr);
            const TextBlock block = TextBlock::layout(font, text->text, 0, 0.5f);
            // Centres the text in its label: a 120 pixel text in a 200 pixel label starts 40
            // pixels in.
            const float textLeft = area.left + (area.width() - static_cast<float>(block.width)) * 0.5f;
            const float textRight = textLeft + static_cast<float>(block.width);
            // A text wider than the label would get a negative offset above and stick out on both
            // sides.
            EXPECT_LE(static_cast<float>(block.width), area.width()) << text->text << " overflows its label";
            EXPECT_GE((textLeft - button.left) / unit, LABEL_PADDING) << text->text;
            EXPECT_GE((button.right - textRight) / unit, LABEL_PADDING) << text->text << " touches its button's edge";
            // The icon is optional; where there is one, the text has to start to the right of it.
            if (GameObject* icon = button.object->find("Icon")) {
                EXPECT_GE(textLeft, placed(nodes, *icon).right) << text->text << " runs into its icon";
            }
        }
    }
}

// The window shapes a phone, a desktop window and a stretched one give: every panel stays whole.
TEST_P(PanelLayout, ThePanelAndEveryButtonLieInsideTheWindowOfAnyShape) {
    open("Level_1");
    frames(1);
    GameObject& panel = hudObject(GetParam().panel);
    GetParam().show(hud());
    ASSERT_TRUE(panel.activeInTree());
    for (const Vec2 screen : {Vec2{400, 720}, Vec2{900, 700}, Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{1280, 300},
                              Vec2{360, 800}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
        const std::vector<UiNode> nodes = UiLayout::build(engine(), screen);
        // The box comes first and may be null if the panel has none, which the loop below checks
        // before using it.
        std::vector<GameObject*> parts{panel.find("Box")};
        for (const auto& child : panel.children()) {
            if (child->activeInTree() && child->getComponent<UIButton>()) parts.push_back(child.get());
        }
        for (GameObject* part : parts) {
            ASSERT_NE(part, nullptr);
            const UiNode& node = placed(nodes, *part);
            // Half a pixel of tolerance absorbs rounding in the layout at the window's edges.
            EXPECT_GE(node.left, -0.5f) << part->name();
            EXPECT_GE(node.top, -0.5f) << part->name();
            EXPECT_LE(node.right, screen.x + 0.5f) << part->name();
            EXPECT_LE(node.bottom, screen.y + 0.5f) << part->name();
        }
    }
}

// The hint panel's picture is its box: a header band over the top 130 of its 620 units, then the body.
constexpr float HINT_HEADER_SHARE = 130.0f / 620.0f;

// Every tip of the game, long ones shrunk, is laid out whole inside the panel's body: below the
// header line, above the OK button, clear of the picture and the box's sides.
using HintLayout = HudFixture;

// Shows each hint in the same panel and checks its text on four window shapes, from tall and
// narrow to wide and flat.
TEST_F(HintLayout, EveryHintsTextLiesWithinThePanelsBodyAndFits) {
    open("Level_1");
    frames(1);
    FontLibrary fonts;
    // These references stay valid through the loop because the panel is reused: a new hint changes
    // the text, not the object.
    GameObject& description = hudObject("HintPanel/Description");
    auto& text = *description.getComponent<UIText>();
    for (const Hint& hint : hintTable()) {
        hud().ShowHintForPlayer(hint.description, nullptr);
        for (const Vec2 screen : {Vec2{1280, 720}, Vec2{400, 720}, Vec2{2400, 1080}, Vec2{1280, 300}}) {
            SCOPED_TRACE("hint " + std::to_string(hint.number) + " on " + std::to_string(int(screen.x)) + "x" +
                         std::to_string(int(screen.y)));
            const std::vector<UiNode> nodes = UiLayout::build(engine(), screen);
            const UiNode* box = UiLayout::find(nodes, hudObject("HintPanel/Box"));
            const UiNode* ok = UiLayout::find(nodes, hudObject("HintPanel/OkButton"));
            const UiNode* picture = UiLayout::find(nodes, hudObject("HintPanel/Picture"));
            const UiNode* area = UiLayout::find(nodes, description);
            ASSERT_TRUE(box && ok && picture && area);
            const float unit = area->scaleY;
            // Finds the pixel size at which the text fits the area, trying fonts through the
            // callback. Width, height and scale all matter, so the size can differ from screen to
            // screen.
            const int size = TextBlock::pixelSizeOf(text, unit, area->width(), area->height(),
                                                    [&](int pixels) { return fonts.font(pixels, text.bold); });
            TTF_Font* font = fonts.font(size, text.bold);
            ASSERT_NE(font, nullptr);
            // Wrapped at the area's width, so a long hint grows downwards; the height check below
            // is the one it could fail.
            const TextBlock block = TextBlock::layout(font, text.text, static_cast<int>(area->width()), 0.0f);
            EXPECT_LE(block.width, area->width()) << "the text is wider than its box";
            EXPECT_LE(block.height, area->height()) << "the text is taller than its box";
            // Placed in its box as the renderer places it: left, centred upright.
            const float top = area->top + (area->height() - static_cast<float>(block.height)) * 0.5f;
            const float bottom = top + static_cast<float>(block.height);
            const float right = area->left + static_cast<float>(block.width);
            // The header takes its share of the box at whatever size it is shown: 65 pixels of a
            // box 310 pixels high.
            EXPECT_GE(top, box->top + box->height() * HINT_HEADER_SHARE) << "the text runs across the header line";
            EXPECT_LE(bottom, ok->top) << "the text runs into the OK button";
            EXPECT_GE(area->left, picture->right) << "the text runs into the picture";
            EXPECT_LE(right, box->right - PANEL_MARGIN * unit) << "the text runs off the box";
            // Shrinking has a floor: the size found may not fall below the text's minimum at this
            // scale.
            EXPECT_GE(size, static_cast<int>(std::lround(text.minFontSize * unit)));
        }
        // Closed before the next hint is shown, so each one opens from the same state.
        hud().CloseHintForPlayer();
    }
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in PanelCase.
INSTANTIATE_TEST_SUITE_P(Panels, PanelLayout,
                         ::testing::Values(PanelCase{"MenuPanel", [](CanvasController& h) { h.MenuButtonClick(); }},
                                           PanelCase{"EndGamePanel", [](CanvasController& h) { h.ShowEndGamePanel(); }},
                                           PanelCase{"GameOverPanel", [](CanvasController& h) { h.ShowGameOverPanel(); }},
                                           PanelCase{"HintPanel",
                                                     [](CanvasController& h) { h.ShowHintForPlayer("A tip", nullptr); }}),
                         [](const ::testing::TestParamInfo<PanelCase>& param) { return std::string(param.param.panel); });

}  // namespace
}  // namespace zeplara::testing
