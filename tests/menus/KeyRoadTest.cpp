// Every screen of the game played with the keys alone: arrows move the focus between the
// buttons in reading order, Enter presses the focused one, Escape goes back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "level/CanvasController.h"
#include "platform/core/Input.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiEventSystem.h"
#include "state/GameSaveController.h"

namespace zeplara {
namespace {

using Names = std::vector<std::string>;

class KeyRoad : public testing::MenuFixture {
public:
    // The event system a window gives the game, driven as the window drives it from the keys.
    void openWithKeys(const std::string& scene) {
        ui.reset();
        open(scene);
        if (HasFatalFailure()) return;
        ui = std::make_unique<UiEventSystem>(engine());
        ui->setClock([this] { return clock; });
        engine().setService<UiEventSystem>(ui.get());
        step();
    }
    // One frame as the window runs it; a second of real time passes in each, so presses are not
    // held back for a scene that just came up.
    void step() {
        frames(1);
        ui->update();
        clock += 1.0;
    }
    void arrow(FocusMove move) {
        ui->moveFocus(move);
        step();
    }
    void enter() {
        ui->pressFocused();
        step();
        step();
    }
    void escape() {
        pressEscape();
        ui->update();
    }
    std::string focused() const {
        const GameObject* object = ui->focusedButton();
        return object ? object->name() : "none";
    }
    Names order() const {
        Names names;
        for (const GameObject* object : ui->focusOrder()) names.push_back(object->name());
        return names;
    }
    // Walks the focus right, in reading order, onto the button named `name`.
    void focusOn(const std::string& name) {
        ui->useKeys();
        for (int press = 0; press < 40 && focused() != name; ++press) arrow(FocusMove::Right);
        ASSERT_EQ(focused(), name) << "in " << engine().activeSceneName() << " " << ::testing::PrintToString(order());
    }
    CanvasController& hud() {
        for (GameObject* object : engine().allObjects()) {
            if (object->isTemplate() || !object->activeInTree()) continue;
            if (auto* found = object->getComponent<CanvasController>()) return *found;
        }
        throw std::runtime_error("no HUD in " + engine().activeSceneName());
    }

    std::unique_ptr<UiEventSystem> ui;
    double clock = 100.0;
};

// Each screen's buttons in the order a reader meets them: rows top to bottom, each left to right,
// and a popup's alone while it is open.
TEST_F(KeyRoad, EveryScreenOrdersItsButtonsAsTheyRead) {
    struct Screen {
        const char* name;
        std::function<void(KeyRoad&)> reach;
        Names order;
        // Where the first key puts the focus: the screen's main button.
        const char* start;
    };
    const Screen screens[] = {
        {"title",
         [](KeyRoad& t) { t.openWithKeys("TitleScene"); },
         {"PrivacyButton", "SettingsButton", "PlayButton", "ShareButton", "QuitButton"},
         "PlayButton"},
        {"level select",
         [](KeyRoad& t) { t.openWithKeys("SelectLevel"); },
         {"BackArrow", "SettingsButton", "Slot0", "Slot1", "Slot2", "RightArrow", "TutorialButton"},
         "BackArrow"},
        {"level popup",
         [](KeyRoad& t) {
             t.openWithKeys("SelectLevel");
             t.focusOn("Slot1");
             t.enter();
         },
         {"Close", "ActionButton"},
         "ActionButton"},
        {"rate popup",
         [](KeyRoad& t) {
             GameStatus::SetGiveUsFeedbackClick(true);
             t.openWithKeys("SelectLevel");
         },
         {"Close", "YesButton", "NoButton"},
         "YesButton"},
        {"shop",
         [](KeyRoad& t) { t.openWithKeys("Upgrades"); },
         {"BackButton", "SettingsButton", "Slot0", "Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Slot6", "Slot7",
          "Slot8", "Slot9", "PlayButton"},
         "BackButton"},
        {"settings",
         [](KeyRoad& t) { t.openWithKeys("Settings"); },
         {"BackButton", "ControlsLayoutButton", "GameSpeedButton", "GameDifficultyButton", "VolumeButton",
          "VolumeSlider", "MusicVolumeButton", "MusicVolumeSlider", "FeedbackButton", "PrivacyButton"},
         "BackButton"},
        {"touch check", [](KeyRoad& t) { t.openWithKeys("TouchCheck"); }, {"BackButton"}, "BackButton"},
        {"controls layout", [](KeyRoad& t) { t.openWithKeys("ControlsLayout"); }, {"BackButton", "ResetButton"},
         "BackButton"},
        {"tip",
         [](KeyRoad& t) {
             t.openWithKeys("Level_1");
             t.framesUntil([&t] { return !t.summary()["hint"].is_null(); }, 400);
         },
         {"OkButton"},
         "OkButton"},
        {"pause",
         [](KeyRoad& t) {
             t.openWithKeys("Level_1");
             t.escape();
         },
         {"ResumeButton", "RestartButton", "QuitButton"},
         "ResumeButton"},
        {"end panel",
         [](KeyRoad& t) {
             t.openWithKeys("Level_1");
             t.hud().ShowEndGamePanel();
             t.step();
         },
         {"NextButton"},
         "NextButton"},
        {"game over",
         [](KeyRoad& t) {
             t.openWithKeys("Level_1");
             t.hud().ShowGameOverPanel();
             t.step();
         },
         {"RestartButton", "QuitButton"},
         "RestartButton"},
        // In play the keys steer: the steering and pause buttons leave the focus to the game.
        {"in play", [](KeyRoad& t) { t.openWithKeys("Level_1"); }, {}, "none"},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        seedPlayer(5000);
        screen.reach(*this);
        if (HasFatalFailure()) return;
        EXPECT_EQ(order(), screen.order);
        ui->useKeys();
        EXPECT_EQ(focused(), screen.start);
        startOver();
        ui.reset();
    }
}

// A tip that points at the on-screen controls brings them back for a player on keys or a pad;
// other tips leave them hidden.
TEST_F(KeyRoad, ATipAboutTheOnScreenControlsShowsThem) {
    struct Case {
        const char* scene;
        int hint;
        bool controlsShown;
    };
    const Case cases[] = {{"Tutorial", 18, true}, {"Level_1", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        seedPlayer(0);
        openWithKeys(c.scene);
        if (HasFatalFailure()) return;
        arrow(FocusMove::Right);
        ASSERT_TRUE(ui->touchControlsHidden());
        ASSERT_GT(framesUntil([this] { return !summary()["hint"].is_null(); }, 1000), 0);
        ASSERT_EQ(summary()["hint"], c.hint);
        EXPECT_EQ(ui->touchControlsHidden(), !c.controlsShown);
        startOver();
        ui.reset();
    }
}

// From the title through a level and back, and into the settings, without a touch.
TEST_F(KeyRoad, AWholeRoundIsPlayedWithTheKeysAlone) {
    seedPlayer(5000);
    openWithKeys("TitleScene");
    enter();  // only shows the focus, on Play
    enter();
    ASSERT_EQ(engine().activeSceneName(), "SelectLevel");
    focusOn("Slot0");
    enter();
    enter();
    ASSERT_EQ(engine().activeSceneName(), "Upgrades") << "a level's Play goes by the shop";
    focusOn("PlayButton");
    enter();
    ASSERT_EQ(engine().activeSceneName(), "Level_1");
    ASSERT_GT(framesUntil([this] { return !summary()["hint"].is_null(); }, 400), 0);
    enter();
    EXPECT_TRUE(summary()["hint"].is_null()) << "Enter pressed the tip's OK";
    EXPECT_GT(engine().time().timeScale(), 0.0f);
    escape();
    ASSERT_EQ(focused(), "ResumeButton");
    arrow(FocusMove::Right);
    arrow(FocusMove::Right);
    EXPECT_EQ(focused(), "QuitButton");
    arrow(FocusMove::Right);
    EXPECT_EQ(focused(), "ResumeButton") << "round the end";
    arrow(FocusMove::Left);
    enter();
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel") << "Quit from the pause menu";

    focusOn("SettingsButton");
    enter();
    ASSERT_EQ(engine().activeSceneName(), "Settings");
    const float speed = GameStatus::getGameSpeed();
    focusOn("GameSpeedButton");
    enter();
    EXPECT_NE(GameStatus::getGameSpeed(), speed) << "Enter pressed the game-speed button";
    focusOn("VolumeSlider");
    const float volume = GameStatus::getGameVolume();
    arrow(FocusMove::Right);
    EXPECT_GT(GameStatus::getGameVolume(), volume) << "right turned the sound up";
    arrow(FocusMove::Down);
    EXPECT_EQ(focused(), "MusicVolumeSlider");
    escape();
    step();
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
}

// On the settings, the arrows set a focused volume slider a tenth at a time and store it as a
// drag does; up and down leave the slider, Enter on it changes nothing.
TEST_F(KeyRoad, ArrowsOnAFocusedVolumeSliderStoreTheVolume) {
    struct Case {
        const char* what;
        bool music;
        std::vector<FocusMove> moves;
        float stored;
        const char* picture;
    };
    const FocusMove L = FocusMove::Left;
    const FocusMove R = FocusMove::Right;
    const Case cases[] = {
        {"sound up a step", false, {R}, 0.8f, "settings_volume_on"},
        {"sound down to silence", false, {L, L, L, L, L, L, L}, 0.0f, "settings_volume_off"},
        {"music up past the top stays full", true, {R, R, R, R, R, R, R, R, R}, 1.0f, "settings_volume_on"},
        {"music down and up again", true, {L, L, R}, 0.2f, "settings_volume_on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seedPlayer(5000);
        seed([](KeyValueStore& kv) {
            kv.setFloat(GameSaveController::gameVolumeKey, 0.7f);
            kv.setFloat(GameSaveController::gameMusicVolumeKey, 0.3f);
        });
        openWithKeys("Settings");
        if (HasFatalFailure()) return;
        focusOn("VolumeSlider");
        if (c.music) arrow(FocusMove::Down);
        ASSERT_EQ(focused(), c.music ? "MusicVolumeSlider" : "VolumeSlider") << "down goes from slider to slider";
        for (FocusMove move : c.moves) arrow(move);
        EXPECT_EQ(focused(), c.music ? "MusicVolumeSlider" : "VolumeSlider");
        enter();
        EXPECT_EQ(engine().activeSceneName(), "Settings");
        const auto disk = onDisk();
        EXPECT_FLOAT_EQ(
            disk->getFloat(c.music ? GameSaveController::gameMusicVolumeKey : GameSaveController::gameVolumeKey),
            c.stored);
        EXPECT_FLOAT_EQ(
            disk->getFloat(c.music ? GameSaveController::gameVolumeKey : GameSaveController::gameMusicVolumeKey),
            c.music ? 0.7f : 0.3f)
            << "the other volume is kept";
        const char* mute = c.music ? "Canvas/Panel/MusicVolumeButton" : "Canvas/Panel/VolumeButton";
        EXPECT_EQ(object(mute).getComponent<UIImage>()->spriteName(), c.picture);
        arrow(FocusMove::Up);
        EXPECT_EQ(focused(), c.music ? "VolumeSlider" : "GameDifficultyButton") << "up leaves the slider";
        startOver();
        ui.reset();
    }
}

}  // namespace
}  // namespace zeplara
