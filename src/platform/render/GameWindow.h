#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/render/GameClock.h"
#include "platform/render/MotionBlend.h"
#include "platform/ui/FocusRepeat.h"
#include "platform/ui/TextInputHost.h"
#include "platform/ui/UiLayout.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
union SDL_Event;

namespace zeplara {

class Engine;
class FrameRenderer;
class GameObject;
class PadControls;
class UiEventSystem;

// The game's window: landscape, resizable, drawn at the display's full pixel density, with a
// fullscreen toggle (F11). One call of runFrame() is one frame: SDL events become keys,
// pointers, typing and the button focus (arrows and Enter; gamepads, plugged in and out at any
// time, through PadControls), the engine runs the game frames of Time::STEP_SECONDS that the real
// time passed calls for (each exactly what a headless run's frame is, so a game never depends
// on the display's frame rate), and the scene is drawn and presented if it changed, each moving
// thing part of the way from its pose before the last physics step to its current one, as far
// as the clock has run past that step, so motion is smooth at any frame rate. Frames are paced
// to the display's refresh whether or not it syncs. In the background (focus lost,
// minimised) it draws nothing, sleeps, releases held keys and pointers and asks for silence
// until it comes back. A display that goes away (the window destroyed from outside, the X
// connection cut) ends the loop like a close instead of the process.
class GameWindow final : public TextInputHost {
public:
    struct Options {
        int width = DEFAULT_SCREEN_WIDTH;
        int height = DEFAULT_SCREEN_HEIGHT;
        bool fullscreen = false;
        bool vsync = true;
        // Frames paced as a display of this many frames a second would show them, whatever
        // the real display does (0: the real display's rate).
        int refreshHz = 0;
        std::string title = "Zeplara";
    };

    GameWindow();
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window; false with `error` set when there is no display (the message names
    // --headless) or SDL cannot make a window or renderer.
    bool open(const Options& options, std::string& error);
    // Drives `engine` (which must outlive the window or be detached): its UI gets this window's
    // pointers and typing, and it is offered to components as the UiEventSystem service.
    void attach(Engine& engine);
    void detach();

    // One frame. False once the window was closed, the display lost, the game-frame or frame
    // limit reached, the game-frame hook refused, or a requested screenshot failed (see error()).
    bool runFrame();
    // Runs frames until runFrame() or `keepGoing` (asked after each) says stop, then calls
    // `ended`. In the browser the frames are handed to the page, one per animation frame, and
    // this never returns: `ended` comes in the page's last frame, and everything the frames or
    // `ended` use must outlive the caller's stack.
    void runLoop(std::function<bool()> keepGoing, std::function<void()> ended);

    // Quits once the engine has run this many game frames (0: no limit), the count headless
    // runs stop at; the last frame is drawn when they are reached.
    void setGameFrameLimit(long long frames) { clock_.setLimit(frames); }
    // Plays each game frame in place of the engine's bare frame (a run's frame: its input, then
    // the engine's frame), given the number played so far; false stops the loop.
    void setGameFrame(std::function<bool(long long gameFrames)> play) { gameFrame_ = std::move(play); }
    long long gameFrames() const { return clock_.gameFrames(); }
    // Called at once when the display goes away, while the process may still be ended by the
    // display library: what must not be lost is saved here.
    void setDisplayLostHook(std::function<void()> hook);
    bool displayLost() const;
    // Quits after this many presented frames (0: no limit).
    void setFrameLimit(long long frames) { frameLimit_ = frames; }
    // Saves the last frame drawn before quitting for a limit as a PNG.
    void setScreenshotFile(std::string file) { screenshotFile_ = std::move(file); }
    const std::string& error() const { return error_; }

    void setFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    // Called once, right after the first frame is presented.
    void setFirstFrameHook(std::function<void()> hook) { firstFrameHook_ = std::move(hook); }
    // Seconds the last frame took from its start to its presenting, the wait for the next left out.
    double lastFrameWork() const { return lastFrameWork_; }
    // Seconds the game's clock moved on for the last frame (whole intervals when paced to ticks).
    double lastFramePassed() const { return lastFramePassed_; }
    // Called after every frame, with whether it was drawn and presented.
    void setFrameShownHook(std::function<void(bool drawn)> hook) { frameShownHook_ = std::move(hook); }
    // Where `object` of the attached engine was drawn in the last frame: part of the way from
    // its pose before the last physics step to its current one.
    DrawnPose drawnPose(const GameObject& object) const;
    // Called with true when the game goes to the background and false when it returns.
    void setMuteHook(std::function<void(bool muted)> hook) { muteHook_ = std::move(hook); }
    bool inBackground() const { return !focused_ || minimised_; }
    // The size drawn at, in pixels (larger than the window's size on high-density screens).
    Vec2 drawableSize() const;
    UiEventSystem* ui() { return ui_.get(); }
    // SDL's number for the window, which its window events carry; 0 before open().
    uint32_t windowId() const;
    long long framesPresented() const { return framesPresented_; }
    // Frames paced to this many seconds each: the display's refresh, or 60 Hz when unknown.
    double framePeriod() const { return framePeriod_; }

    void startTextInput(int left, int top, int width, int height) override;
    void stopTextInput() override;

private:
    void handle(const SDL_Event& event);
    void handleKeyDown(const SDL_Event& event);
    void handlePad(const SDL_Event& event);
    void repeatFocusMove(double seconds);
    void setBackground(bool focused, bool minimised);
    Vec2 toPixels(int windowX, int windowY) const;
    double frameSeconds();
    // What differs by machine, in a file per machine (GameWindowDesktop.cpp, GameWindowWeb.cpp)
    // beside runLoop: the video hints before the window opens, the rest taken in the background,
    // and the wait at the end of a frame.
    static void prepareVideo();
    static void restInBackground();
    void pace(uint64_t frameStart);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameRenderer> frameRenderer_;
    std::unique_ptr<UiEventSystem> ui_;
    std::unique_ptr<PadControls> pad_;
    // Arrows, d-pad and stick held in a menu go on moving the focus.
    FocusRepeat focusRepeat_;
    // The pads plugged in, by SDL's instance number.
    std::map<int32_t, _SDL_GameController*> pads_;
    bool padsStarted_ = false;
    Engine* engine_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool quit_ = false;
    GameClock clock_;
    double framePeriod_ = 1.0 / 60.0;
    // Paced to a rate asked for: frames wait for each tick of that rate, as on such a display.
    bool paced_ = false;
    double lastFrameWork_ = 0.0;
    double lastFramePassed_ = 0.0;
    uint64_t firstTick_ = 0;
    uint64_t waitedTick_ = 0;     // the tick the last frame waited for
    uint64_t lastFrameTick_ = 0;  // the one the frame before waited for
    uint64_t lastDrawn_ = 0;
    bool redraw_ = true;
    long long frameLimit_ = 0;
    long long framesPresented_ = 0;
    std::string screenshotFile_;
    std::string error_;
    std::function<void(bool)> muteHook_;
    std::function<void()> firstFrameHook_;
    std::function<void(bool)> frameShownHook_;
    std::function<bool(long long)> gameFrame_;
    std::function<void()> displayLostHook_;
    uint64_t lastCounter_ = 0;
};

}  // namespace zeplara
