#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/render/TextInputHost.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace zeplara {

class Engine;
class FrameRenderer;
class UiEventSystem;

// The game's window: landscape, resizable, drawn at the display's full pixel density, with a
// fullscreen toggle (F11). One call of runFrame() is one frame: SDL events become keys,
// pointers and typing, the engine runs its frame for the real time that passed, and the scene
// is drawn and presented. In the background (focus lost, minimised) it draws nothing, sleeps,
// releases held keys and pointers and asks for silence until it comes back.
class GameWindow final : public TextInputHost {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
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

    // One frame. False once the window was closed, the step or frame limit was reached, or a
    // requested screenshot failed (see error()).
    bool runFrame();

    // Quits once the engine has run this many physics steps (0: no limit); the last frame is
    // drawn when they are reached.
    void setStepLimit(long long steps) { stepLimit_ = steps; }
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
    // Called with true when the game goes to the background and false when it returns.
    void setMuteHook(std::function<void(bool muted)> hook) { muteHook_ = std::move(hook); }
    bool inBackground() const { return !focused_ || minimised_; }
    // The size drawn at, in pixels (larger than the window's size on high-density screens).
    Vec2 drawableSize() const;
    UiEventSystem* ui() { return ui_.get(); }
    // SDL's number for the window, which its window events carry; 0 before open().
    uint32_t windowId() const;
    long long framesPresented() const { return framesPresented_; }

    void startTextInput(int left, int top, int width, int height) override;
    void stopTextInput() override;

private:
    void handle(const SDL_Event& event);
    void setBackground(bool focused, bool minimised);
    Vec2 toPixels(int windowX, int windowY) const;
    double frameSeconds();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameRenderer> frameRenderer_;
    std::unique_ptr<UiEventSystem> ui_;
    Engine* engine_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool quit_ = false;
    long long stepLimit_ = 0;
    long long frameLimit_ = 0;
    long long framesPresented_ = 0;
    std::string screenshotFile_;
    std::string error_;
    std::function<void(bool)> muteHook_;
    std::function<void()> firstFrameHook_;
    uint64_t lastCounter_ = 0;
};

}  // namespace zeplara
