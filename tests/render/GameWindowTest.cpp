#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include <SDL2/SDL.h>

#include "core/TestContent.h"
#include "platform/render/GameWindow.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiEventSystem.h"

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


TEST_F(WindowEvents, AStillScreenIsNotDrawnAgainUntilSomethingOnItChanges) {
    ASSERT_TRUE(window.runFrame());
    const long long shown = window.framesPresented();
    EXPECT_EQ(shown, 1);
    for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(window.runFrame());
    EXPECT_EQ(window.framesPresented(), shown) << "nothing moved, yet frames were drawn";
    // A button that goes away changes the picture: that frame is drawn, the next still ones not.
    engine->findObject("Canvas/Up")->setActive(false);
    ASSERT_TRUE(window.runFrame());
    EXPECT_EQ(window.framesPresented(), shown + 1);
    ASSERT_TRUE(window.runFrame());
    EXPECT_EQ(window.framesPresented(), shown + 1);
    // The desktop asking for the picture again gets it.
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_TRUE(window.runFrame());
    EXPECT_EQ(window.framesPresented(), shown + 2);
}

TEST_F(WindowEvents, GameFramesFollowRealTimeInWholeStepsWhateverTheFrameRate) {
    // The first frame plays one game frame at once; later ones as many as the time passed holds.
    ASSERT_TRUE(window.runFrame());
    EXPECT_EQ(window.gameFrames(), 1);
    EXPECT_EQ(engine->time().frameCount(), 1u);
    SDL_Delay(static_cast<Uint32>(Time::STEP_SECONDS * 1000.0 * 3.5));
    ASSERT_TRUE(window.runFrame());
    EXPECT_GE(window.gameFrames(), 4);
    EXPECT_EQ(engine->time().frameCount(), static_cast<uint64_t>(window.gameFrames()))
        << "every engine frame is one game frame of a step's length";
    // A run plays each game frame itself (its input, then the engine's frame); they stop at the limit.
    std::vector<long long> seen;
    window.setGameFrame([&seen, this](long long frames) {
        seen.push_back(frames);
        engine->runOneFrame(Time::STEP_SECONDS);
        return true;
    });
    const long long before = window.gameFrames();
    window.setGameFrameLimit(before + 2);
    SDL_Delay(static_cast<Uint32>(Time::STEP_SECONDS * 1000.0 * 5));
    EXPECT_FALSE(window.runFrame()) << "the limit ends the loop";
    EXPECT_EQ(seen, (std::vector<long long>{before, before + 1}));
    EXPECT_EQ(window.gameFrames(), before + 2);
    EXPECT_EQ(engine->time().frameCount(), static_cast<uint64_t>(before + 2)) << "no frame played twice";
}

// Vsync asked for on a display that gives none (the offscreen driver's software renderer
// promises it and never waits): no frame comes sooner than the display's refresh all the same.
TEST(WindowPacing, FramesAreCappedAtTheRefreshEvenWhenVsyncDoesNotHold) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TestContent content;
    content.scene("Moving", {{{"name", "Canvas"},
                              {"components", {{{"type", "Canvas"}}}},
                              {"children", {windowButton("Box", {0, 0}, {150, 150})}}}});
    auto engine = content.engine("Moving");
    GameWindow window;
    GameWindow::Options options;
    options.vsync = true;
    std::string error;
    ASSERT_TRUE(window.open(options, error)) << error;
    window.attach(*engine);
    GameObject* box = engine->findObject("Canvas/Box");
    const int frames = 30;
    const uint64_t start = SDL_GetPerformanceCounter();
    for (int frame = 0; frame < frames; ++frame) {
        // Something moves every frame, so every frame is drawn.
        box->setActive(frame % 2 == 0);
        ASSERT_TRUE(window.runFrame());
    }
    const double elapsed =
        static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    // A little under the period per frame, for the sleep's rounding and vsync's own pacing.
    EXPECT_GE(elapsed, (frames - 1) * window.framePeriod() * 0.8)
        << frames << " frames in " << elapsed << " s at a refresh of " << 1.0 / window.framePeriod() << " Hz";
    window.detach();
    unsetenv("SDL_VIDEODRIVER");
}


// A rate asked for paces frames to its ticks as a display of that rate would, so tests and
// benchmarks see 90 or 144 frames a second where the real display offers another.
TEST(WindowPacing, ARefreshAskedForPacesFramesToItsTicks) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TestContent content;
    content.scene("Moving", {{{"name", "Canvas"},
                              {"components", {{{"type", "Canvas"}}}},
                              {"children", {windowButton("Box", {0, 0}, {150, 150})}}}});
    auto engine = content.engine("Moving");
    const int frames = 40;
    std::map<int, double> took;
    for (const int hz : {30, 144}) {
        SCOPED_TRACE(std::to_string(hz) + " Hz");
        GameWindow window;
        GameWindow::Options options;
        options.refreshHz = hz;
        std::string error;
        ASSERT_TRUE(window.open(options, error)) << error;
        window.attach(*engine);
        EXPECT_DOUBLE_EQ(window.framePeriod(), 1.0 / hz);
        GameObject* box = engine->findObject("Canvas/Box");
        ASSERT_TRUE(window.runFrame());
        const uint64_t start = SDL_GetPerformanceCounter();
        for (int frame = 1; frame <= frames; ++frame) {
            box->setActive(frame % 2 == 0);
            ASSERT_TRUE(window.runFrame());
        }
        took[hz] = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
        // Ticks come every period from the first frame's end: never sooner.
        EXPECT_GE(took[hz], (frames - 1) * window.framePeriod()) << frames << " frames in " << took[hz] << " s";
        window.detach();
    }
    EXPECT_LT(took[144], took[30] * 0.5) << "144 Hz took " << took[144] << " s, 30 Hz " << took[30] << " s";
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace zeplara
