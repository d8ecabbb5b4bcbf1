#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL2/SDL.h>

#include "core/TestContent.h"
#include "platform/render/GameWindow.h"
#include "platform/render/UIButton.h"
#include "platform/render/UiEventSystem.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

json windowButton(const char* name, json anchor, json position) {
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor}, {"anchoredPosition", position},
               {"sizeDelta", {300, 300}}},
              {{"type", "UIImage"}},
              {{"type", "UIButton"}}}}};
}

// The window on SDL's offscreen driver, fed with SDL events as a desktop or phone would send them.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // Named, the offscreen driver is accepted for play, as the benchmarks use it.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        content.scene("Ui", {{{"name", "Canvas"},
                              {"components", {{{"type", "Canvas"}}}},
                              {"children", {windowButton("Left", {0, 0}, {150, 150}), windowButton("Up", {1, 0}, {-150, 150})}}}});
        engine = content.engine("Ui");
        GameWindow::Options options;
        options.vsync = false;
        std::string error;
        ASSERT_TRUE(window.open(options, error)) << error;
        window.attach(*engine);
        window.setMuteHook([this](bool muted) { mutes.push_back(muted); });
        for (const char* name : {"Left", "Up"}) {
            auto* control = engine->findObject(std::string("Canvas/") + name)->getComponent<UIButton>();
            control->addEntry(ButtonEvent::Press, [this, name] { journal.push_back(std::string(name) + ":press"); });
            control->addEntry(ButtonEvent::Release, [this, name] { journal.push_back(std::string(name) + ":release"); });
        }
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x / 1280.0f;
        event.tfinger.y = y / 720.0f;
        SDL_PushEvent(&event);
    }
    static void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    static void key(Uint32 type, SDL_Keycode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
    }
    void windowEvent(Uint8 what) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window.windowId();
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    TestContent content;
    std::unique_ptr<Engine> engine;
    GameWindow window;
    std::vector<bool> mutes;
    std::vector<std::string> journal;
};

TEST_F(WindowEvents, FingersAndTheMouseAreSeparatePointersAndKeysReachTheGame) {
    finger(SDL_FINGERDOWN, 5, 100, 620);
    mouse(SDL_MOUSEBUTTONDOWN, 1180, 620);
    // The mouse copy SDL makes of a touch must not press a second time.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 620, SDL_TOUCH_MOUSEID);
    key(SDL_KEYDOWN, SDLK_LEFT);
    key(SDL_KEYDOWN, SDLK_SPACE);
    ASSERT_TRUE(window.runFrame());
    EXPECT_EQ(journal, (std::vector<std::string>{"Left:press", "Up:press"}));
    EXPECT_TRUE(engine->input().held(Key::Left));
    EXPECT_TRUE(engine->input().held(Key::Space));

    finger(SDL_FINGERUP, 5, 600, 300);
    key(SDL_KEYUP, SDLK_SPACE);
    ASSERT_TRUE(window.runFrame());
    EXPECT_EQ(journal.back(), "Left:release") << "released off the button, still released";
    EXPECT_FALSE(engine->input().held(Key::Space));
    EXPECT_TRUE(window.ui()->pointerHeld(MOUSE_POINTER));
}

TEST_F(WindowEvents, GoingToTheBackgroundReleasesEverythingAndMutesUntilTheFocusReturns) {
    finger(SDL_FINGERDOWN, 1, 100, 620);
    key(SDL_KEYDOWN, SDLK_UP);
    ASSERT_TRUE(window.runFrame());
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(window.runFrame());
    EXPECT_TRUE(window.inBackground());
    EXPECT_EQ(mutes, (std::vector<bool>{true}));
    EXPECT_EQ(journal, (std::vector<std::string>{"Left:press", "Left:release"}));
    EXPECT_FALSE(engine->input().held(Key::Up));
    const uint64_t frames = engine->time().frameCount();
    ASSERT_TRUE(window.runFrame());
    EXPECT_EQ(engine->time().frameCount(), frames) << "no game frames while in the background";

    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(window.runFrame());
    EXPECT_FALSE(window.inBackground());
    EXPECT_EQ(mutes, (std::vector<bool>{true, false}));
    EXPECT_GT(engine->time().frameCount(), frames);
}

TEST_F(WindowEvents, F11TogglesFullscreenAndClosingTheWindowEndsTheLoop) {
    key(SDL_KEYDOWN, SDLK_F11);
    ASSERT_TRUE(window.runFrame());
    EXPECT_TRUE(window.fullscreen());
    window.toggleFullscreen();
    EXPECT_FALSE(window.fullscreen());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.runFrame());
}

}  // namespace
}  // namespace zeplara
