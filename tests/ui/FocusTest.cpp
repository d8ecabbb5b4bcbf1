#include <gtest/gtest.h>

#include "core/TestContent.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextInputHost.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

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
        ui->setScreenSize({1280, 720});
        ui->setTextInputHost(&host);
        buttonOf("Canvas/Steer")->touchControl = true;
        buttonOf("Canvas/Pause")->focusable = false;
        for (const char* path :
             {"Canvas/A1", "Canvas/A2", "Canvas/A3", "Canvas/B1", "Canvas/B2", "Canvas/Popup/Close"}) {
            UIButton* control = buttonOf(path);
            const std::string name = engine->findObject(path)->name();
            control->addEntry(ButtonEvent::Press, [this, name] { journal.push_back(name + ":press"); });
            control->addEntry(ButtonEvent::Release, [this, name] { journal.push_back(name + ":release"); });
            control->addOnClick([this, name] { journal.push_back(name + ":click"); });
        }
        buttonOf("Canvas/B2")->addOnClick([this] { engine->findObject("Canvas/Popup")->setActive(true); });
        buttonOf("Canvas/Popup/Close")->addOnClick([this] { engine->findObject("Canvas/Popup")->setActive(false); });
    }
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
        ui->useKeys();
        for (int step = 0; step < 8 && focused() != name; ++step) ui->moveFocus(FocusMove::Right);
        ASSERT_EQ(focused(), name);
    }

    TestContent content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiEventSystem> ui;
    NoHost host;
    std::vector<std::string> journal;
};

using Names = std::vector<std::string>;

TEST_F(Focus, TheOrderReadsRowsTopToBottomAndLeavesOutWhatKeysCannotPress) {
    EXPECT_EQ(order(), (Names{"A1", "A2", "A3", "B1", "B2"})) << "tree order is not the reading order";
}

TEST_F(Focus, ArrowsMoveAlongTheRowsAndRoundTheEnds) {
    struct Case {
        const char* from;
        FocusMove move;
        const char* to;
    };
    const Case cases[] = {
        {"A1", FocusMove::Right, "A2"},  // the lower middle button still reads as the same row
        {"A3", FocusMove::Right, "B1"},  // the end of a row goes on to the next row
        {"A1", FocusMove::Left, "B2"},   // and the first button back round to the last
        {"A1", FocusMove::Down, "B1"},   // down goes to the nearest of the row below
        {"A3", FocusMove::Down, "B2"},  {"B1", FocusMove::Down, "A1"},  // below the last row comes the first again
        {"B2", FocusMove::Up, "A3"},    {"A2", FocusMove::Up, "B1"},    // above the first row comes the last
    };
    for (const Case& c : cases) {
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

    ui->pointerDown(1, {1180, 620});
    ui->pointerUp(1, {1180, 620});
    EXPECT_EQ(focused(), "none");
    EXPECT_FALSE(ui->touchControlsHidden());
    journal.clear();
    EXPECT_FALSE(ui->pressFocused()) << "after a touch, Enter first shows the focus again";
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(focused(), "A1") << "where it was left";
}

TEST_F(Focus, APopupTakesTheFocusAndGivesItBackToItsOpenerWhenItCloses) {
    focusOn("B2");
    ASSERT_TRUE(ui->pressFocused());
    EXPECT_EQ(order(), (Names{"Field", "Close"})) << "the popup covers the buttons below it";
    EXPECT_EQ(focused(), "Field");
    ASSERT_TRUE(ui->pressFocused());
    EXPECT_EQ(ui->focusedInput(), engine->findObject("Canvas/Popup/Field")->getComponent<UITextInput>())
        << "a field pressed from the keys takes the typing";
    ui->editKey(EditKey::Enter);
    ui->moveFocus(FocusMove::Down);
    EXPECT_EQ(focused(), "Close");
    journal.clear();
    ASSERT_TRUE(ui->pressFocused());
    EXPECT_EQ(journal, (Names{"Close:press", "Close:release", "Close:click"}));
    EXPECT_EQ(focused(), "B2") << "back on the button that opened the popup";
}

TEST_F(Focus, AButtonThatGoesAwayHandsTheFocusToTheFirstAndNothingLeftMeansNoFocus) {
    focusOn("A3");
    engine->findObject("Canvas/A3")->setActive(false);
    EXPECT_EQ(focused(), "A1");
    for (const char* name : {"A1", "A2", "B1", "B2"}) buttonOf(std::string("Canvas/") + name)->setInteractable(false);
    EXPECT_EQ(focused(), "none");
    EXPECT_FALSE(ui->pressFocused());
    ui->moveFocus(FocusMove::Down);
    EXPECT_TRUE(journal.empty()) << "the steering and pause buttons never take the focus";
}

}  // namespace
}  // namespace zeplara
