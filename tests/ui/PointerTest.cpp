/*
 * Sends pointer, typing and frame input to a UiEventSystem running on a real Engine, and checks
 * what buttons, sliders and text inputs report back. Scenes are built as JSON, loaded through
 * TestContent, and pressed at pixel positions worked out from their layout in UI units. Callbacks
 * on the controls append to a journal that is not cleared during a test, so later expectations
 * repeat the earlier entries and the order matters. The second fixture adds a hand-driven clock
 * and whole frames, because a scene load takes effect only when a frame runs.
 */
#include <gtest/gtest.h>

#include "core/TestContent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextInputHost.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

// One point serves as both anchors, so the rectangle does not stretch with its parent and
// sizeDelta is its full size in UI units.
json rect(json anchor, json position, json size) {
    return {{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor}, {"anchoredPosition", position},
            {"sizeDelta", size}};
}

// The name doubles as the label text and as the last part of the path that tests look up, such as
// "Canvas/Left". The 300 x 300 size is what the pixel positions in the fixtures rely on.
json button(const char* name, json anchor, json position, bool interactable = true) {
    return {{"name", name},
            {"components", {rect(anchor, position, {300, 300}), {{"type", "UIImage"}}, {{"type", "UIButton"}, {"interactable", interactable}}}},
            {"children", {{{"name", "Label"}, {"components", {{{"type", "UIText"}, {"text", name}}}}}}}};
}

// Keeps the start and stop calls in order, so a test can check that each start of text input is
// matched by one stop.
struct RecordingHost final : TextInputHost {
    std::vector<std::string> calls;
    void startTextInput(int, int, int, int) override { calls.push_back("start"); }
    void stopTextInput() override { calls.push_back("stop"); }
};

// A 1280 x 720 screen (UI scale 2/3): left and up buttons in the bottom corners, a disabled
// button, a button under a blocking image, a slider and a text input.
class Pointers : public ::testing::Test {
protected:
    void SetUp() override {
        // The button's icon hands presses to it; the cover, a later sibling, lies in front of both.
        json blocked = button("Blocked", {0.5, 1}, {0, -200});
        blocked["children"].push_back({{"name", "Icon"}, {"components", {rect({0.5, 0.5}, {0, 0}, {200, 200}), {{"type", "UIImage"}}}}});
        json cover = {{"name", "Cover"}, {"components", {rect({0.5, 1}, {0, -200}, {400, 400}), {{"type", "UIImage"}}}}};
        json slider = {{"name", "Slider"},
                       {"components", {rect({0.5, 0.5}, {0, 0}, {900, 60}), {{"type", "UIImage"}},
                                       {{"type", "UISlider"}, {"minValue", 10}, {"maxValue", 20}, {"value", 12}}}}};
        json input = {{"name", "Input"},
                      {"components", {rect({0.5, 0.5}, {0, 250}, {600, 100}), {{"type", "UIImage"}},
                                      {{"type", "UITextInput"}, {"textComponent", "Canvas/Input/Text"},
                                       {"placeholder", "Canvas/Input/Hint"}, {"characterLimit", 12}}}},
                      {"children", {{{"name", "Text"}, {"components", {{{"type", "UIText"}}}}},
                                    {{"name", "Hint"}, {"components", {{{"type", "UIText"}, {"text", "Type here"}}}}}}}};
        // Sibling order matters here. The input spans 740 to 840 units in height and the cover 680
        // to 1080, so they overlap; the input must come after the cover to get its press at y 193.
        // Likewise the cover must follow the blocked button to hide it.
        content.scene("Ui", {{{"name", "Canvas"},
                              {"components", {{{"type", "Canvas"}}}},
                              {"children", {button("Left", {0, 0}, {150, 150}), button("Up", {1, 0}, {-150, 150}),
                                            button("Disabled", {0.5, 0}, {0, 150}, false), blocked, cover, slider, input}}}});
        engine = content.engine("Ui");
        ui = std::make_unique<UiEventSystem>(*engine);
        ui->setScreenSize({1280, 720});
        ui->setTextInputHost(&host);
        for (const char* name : {"Left", "Up", "Disabled", "Blocked"}) {
            UIButton* control = buttonOf(name);
            // Capturing the bare pointer is fine because it points at a string literal, which
            // outlives the loop and the callbacks.
            control->addEntry(ButtonEvent::Press, [this, name] { journal.push_back(std::string(name) + ":press"); });
            control->addEntry(ButtonEvent::Release, [this, name] { journal.push_back(std::string(name) + ":release"); });
            control->addOnClick([this, name] { journal.push_back(std::string(name) + ":click"); });
        }
    }
    UIButton* buttonOf(const std::string& name) { return engine->findObject("Canvas/" + name)->getComponent<UIButton>(); }

    // Button centres on screen: 300 UI units are 200 pixels.
    const Vec2 LEFT{100, 620};
    const Vec2 UP{1180, 620};
    const Vec2 DISABLED{640, 620};
    // The button's centre is 200 units below the top edge: 200 x 2/3 is about 133 pixels. The
    // input's upper edge is at pixel 160, so this point misses it and meets only the cover, the
    // icon and the button.
    const Vec2 BLOCKED{640, 133};
    // Lies between the slider, which ends at pixel 380, and the disabled button, which starts at
    // pixel 520, so no control is under it.
    const Vec2 NOWHERE{640, 450};

    TestContent content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiEventSystem> ui;
    RecordingHost host;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

// The release goes to the button where the finger went down, wherever it lifts; the click also
// needs the lift to be over that button. Each finger is tracked by its own id, so lifting one
// leaves the other's button pressed.
TEST_F(Pointers, TwoFingersHoldTwoButtonsAndAReleaseOffTheButtonStillReleasesIt) {
    ui->pointerDown(1, LEFT);
    ui->pointerDown(2, UP);
    EXPECT_EQ(journal, (Journal{"Left:press", "Up:press"}));
    EXPECT_TRUE(buttonOf("Left")->pressed());
    EXPECT_TRUE(buttonOf("Up")->pressed());

    // Finger 1 slides off its button before lifting: released, but no click.
    ui->pointerMove(1, NOWHERE);
    ui->pointerUp(1, NOWHERE);
    EXPECT_EQ(journal, (Journal{"Left:press", "Up:press", "Left:release"}));
    EXPECT_FALSE(buttonOf("Left")->pressed());
    EXPECT_TRUE(buttonOf("Up")->pressed()) << "the other finger still holds its button";

    ui->pointerUp(2, UP);
    EXPECT_EQ(journal, (Journal{"Left:press", "Up:press", "Left:release", "Up:release", "Up:click"}));
    EXPECT_FALSE(buttonOf("Up")->pressed());
}

// Each pointer brings its own press and release, and the button stays pressed until the last one
// lets go. The mouse lifts over the button and clicks; finger 7 lifts over another button, so it
// gives a release to Left and nothing to Up.
TEST_F(Pointers, TheMouseAndAFingerAreSeparatePointersOnOneButton) {
    ui->pointerDown(MOUSE_POINTER, LEFT);
    ui->pointerDown(7, LEFT);
    ui->pointerUp(MOUSE_POINTER, LEFT);
    EXPECT_TRUE(buttonOf("Left")->pressed());
    ui->pointerUp(7, UP);
    EXPECT_EQ(journal, (Journal{"Left:press", "Left:press", "Left:release", "Left:click", "Left:release"}));
    EXPECT_FALSE(buttonOf("Left")->pressed());
    ui->pointerUp(7, LEFT);
    EXPECT_EQ(journal.size(), 5u) << "a pointer that is not down releases nothing";
}

// Both pointers are still over their buttons here, so the missing clicks come from releaseAll
// itself and not from where the pointers are.
TEST_F(Pointers, LosingTheFocusReleasesEveryHeldPointerWithoutClicking) {
    ui->pointerDown(1, LEFT);
    ui->pointerDown(2, UP);
    ui->releaseAll();
    EXPECT_EQ(journal, (Journal{"Left:press", "Up:press", "Left:release", "Up:release"}));
}

TEST_F(Pointers, AButtonThatIsNotInteractableIgnoresPresses) {
    ui->pointerDown(1, DISABLED);
    ui->pointerUp(1, DISABLED);
    EXPECT_TRUE(journal.empty());
    buttonOf("Disabled")->setInteractable(true);
    ui->pointerDown(1, DISABLED);
    ui->pointerUp(1, DISABLED);
    EXPECT_EQ(journal, (Journal{"Disabled:press", "Disabled:release", "Disabled:click"}));
}

TEST_F(Pointers, AnImageInFrontBlocksTheButtonUnderItUnlessItLetsPointersThrough) {
    ui->pointerDown(1, BLOCKED);
    ui->pointerUp(1, BLOCKED);
    EXPECT_TRUE(journal.empty());
    engine->findObject("Canvas/Cover")->getComponent<UIImage>()->raycastTarget = false;
    ui->pointerDown(1, BLOCKED);
    EXPECT_EQ(journal, (Journal{"Blocked:press"})) << "the press lands on the icon and goes to its button";
}

TEST_F(Pointers, HiddenButtonsGetNoPresses) {
    engine->findObject("Canvas/Left")->setActive(false);
    ui->pointerDown(1, LEFT);
    EXPECT_TRUE(journal.empty());
}

// A scripted click needs no pointer or screen position: it takes the object itself and runs the
// same three callbacks in the same order as a real one. On failure it returns false, fills in the
// reason and fires nothing, which the unchanged journal size confirms.
TEST_F(Pointers, AScriptedClickFiresPressReleaseAndClickOrSaysWhyItCannot) {
    std::string error;
    EXPECT_TRUE(UiEventSystem::click(*engine->findObject("Canvas/Up"), error)) << error;
    EXPECT_EQ(journal, (Journal{"Up:press", "Up:release", "Up:click"}));
    struct Case {
        const char* path;
        const char* why;
    };
    engine->findObject("Canvas/Left")->setActive(false);
    for (const Case& c : {Case{"Canvas/Disabled", "not interactable"}, Case{"Canvas/Slider", "has no UIButton"},
                          Case{"Canvas/Left", "is not active"}}) {
        // Emptied for each case, so that a reason left by the case before cannot satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(UiEventSystem::click(*engine->findObject(c.path), error)) << c.path;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
    }
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(Pointers, DraggingASliderSetsItsValueBetweenItsBounds) {
    auto* slider = engine->findObject("Canvas/Slider")->getComponent<UISlider>();
    std::vector<float> changes;
    slider->addOnValueChanged([&](float value) { changes.push_back(value); });
    // The slider is 900 UI units (600 pixels) wide around the screen centre: x 340..940.
    ui->pointerDown(3, {340 + 150, 360});
    // The press alone already sets the value: 150 of 600 pixels is a quarter of the way, and 10 +
    // 0.25 x 10 = 12.5.
    EXPECT_FLOAT_EQ(slider->value, 12.5f);
    ui->pointerMove(3, {340 + 450, 360});
    EXPECT_FLOAT_EQ(slider->value, 17.5f);
    ui->pointerMove(4, {340, 360});  // another pointer that is not down moves nothing
    ui->pointerMove(3, {2000, 360});
    EXPECT_FLOAT_EQ(slider->value, 20.0f) << "dragging past the end stops at the maximum";
    ui->pointerUp(3, {2000, 360});
    ui->pointerMove(3, {340, 360});
    EXPECT_FLOAT_EQ(slider->value, 20.0f);
    // Three changes for three effective positions: neither the foreign pointer, the release nor
    // the move after it reports anything.
    EXPECT_EQ(changes, (std::vector<float>{12.5f, 17.5f, 20.0f}));
    slider->wholeNumbers = true;
    slider->setValue(13.4f);
    EXPECT_FLOAT_EQ(slider->value, 13.0f);
    // 13.4 is rounded to 13 first, and (13 - 10) / (20 - 10) = 0.3.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
}

TEST_F(Pointers, ATextInputTakesTypingWhileItHasTheFocus) {
    auto* input = engine->findObject("Canvas/Input")->getComponent<UITextInput>();
    auto* shown = engine->findObject("Canvas/Input/Text")->getComponent<UIText>();
    GameObject* hint = engine->findObject("Canvas/Input/Hint");
    std::vector<std::string> ended;
    input->onEndEdit.push_back([&](const std::string& text) { ended.push_back(text); });
    ui->textInput("ignored");
    EXPECT_EQ(input->text, "") << "typing goes nowhere without a focused input";
    EXPECT_TRUE(hint->activeSelf());

    // The input's centre is 250 units above the middle of the screen: 360 - 250 x 2/3 is about
    // 193.
    ui->pointerDown(1, {640, 193});
    ui->pointerUp(1, {640, 193});
    ASSERT_EQ(ui->focusedInput(), input);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"start"}));
    ui->textInput("Caf\xC3\xA9");  // "Café": the accent is two bytes
    ui->editKey(EditKey::Backspace);
    EXPECT_EQ(input->text, "Caf") << "backspace removes a whole character";
    ui->editKey(EditKey::Enter);
    EXPECT_EQ(ui->focusedInput(), nullptr) << "Enter finishes a single-line input";
    EXPECT_EQ(ended, (std::vector<std::string>{"Caf"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"start", "stop"}));

    input->multiLine = true;
    ui->focus(input);
    // The caret stands after the existing "Caf", so the paste continues the word, and the
    // two-character line ending becomes a single line break.
    ui->paste("e\r\nbar");
    EXPECT_EQ(input->text, "Cafe\nbar");
    // Home goes to the start of the current line, before "bar", and Left steps back over the line
    // break to just after "Cafe". Enter there makes 9 characters with both breaks counted, so the
    // limit of 12 leaves room for "123" only.
    ui->editKey(EditKey::Home);
    ui->editKey(EditKey::Left);
    ui->editKey(EditKey::Enter);
    ui->textInput("123456789");
    EXPECT_EQ(input->text, "Cafe\n123\nbar") << "line breaks where the caret is, cut at the character limit";
    EXPECT_EQ(shown->text, input->text);
    EXPECT_FALSE(hint->activeSelf());

    // A press elsewhere ends the editing, as on phones.
    ui->pointerDown(2, LEFT);
    EXPECT_EQ(ui->focusedInput(), nullptr);
    EXPECT_EQ(ended.back(), "Cafe\n123\nbar");
}

TEST_F(Pointers, AFocusedInputThatIsHiddenLosesTheFocus) {
    auto* input = engine->findObject("Canvas/Input")->getComponent<UITextInput>();
    ui->focus(input);
    engine->findObject("Canvas/Input")->setActive(false);
    ui->update();
    EXPECT_EQ(ui->focusedInput(), nullptr);
    EXPECT_FALSE(input->focused());
    // The host is told to stop here as well, although neither Enter nor a press elsewhere ended
    // the editing.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"start", "stop"}));
}

// Two screens with a button on the same spot, as the title's Play and the tutorial's Skip, run
// as the window runs them: the frame's events, then the frame (where a scene load takes effect),
// then the UI's update, then the picture.
class SceneChange : public ::testing::Test {
protected:
    void SetUp() override {
        content.scene("Title", {{{"name", "Canvas"},
                                 {"components", {{{"type", "Canvas"}}}},
                                 {"children", {button("Play", {0.5, 0.5}, {0, 0})}}}});
        content.scene("Tutorial", {{{"name", "Canvas"},
                                    {"components", {{{"type", "Canvas"}}}},
                                    {"children", {button("Skip", {0.5, 0.5}, {0, 40})}}}});
        engine = content.engine("Title");
        ui = std::make_unique<UiEventSystem>(*engine);
        ui->setScreenSize({1280, 720});
        ui->setClock([this] { return seconds; });
        watch("Play");
        // The load is only requested here and happens in the next frame, so the release and click
        // are still delivered to the old screen's button.
        buttonOf("Play")->addOnClick([this] { engine->loadScene("Tutorial"); });
        frame();
    }
    // Returns null for an object that is not in the current scene, which lets watch fail with the
    // name.
    UIButton* buttonOf(const std::string& name) {
        GameObject* object = engine->findObject("Canvas/" + name);
        return object ? object->getComponent<UIButton>() : nullptr;
    }
    // The lambdas copy the name, since the argument is often a temporary that is gone after the
    // call. Call this only once a frame has loaded the scene that holds the button.
    void watch(const std::string& name) {
        UIButton* control = buttonOf(name);
        ASSERT_NE(control, nullptr) << name;
        control->addEntry(ButtonEvent::Press, [this, name] { journal.push_back(name + ":press"); });
        control->addEntry(ButtonEvent::Release, [this, name] { journal.push_back(name + ":release"); });
        control->addOnClick([this, name] { journal.push_back(name + ":click"); });
    }
    // One frame of a 60 Hz window.
    void frame() {
        engine->runOneFrame(1.0 / 60.0);
        ui->update();
        // The clock moves last, so events sent after a frame are one step later than the update
        // that frame made.
        seconds += 1.0 / 60.0;
    }
    void click() {
        ui->pointerDown(MOUSE_POINTER, CENTRE);
        ui->pointerUp(MOUSE_POINTER, CENTRE);
    }

    const Vec2 CENTRE{640, 360};
    TestContent content;
    // Declared before ui, which is built on it, so that it is destroyed after ui.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiEventSystem> ui;
    double seconds = 100.0;
    Journal journal;
};

TEST_F(SceneChange, TheSecondClickOfADoubleClickDoesNotPressTheButtonOfTheScreenTheFirstOneOpened) {
    click();
    frame();
    ASSERT_EQ(engine->activeSceneName(), "Tutorial");
    watch("Skip");
    // The second click was made before the new screen showed, and the next one right after it.
    click();
    frame();
    click();
    frame();
    EXPECT_EQ(journal, (Journal{"Play:press", "Play:release", "Play:click"}));
    EXPECT_FALSE(ui->pointerHeld(MOUSE_POINTER));
    EXPECT_FALSE(buttonOf("Skip")->pressed());

    // Once the screen has been there a moment, it takes presses as ever.
    for (int i = 0; i < 20; ++i) frame();
    click();
    EXPECT_EQ(journal, (Journal{"Play:press", "Play:release", "Play:click", "Skip:press", "Skip:release", "Skip:click"}));
}

TEST_F(SceneChange, APressThatBeganInTheScreenBeforeIsReleasedWithItAndItsReleaseClicksNothingNew) {
    // A finger holds Play down while something else opens the next screen.
    ui->pointerDown(3, CENTRE);
    engine->loadScene("Tutorial");
    frame();
    watch("Skip");
    // Half a second, longer than the wait after which the test above gets its click accepted. Skip
    // therefore stays quiet because the press was not its own, not because its screen is new.
    for (int i = 0; i < 30; ++i) frame();
    ui->pointerUp(3, CENTRE);
    EXPECT_EQ(journal, (Journal{"Play:press"})) << "the old screen's button went with it; the new one is untouched";
    EXPECT_FALSE(buttonOf("Skip")->pressed());
    EXPECT_FALSE(ui->pointerHeld(3));
}

// Here the held button survives the load, so it can still be told of the release. That happens
// during the frame that changes the scene, and lifting the finger later adds neither a second
// release nor a click, even though it is still over the button.
TEST_F(SceneChange, AButtonKeptAcrossTheLoadIsLetGoWithoutAClick) {
    GameObject& overlay = engine->createObject("Overlay");
    overlay.addComponent<Canvas>();
    GameObject& kept = engine->createObject("Kept", &overlay);
    auto& rect = kept.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = {150, 150};
    rect.sizeDelta = {300, 300};
    kept.addComponent<UIImage>();
    auto& keptButton = kept.addComponent<UIButton>();
    keptButton.addEntry(ButtonEvent::Release, [this] { journal.push_back("Kept:release"); });
    keptButton.addOnClick([this] { journal.push_back("Kept:click"); });
    // Keeping the parent keeps its child too, so the reference to the button stays usable after
    // the load.
    engine->keepAcrossLoads(overlay);
    ui->pointerDown(1, {100, 620});
    ASSERT_TRUE(keptButton.pressed());
    engine->loadScene("Tutorial");
    frame();
    EXPECT_FALSE(keptButton.pressed()) << "nothing stays held by a press from the screen before";
    ui->pointerUp(1, {100, 620});
    EXPECT_EQ(journal, (Journal{"Kept:release"}));
}

}  // namespace
}  // namespace zeplara
