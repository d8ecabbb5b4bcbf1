/*
 * Drives the interface from keys and pads, without a window, and checks which control has the
 * focus and what pressing it does. The Focus fixture loads one screen with a popup, and its
 * buttons write their events to a journal that tests compare with the expected order. Slider tests
 * build a scene of their own for each case. The pad test joins PadControls, which moves the focus
 * on a press, with FocusRepeat, whose due repeats the test carries out itself.
 */
#include <gtest/gtest.h>

#include "core/TestContent.h"
#include "platform/core/GameObject.h"
#include "platform/ui/FocusRepeat.h"
#include "platform/ui/PadControls.h"
#include "platform/ui/TextInputHost.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

// Both anchors are the same point, so `size` is the element's full size in canvas units.
json rect(json anchor, json position, json size) {
    return {{"type", "RectTransform"},
            {"anchorMin", anchor},
            {"anchorMax", anchor},
            {"anchoredPosition", position},
            {"sizeDelta", size}};
}

json button(const char* name, json anchor, json position, bool interactable = true) {
    return {{"name", name},
            {"components",
             {rect(anchor, position, {300, 200}),
              {{"type", "UIImage"}},
              {{"type", "UIButton"}, {"interactable", interactable}}}}};
}

// Text input can start and stop without a window or a keyboard behind it.
struct NoHost final : TextInputHost {
    void startTextInput(int, int, int, int) override {}
    void stopTextInput() override {}
};

// A 1280 x 720 screen (UI scale 2/3). A row of three buttons at the top (the middle one a little
// lower), two in the middle, and along the bottom what the focus must pass over: a steering
// button, one that cannot be pressed now, and a pause button that keys and pads have their own
// button for. A popup, closed at first, covers it all with a field and a close button.
class Focus : public ::testing::Test {
protected:
    void SetUp() override {
        // As large as the reference area and listed last among the canvas's children, so that once
        // open it covers the buttons before it.
        json popup = {{"name", "Popup"},
                      {"active", false},
                      {"components", {rect({0.5, 0.5}, {0, 0}, {1920, 1080}), {{"type", "UIImage"}}}},
                      {"children",
                       {{{"name", "Field"},
                         {"components",
                          {rect({0.5, 0.5}, {0, 200}, {600, 100}),
                           {{"type", "UIImage"}},
                           {{"type", "UITextInput"}, {"textComponent", "Canvas/Popup/Field/Text"}}}},
                         {"children", {{{"name", "Text"}, {"components", {{{"type", "UIText"}}}}}}}},
                        button("Close", {0.5, 0.5}, {0, -200})}}};
        // The buttons are listed out of reading order, with B1 first, so that an order taken from
        // the tree would fail the test below.
        content.scene("Ui",
                      {{{"name", "Canvas"},
                        {"components", {{{"type", "Canvas"}}}},
                        {"children",
                         {button("B1", {0.5, 0.5}, {-400, 0}), button("A3", {0.5, 1}, {600, -200}),
                          button("A1", {0.5, 1}, {-600, -200}), button("A2", {0.5, 1}, {-50, -240}),
                          button("B2", {0.5, 0.5}, {400, 0}), button("Steer", {0, 0}, {200, 150}),
                          button("Locked", {0.5, 0}, {0, 150}, false), button("Pause", {1, 0}, {-200, 150}), popup}}}});
        engine = content.engine("Ui");
        ui = std::make_unique<UiEventSystem>(*engine);
        // Positions are compared in laid-out pixels, so the screen size is set before a test asks
        // for the focus.
        ui->setScreenSize({1280, 720});
        ui->setTextInputHost(&host);
        buttonOf("Canvas/Steer")->touchControl = true;
        buttonOf("Canvas/Pause")->focusable = false;
        // Steer, Locked and Pause are not in this list and so leave nothing in the journal.
        for (const char* path :
             {"Canvas/A1", "Canvas/A2", "Canvas/A3", "Canvas/B1", "Canvas/B2", "Canvas/Popup/Close"}) {
            UIButton* control = buttonOf(path);
            // Copied into each callback, because the callbacks outlive this round of the loop.
            const std::string name = engine->findObject(path)->name();
            control->addEntry(ButtonEvent::Press, [this, name] { journal.push_back(name + ":press"); });
            control->addEntry(ButtonEvent::Release, [this, name] { journal.push_back(name + ":release"); });
            control->addOnClick([this, name] { journal.push_back(name + ":click"); });
        }
        // Added after the journal's own click entry.
        buttonOf("Canvas/B2")->addOnClick([this] { engine->findObject("Canvas/Popup")->setActive(true); });
        buttonOf("Canvas/Popup/Close")->addOnClick([this] { engine->findObject("Canvas/Popup")->setActive(false); });
    }
    // The path must name an object in the scene, as the result of the search is used unchecked. An
    // object without a button, such as the text field, gives null.
    UIButton* buttonOf(const std::string& path) { return engine->findObject(path)->getComponent<UIButton>(); }
    std::string focused() const {
        const GameObject* object = ui->focusedButton();
        return object ? object->name() : "none";
    }
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const GameObject* object : ui->focusOrder()) names.push_back(object->name());
        return names;
    }
    // Shows the focus, then walks it right from the first button to `name`.
    void focusOn(const std::string& name) {
        // Shows the focus without moving it, so the walk starts from the place it has.
        ui->useKeys();
        // Five buttons can take the focus here, so eight moves go all the way round; the limit
        // ends the walk for a name that is not among them.
        for (int step = 0; step < 8 && focused() != name; ++step) ui->moveFocus(FocusMove::Right);
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_EQ(focused(), name);
    }

    TestContent content;
    std::unique_ptr<Engine> engine;
    // Declared after the engine it refers to, so it is destroyed before it.
    std::unique_ptr<UiEventSystem> ui;
    NoHost host;
    std::vector<std::string> journal;
};

using Names = std::vector<std::string>;

// A2 is 40 units lower than its neighbours, far less than the buttons' height of 200, and must
// still be read between them.
TEST_F(Focus, TheOrderReadsRowsTopToBottomAndLeavesOutWhatKeysCannotPress) {
    EXPECT_EQ(order(), (Names{"A1", "A2", "A3", "B1", "B2"})) << "tree order is not the reading order";
}

TEST_F(Focus, ArrowsMoveAlongTheRowsAndRoundTheEnds) {
    struct Case {
        const char* from;
        FocusMove move;
        const char* to;
    };
    // Up and down go by the horizontal distance. From A1 at -600, B1 at -400 is 200 away and B2 at
    // 400 is 1000 away; from A2 at -50, B1 is 350 away and B2 450.
    const Case cases[] = {
        {"A1", FocusMove::Right, "A2"},  // the lower middle button still reads as the same row
        {"A3", FocusMove::Right, "B1"},  // the end of a row goes on to the next row
        {"A1", FocusMove::Left, "B2"},   // and the first button back round to the last
        {"A1", FocusMove::Down, "B1"},   // down goes to the nearest of the row below
        {"A3", FocusMove::Down, "B2"},  {"B1", FocusMove::Down, "A1"},  // below the last row comes the first again
        {"B2", FocusMove::Up, "A3"},    {"A2", FocusMove::Up, "B1"},    // above the first row comes the last
    };
    for (const Case& c : cases) {
        // The cases share one screen, so each walks on from wherever the last one left the focus.
        focusOn(c.from);
        ui->moveFocus(c.move);
        EXPECT_EQ(focused(), c.to) << "from " << c.from << " moving " << static_cast<int>(c.move);
    }
}

TEST_F(Focus, TheFirstKeyOnlyShowsTheFocusAndATouchHidesItWithTheTouchControlsBack) {
    EXPECT_EQ(focused(), "none") << "no focus is drawn for a player who taps";
    EXPECT_FALSE(ui->touchControlsHidden());
    ui->moveFocus(FocusMove::Right);
    EXPECT_EQ(focused(), "A1") << "the first key shows where the focus starts, without moving it";
    EXPECT_TRUE(ui->touchControlsHidden());
    EXPECT_TRUE(ui->pressFocused());
    EXPECT_EQ(journal, (Names{"A1:press", "A1:release", "A1:click"}));

    // The Pause button is placed at 1720, 930 in canvas units counted from the top left, about
    // 1147, 620 in pixels, so this touch is meant for it and not for a button that writes to the
    // journal.
    ui->pointerDown(1, {1180, 620});
    ui->pointerUp(1, {1180, 620});
    EXPECT_EQ(focused(), "none");
    EXPECT_FALSE(ui->touchControlsHidden());
    journal.clear();
    // False says that nothing was pressed: with the focus hidden, the call used up the key on
    // showing it.
    EXPECT_FALSE(ui->pressFocused()) << "after a touch, Enter first shows the focus again";
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(focused(), "A1") << "where it was left";
}

TEST_F(Focus, APopupTakesTheFocusAndGivesItBackToItsOpenerWhenItCloses) {
    focusOn("B2");
    ASSERT_TRUE(ui->pressFocused());
    // With the popup open, the order holds its controls alone, and the focus moves to the first of
    // them without a further key.
    EXPECT_EQ(order(), (Names{"Field", "Close"})) << "the popup covers the buttons below it";
    EXPECT_EQ(focused(), "Field");
    ASSERT_TRUE(ui->pressFocused());
    EXPECT_EQ(ui->focusedInput(), engine->findObject("Canvas/Popup/Field")->getComponent<UITextInput>())
        << "a field pressed from the keys takes the typing";
    // The field has the typing at this point, so Enter goes to it first; the move after it must
    // reach the focus again.
    ui->editKey(EditKey::Enter);
    ui->moveFocus(FocusMove::Down);
    EXPECT_EQ(focused(), "Close");
    // Drops the entries that pressing B2 left, so that the comparison covers the Close button
    // alone.
    journal.clear();
    ASSERT_TRUE(ui->pressFocused());
    EXPECT_EQ(journal, (Names{"Close:press", "Close:release", "Close:click"}));
    EXPECT_EQ(focused(), "B2") << "back on the button that opened the popup";
}

// The focus starts on the button marked as its screen's or popup's main one, while that can take
// it, and else on the first in reading order; a popup's mark counts only while the popup is open.
TEST_F(Focus, TheFocusStartsOnTheMarkedMainButton) {
    // `marked` and `locked` hold paths, and `start` the bare name of the object expected to have
    // the focus.
    struct Case {
        const char* name;
        Names marked;
        Names locked;
        bool popupOpen;
        const char* start;
    };
    const Case cases[] = {
        {"nothing marked", {}, {}, false, "A1"},
        {"a mark", {"Canvas/B1"}, {}, false, "B1"},
        {"a mark that cannot be pressed now", {"Canvas/B1"}, {"Canvas/B1"}, false, "A1"},
        {"a popup's mark", {"Canvas/B1", "Canvas/Popup/Close"}, {}, true, "Close"},
        {"a mark under an unmarked popup", {"Canvas/B1"}, {}, true, "Field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& path : c.marked) buttonOf(path)->firstFocus = true;
        for (const std::string& path : c.locked) buttonOf(path)->setInteractable(false);
        // The popup is opened or closed before the focus is asked for, since an open one decides
        // which marks count.
        engine->findObject("Canvas/Popup")->setActive(c.popupOpen);
        ui->useKeys();
        EXPECT_EQ(focused(), c.start);
        // The cases share the fixture, so marks, locks and the popup are put back for the next
        // one.
        for (const std::string& path : c.marked) buttonOf(path)->firstFocus = false;
        for (const std::string& path : c.locked) buttonOf(path)->setInteractable(true);
        engine->findObject("Canvas/Popup")->setActive(false);
    }
}

TEST_F(Focus, AMarkedPopupButtonStillGivesTheFocusBackToTheOpener) {
    // With the mark on B1 the walk to B2 starts there and takes one move. Both screens carry a
    // mark, so returning to B2 shows that the opener comes before the mark.
    buttonOf("Canvas/B1")->firstFocus = true;
    buttonOf("Canvas/Popup/Close")->firstFocus = true;
    focusOn("B2");
    ASSERT_TRUE(ui->pressFocused());
    ASSERT_EQ(focused(), "Close");
    ASSERT_TRUE(ui->pressFocused());
    EXPECT_EQ(focused(), "B2") << "not the screen's mark";
}

TEST_F(Focus, AButtonThatGoesAwayHandsTheFocusToTheFirstAndNothingLeftMeansNoFocus) {
    focusOn("A3");
    engine->findObject("Canvas/A3")->setActive(false);
    EXPECT_EQ(focused(), "A1");
    // A3 is already inactive, so once these four cannot be pressed the order is empty.
    for (const char* name : {"A1", "A2", "B1", "B2"}) buttonOf(std::string("Canvas/") + name)->setInteractable(false);
    EXPECT_EQ(focused(), "none");
    EXPECT_FALSE(ui->pressFocused());
    ui->moveFocus(FocusMove::Down);
    EXPECT_TRUE(journal.empty()) << "the steering and pause buttons never take the focus";
}

// A slider above a button. While the slider has the focus left and right step its value by a
// tenth of its range onto the tenths (an odd value first goes to the mark next to it), up and down
// still move the focus, and Enter presses nothing.
TEST(SliderFocus, ArrowsStepTheFocusedSliderOntoItsTenthsAndEnterLeavesIt) {
    struct Case {
        const char* what;
        float minValue;
        float maxValue;
        bool wholeNumbers;
        float start;
        std::vector<FocusMove> moves;
        float expected;
    };
    const FocusMove L = FocusMove::Left;
    const FocusMove R = FocusMove::Right;
    // Marks are counted from the minimum: for 0.25 to 2 a tenth is 0.175, so the marks run 0.25,
    // 0.425, 0.6, 0.775, 0.95, 1.125, and one step right from 1.0 ends on 1.125. For whole numbers
    // from 0 to 3 a tenth would be 0.3, so the step becomes 1; from 0 to 100 it is 10, and two
    // steps left of 50 give 30.
    const Case cases[] = {
        {"one step up", 0, 1, false, 0.7f, {R}, 0.8f},
        {"steps back down to exactly the minimum", 0, 1, false, 0.7f, {L, L, L, L, L, L, L}, 0.0f},
        {"stops at the maximum", 0, 1, false, 0.7f, {R, R, R, R, R}, 1.0f},
        {"an odd value goes to the mark below", 0, 1, false, 0.35f, {L}, 0.3f},
        {"and to the mark above", 0, 1, false, 0.35f, {R}, 0.4f},
        {"a value a hair under a mark counts as on it", 0, 1, false, 0.5999999f, {R}, 0.7f},
        {"a range not from 0 to 1", 0.25f, 2.0f, false, 1.0f, {R}, 1.125f},
        {"whole numbers step by at least 1", 0, 3, true, 1, {R}, 2},
        {"whole numbers over a wide range step by a tenth", 0, 100, true, 50, {L, L}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the engine that is loaded from it, so it is destroyed after it.
        TestContent content;
        content.scene("Ui", {{{"name", "Canvas"},
                              {"components", {{{"type", "Canvas"}}}},
                              {"children",
                               {{{"name", "Slider"},
                                 {"components",
                                  {rect({0.5, 0.5}, {0, 200}, {600, 60}),
                                   {{"type", "UIImage"}},
                                   {{"type", "UISlider"},
                                    {"minValue", c.minValue},
                                    {"maxValue", c.maxValue},
                                    {"wholeNumbers", c.wholeNumbers},
                                    {"value", c.start}}}}},
                                button("Below", {0.5, 0.5}, {0, -200})}}}});
        std::unique_ptr<Engine> engine = content.engine("Ui");
        UiEventSystem ui(*engine);
        ui.setScreenSize({1280, 720});
        GameObject* slider = engine->findObject("Canvas/Slider");
        auto* control = slider->getComponent<UISlider>();
        // Keeps each value the slider reports, so the last one can be compared with the value it
        // holds.
        std::vector<float> told;
        control->addOnValueChanged([&told](float value) { told.push_back(value); });
        ui.useKeys();
        // The slider stands at 200 and the button at -200, so the slider is first in reading
        // order.
        ASSERT_EQ(ui.focusedButton(), slider) << "the slider takes the focus as a button does";
        for (FocusMove move : c.moves) ui.moveFocus(move);
        EXPECT_FLOAT_EQ(control->value, c.expected);
        // The check above allows for rounding, but subtracting a tenth seven times from 0.7 can
        // leave a tiny remainder instead of 0, so the minimum is compared exactly.
        if (c.expected == c.minValue) {
            EXPECT_EQ(control->value, c.minValue) << "exactly, so it reads as off";
        }
        ASSERT_FALSE(told.empty()) << "a step is told as a drag is";
        EXPECT_EQ(told.back(), control->value);
        EXPECT_EQ(ui.focusedButton(), slider) << "left and right keep the focus on the slider";

        // False, since there is nothing to press on a slider, and the value stays as last
        // reported.
        EXPECT_FALSE(ui.pressFocused());
        EXPECT_EQ(control->value, told.back()) << "Enter does not move the slider";
        ui.moveFocus(FocusMove::Down);
        EXPECT_EQ(ui.focusedButton(), engine->findObject("Canvas/Below"));
        // With two controls, right from the last one wraps to the first. The same key on the
        // slider would have changed its value, so the value is checked again after the move.
        ui.moveFocus(FocusMove::Right);
        EXPECT_EQ(ui.focusedButton(), slider) << "on a button right goes on round to the slider";
        EXPECT_EQ(control->value, told.back());

        control->interactable = false;
        EXPECT_EQ(ui.focusOrder(), std::vector<GameObject*>{engine->findObject("Canvas/Below")})
            << "a slider that cannot be set takes no focus";
    }
}

// What a pad does, frame by frame, with the focus after it: a d-pad button held or let go, the
// stick's x axis, or a tenth of a second of frames (a due repeat moves the focus, as the window does).
struct PadStep {
    enum Kind { Button, StickX, Frame } kind;
    // Read for Button steps; the other kinds pass empty braces here.
    PadButton button = PadButton::DpadRight;
    float value = 0.0f;  // the button down (1) or up (0), or the stick's lean
    std::string focus;   // expected after the step
};

TEST_F(Focus, APadHeldOnTheDpadOrTheStickRepeatsUntilNeitherHoldsTheWay) {
    // The first d-pad press moves to A2 at once. Three frames later, at 0.3 s, the stick's own
    // press moves to A3 but keeps the pace, so the next frame, at 0.4 s, already repeats to B1;
    // with the d-pad let go the stick goes on to B2 at 0.5 s. In the second timeline the swing to
    // the right is a new direction: three quiet frames, and the fourth moves to A2.
    const struct {
        const char* name;
        std::vector<PadStep> steps;
    } timelines[] = {
        {"the stick takes over from the d-pad let go, at the same pace",
         {{PadStep::Button, PadButton::DpadRight, 1, "A2"},
          {PadStep::Frame, {}, 0, "A2"},
          {PadStep::Frame, {}, 0, "A2"},
          {PadStep::Frame, {}, 0, "A2"},
          {PadStep::StickX, {}, 0.9f, "A3"},
          {PadStep::Frame, {}, 0, "B1"},
          {PadStep::Button, PadButton::DpadRight, 0, "B1"},
          {PadStep::Frame, {}, 0, "B2"},
          {PadStep::StickX, {}, 0.1f, "B2"},
          {PadStep::Frame, {}, 0, "B2"},
          {PadStep::Frame, {}, 0, "B2"},
          {PadStep::Frame, {}, 0, "B2"},
          {PadStep::Frame, {}, 0, "B2"}}},
        {"the stick swung from left to right waits the delay again",
         {{PadStep::StickX, {}, -0.9f, "B2"},
          {PadStep::Frame, {}, 0, "B2"},
          {PadStep::StickX, {}, 0.9f, "A1"},
          {PadStep::Frame, {}, 0, "A1"},
          {PadStep::Frame, {}, 0, "A1"},
          {PadStep::Frame, {}, 0, "A1"},
          {PadStep::Frame, {}, 0, "A2"}}},
    };
    for (const auto& timeline : timelines) {
        focusOn("A1");
        // Declared before the pad, which keeps a pointer to it. Both are new for each timeline, so
        // no held direction carries over.
        FocusRepeat focusRepeat;
        PadControls pad(engine->input(), ui.get(), &focusRepeat);
        for (size_t at = 0; at < timeline.steps.size(); ++at) {
            const PadStep& step = timeline.steps[at];
            // The value is 1 or 0, so one half tells a press from a release.
            if (step.kind == PadStep::Button) pad.button(step.button, step.value > 0.5f);
            if (step.kind == PadStep::StickX) pad.axis(PadAxis::LeftX, step.value);
            if (step.kind == PadStep::Frame) {
                // A press moves the focus from within the pad controls, but a repeat is merely
                // reported, so it has to be carried out here.
                if (const std::optional<FocusMove> move = focusRepeat.advance(0.1)) ui->moveFocus(*move);
            }
            EXPECT_EQ(focused(), step.focus) << timeline.name << ", step " << at;
        }
        // The second timeline ends with the stick still leaning; whatever is held is let go, as
        // the engine's input is shared by both.
        pad.releaseAll();
    }
}

}  // namespace
}  // namespace zeplara
