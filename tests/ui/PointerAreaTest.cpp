#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TestContent.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPointerArea.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

json rect(json anchorMin, json anchorMax, json position, json size) {
    return {{"type", "RectTransform"},
            {"anchorMin", anchorMin},
            {"anchorMax", anchorMax},
            {"anchoredPosition", position},
            {"sizeDelta", size}};
}

// A 1280 x 720 screen (UI scale 2/3): a button in the bottom left corner over a catching area that
// fills the screen, and an area in front of everything that sees every pointer.
class PointerAreas : public ::testing::Test {
protected:
    void SetUp() override {
        content.scene(
            "Ui", {{{"name", "Canvas"},
                    {"components", {{{"type", "Canvas"}}}},
                    {"children",
                     {{{"name", "Surface"},
                       {"components", {rect({0, 0}, {1, 1}, {0, 0}, {0, 0}), {{"type", "UIPointerArea"}}}}},
                      {{"name", "Button"},
                       {"components",
                        {rect({0, 0}, {0, 0}, {150, 150}, {300, 300}), {{"type", "UIImage"}}, {{"type", "UIButton"}}}}},
                      {{"name", "Watcher"},
                       {"components",
                        {rect({0, 0}, {1, 1}, {0, 0}, {0, 0}), {{"type", "UIPointerArea"}, {"seesAll", true}}}}}}}}});
        engine = content.engine("Ui");
        ui = std::make_unique<UiEventSystem>(*engine);
        ui->setScreenSize({1280, 720});
        ui->setClock([this] { return clock; });
        for (const char* name : {"Surface", "Watcher"}) {
            engine->findObject(std::string("Canvas/") + name)->getComponent<UIPointerArea>()->onPointer =
                [this, name](const PointerEvent& event) {
                    heard.push_back({name, event});
                };
        }
    }
    std::string journal() const {
        std::string text;
        const char* phases[] = {"down", "move", "up"};
        for (const auto& [who, event] : heard) {
            text += std::string(who) + ":" + phases[static_cast<int>(event.phase)] + ":" +
                    std::to_string(event.pointer) + " ";
        }
        return text;
    }

    TestContent content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiEventSystem> ui;
    double clock = 50.0;
    std::vector<std::pair<const char*, PointerEvent>> heard;
};

TEST_F(PointerAreas, ACatchingAreaHearsItsPointerToTheEndAndTheWatcherHearsEveryPointer) {
    UIButton* button = engine->findObject("Canvas/Button")->getComponent<UIButton>();
    // Finger 1 on the picture's free part, finger 2 on the button, which stays a button.
    ui->pointerDown(1, {640, 300});
    ui->pointerDown(2, {100, 620});
    EXPECT_TRUE(button->pressed());
    ui->pointerMove(1, {100, 620});
    ui->pointerUp(1, {100, 620});
    ui->pointerUp(2, {100, 620});
    EXPECT_EQ(journal(),
              "Surface:down:1 Watcher:down:1 Watcher:down:2 Surface:move:1 Watcher:move:1 Surface:up:1 "
              "Watcher:up:1 Watcher:up:2 ");
    // Each hears the point in its canvas's units, y up: 1280 x 720 pixels are 1920 x 1080 units.
    EXPECT_FLOAT_EQ(heard[0].second.canvasPosition.x, 960.0f);
    EXPECT_FLOAT_EQ(heard[0].second.canvasPosition.y, 630.0f);
    EXPECT_FLOAT_EQ(heard[0].second.canvasSize.x, 1920.0f);
}

TEST_F(PointerAreas, EventsCarryWhenTheyHappenedAndAShownFrameGivesTheTimeToTheScreen) {
    EXPECT_LT(ui->pointerLatency(), 0.0) << "nothing shown yet";
    ui->setEventAge(0.004);
    ui->pointerDown(1, {640, 300});
    EXPECT_DOUBLE_EQ(heard[0].second.seconds, 50.0 - 0.004);
    clock += 0.012;
    // A later event does not push the time of the first one's frame back.
    ui->pointerMove(1, {650, 300});
    ui->framePresented();
    EXPECT_NEAR(ui->pointerLatency(), 0.016, 1e-9);
    // A frame with no new event keeps the last time.
    clock += 0.5;
    ui->framePresented();
    EXPECT_NEAR(ui->pointerLatency(), 0.016, 1e-9);
}

}  // namespace
}  // namespace zeplara
