#include "platform/render/GameWindow.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/DisplayWatch.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/GameClock.h"
#include "platform/render/KeyMap.h"
#include "platform/render/RendererSetup.h"
#include "platform/ui/PadControls.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara {
namespace {

// A slow frame (a debugger stop, a window drag) must not turn into a burst of catch-up steps.
constexpr double LONGEST_FRAME_SECONDS = 0.25;
constexpr double UNKNOWN_REFRESH_HZ = 60.0;
// A still screen is drawn again now and then all the same (a desktop that lost the picture).
constexpr double STILL_REDRAW_SECONDS = 1.0;

double seconds(uint64_t counter) {
    return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
    detach();
    frameRenderer_.reset();
    // A display that is gone answers nothing: asking it to destroy the window could only fail.
    if (DisplayWatch::lost()) return;
    DisplayWatch::stop();
    for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) stopVideo();
}

bool GameWindow::open(const Options& options, std::string& error) {
    std::string why;
    prepareVideo();
    if (!startVideo("", why)) {
        error = "cannot open a window (" + why + "); without a display, run with --headless";
        return false;
    }
    videoStarted_ = true;
    // With no display SDL falls back to drivers that show nothing; playing in one is only
    // right when asked for by name (SDL_VIDEODRIVER), as benchmarks do.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        error = "cannot open a window: there is no display; run with --headless to play without one";
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); without a display, run with --headless";
        return false;
    }
    // Frames paced as a display of a given rate would show them wait for no real display.
    renderer_ = createRenderer(window_, options.vsync && options.refreshHz <= 0, why);
    if (!renderer_) {
        error = "cannot draw in the window: " + why;
        return false;
    }
    // Making an OpenGL renderer may hide and show the window again; that is not the player leaving.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    fullscreen_ = options.fullscreen;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    double refresh = UNKNOWN_REFRESH_HZ;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 24 &&
        mode.refresh_rate <= 500) {
        refresh = mode.refresh_rate;
    }
    if (options.refreshHz > 0) refresh = options.refreshHz;
    paced_ = options.refreshHz > 0;
    framePeriod_ = 1.0 / refresh;
    DisplayWatch::watch(window_, [this] {
        if (displayLostHook_) displayLostHook_();
    });
    // Pads already plugged in arrive as added devices in the first frame's events.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsStarted_) Log::warning(std::string("Gamepads cannot be used: ") + SDL_GetError());
    // Desktop SDL starts with typing on; it is asked for only while a text input has the focus.
    SDL_StopTextInput();
    frameRenderer_ = std::make_unique<FrameRenderer>(renderer_);
    return true;
}

void GameWindow::attach(Engine& engine) {
    detach();
    engine_ = &engine;
    ui_ = std::make_unique<UiEventSystem>(engine);
    ui_->setTextInputHost(this);
    ui_->setScreenSize(drawableSize());
    focusRepeat_.releaseAll();
    pad_ = std::make_unique<PadControls>(engine.input(), ui_.get(), &focusRepeat_);
    engine.setService<UiEventSystem>(ui_.get());
    if (frameRenderer_) frameRenderer_->setEventSystem(ui_.get());
    lastCounter_ = 0;
    if (frameRenderer_) frameRenderer_->motion().forget();
}

void GameWindow::detach() {
    if (frameRenderer_) frameRenderer_->setEventSystem(nullptr);
    if (engine_ && engine_->service<UiEventSystem>() == ui_.get()) engine_->setService<UiEventSystem>(nullptr);
    pad_.reset();
    ui_.reset();
    engine_ = nullptr;
}

void GameWindow::setDisplayLostHook(std::function<void()> hook) { displayLostHook_ = std::move(hook); }

bool GameWindow::displayLost() const { return DisplayWatch::lost(); }

uint32_t GameWindow::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

Vec2 GameWindow::drawableSize() const {
    int width = 0;
    int height = 0;
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return {};
    return {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 GameWindow::toPixels(int windowX, int windowY) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const Vec2 drawable = drawableSize();
    if (width <= 0 || height <= 0) return {static_cast<float>(windowX), static_cast<float>(windowY)};
    return {static_cast<float>(windowX) * drawable.x / static_cast<float>(width),
            static_cast<float>(windowY) * drawable.y / static_cast<float>(height)};
}

void GameWindow::setFullscreen(bool fullscreen) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("Fullscreen could not be switched: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
}

void GameWindow::startTextInput(int left, int top, int width, int height) {
    // The box arrives in drawable pixels; SDL places the on-screen keyboard in window units.
    const Vec2 drawable = drawableSize();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const float sx = drawable.x > 0 ? static_cast<float>(windowWidth) / drawable.x : 1.0f;
    const float sy = drawable.y > 0 ? static_cast<float>(windowHeight) / drawable.y : 1.0f;
    SDL_Rect box{static_cast<int>(static_cast<float>(left) * sx), static_cast<int>(static_cast<float>(top) * sy),
                 static_cast<int>(static_cast<float>(width) * sx), static_cast<int>(static_cast<float>(height) * sy)};
    SDL_SetTextInputRect(&box);
    SDL_StartTextInput();
}

void GameWindow::stopTextInput() { SDL_StopTextInput(); }

void GameWindow::setBackground(bool focused, bool minimised) {
    const bool before = inBackground();
    focused_ = focused;
    minimised_ = minimised;
    const bool now = inBackground();
    if (before == now) return;
    if (now) {
        // Nothing may stay held while the player is elsewhere.
        if (ui_) ui_->releaseAll();
        if (pad_) pad_->releaseAll();
        focusRepeat_.releaseAll();
        if (engine_) {
            for (int key = 0; key < static_cast<int>(Key::Count); ++key) engine_->input().keyUp(static_cast<Key>(key));
        }
    }
    lastCounter_ = 0;
    redraw_ = true;
    if (muteHook_) muteHook_(now);
}

namespace {

// How long ago SDL queued the event, in seconds.
double eventAge(const SDL_Event& event) {
    const Uint32 now = SDL_GetTicks();
    return now >= event.common.timestamp ? static_cast<double>(now - event.common.timestamp) / 1000.0 : 0.0;
}

}  // namespace

void GameWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: quit_ = true; return;
        case SDL_APP_WILLENTERBACKGROUND: setBackground(false, true); return;
        case SDL_APP_DIDENTERFOREGROUND: setBackground(true, false); return;
        case SDL_WINDOWEVENT:
            // A window closed earlier can leave its farewell events behind.
            if (event.window.windowID != windowId()) return;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: setBackground(false, minimised_); return;
                case SDL_WINDOWEVENT_FOCUS_GAINED: setBackground(true, minimised_); return;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: setBackground(focused_, true); return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: setBackground(focused_, false); return;
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; return;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: redraw_ = true; return;
                default: return;
            }
        case SDL_KEYDOWN: handleKeyDown(event); return;
        case SDL_KEYUP: {
            Key gameKey;
            if (engine_ && gameKeyFor(event.key.keysym.sym, gameKey)) engine_->input().keyUp(gameKey);
            FocusMove move;
            if (focusMoveFor(event.key.keysym.sym, move)) focusRepeat_.release(HoldSource::Keys, move);
            return;
        }
        case SDL_TEXTINPUT:
            if (ui_) ui_->textInput(event.text.text);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as fingers; their mouse copies would press twice.
            if (!ui_ || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            ui_->setEventAge(eventAge(event));
            if (event.type == SDL_MOUSEBUTTONDOWN) ui_->pointerDown(MOUSE_POINTER, toPixels(event.button.x, event.button.y));
            else ui_->pointerUp(MOUSE_POINTER, toPixels(event.button.x, event.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (!ui_ || event.motion.which == SDL_TOUCH_MOUSEID) return;
            ui_->setEventAge(eventAge(event));
            ui_->pointerMove(MOUSE_POINTER, toPixels(event.motion.x, event.motion.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (!ui_) return;
            const Vec2 drawable = drawableSize();
            const Vec2 at{event.tfinger.x * drawable.x, event.tfinger.y * drawable.y};
            const PointerId finger = event.tfinger.fingerId == MOUSE_POINTER ? INT64_MIN : event.tfinger.fingerId;
            ui_->setEventAge(eventAge(event));
            if (event.type == SDL_FINGERDOWN) ui_->pointerDown(finger, at);
            else if (event.type == SDL_FINGERUP) ui_->pointerUp(finger, at);
            else ui_->pointerMove(finger, at);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: handlePad(event); return;
        default: return;
    }
}

void GameWindow::handleKeyDown(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool typing = ui_ && ui_->focusedInput();
    if (typing) {
        EditKey edit;
        if ((event.key.keysym.mod & KMOD_CTRL) && key == SDLK_v) {
            if (char* pasted = SDL_GetClipboardText()) {
                ui_->paste(pasted);
                SDL_free(pasted);
            }
        } else if (editKeyFor(key, edit)) {
            ui_->editKey(edit);
        }
    }
    if (event.key.repeat) return;
    Key gameKey;
    if (!engine_ || !gameKeyFor(key, gameKey)) return;
    engine_->input().keyDown(gameKey);
    if (key == SDLK_F11) toggleFullscreen();
    if (!ui_ || typing || key == SDLK_F11) return;
    FocusMove move;
    if (focusMoveFor(key, move)) {
        ui_->moveFocus(move);
        focusRepeat_.press(HoldSource::Keys, move);
    } else if (gameKey == Key::Enter) {
        ui_->pressFocused();
    } else {
        ui_->useKeys();
    }
}

void GameWindow::repeatFocusMove(double seconds) {
    const std::optional<FocusMove> move = focusRepeat_.advance(seconds);
    // Only where buttons take the focus: in a level's play the arrows steer and nothing repeats,
    // and a text input being typed in keeps the focus.
    if (!move || !ui_->keysInUse() || ui_->focusedInput() || ui_->focusOrder().empty()) return;
    ui_->moveFocus(*move);
    redraw_ = true;
}

void GameWindow::handlePad(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Added carries the device's index; every later event its instance number.
            SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
            if (!pad) {
                Log::warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
                return;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.count(id)) SDL_GameControllerClose(pad);
            else pads_[id] = pad;
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto found = pads_.find(event.cdevice.which);
            if (found == pads_.end()) return;
            SDL_GameControllerClose(found->second);
            pads_.erase(found);
            // What the pad held must not stay held, and with the last one gone the touch controls return.
            if (pad_) pad_->releaseAll();
            if (pads_.empty() && ui_) ui_->useTouch();
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            if (!pad_ || !pads_.count(event.cbutton.which)) return;
            if (!padButtonFor(static_cast<SDL_GameControllerButton>(event.cbutton.button), button)) return;
            pad_->button(button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (!pad_ || !pads_.count(event.caxis.which)) return;
            const float value = static_cast<float>(event.caxis.value) / 32767.0f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad_->axis(PadAxis::LeftX, value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad_->axis(PadAxis::LeftY, value);
            return;
        }
        default: return;
    }
}

double GameWindow::frameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    double seconds =
        lastCounter_ == 0 ? 0.0 : static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    // Paced to ticks, a frame is shown at a tick: it is drawn for the time of its tick, whole
    // intervals after the last one's, however late the machine woke for it.
    if (paced_ && lastCounter_ != 0 && waitedTick_ > lastFrameTick_ && lastFrameTick_ != 0) {
        seconds = static_cast<double>(waitedTick_ - lastFrameTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    lastFrameTick_ = waitedTick_;
    lastCounter_ = now;
    return std::min(seconds, LONGEST_FRAME_SECONDS);
}

bool GameWindow::runFrame() {
    if (!window_ || !engine_) return false;
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (!DisplayWatch::lost() && SDL_PollEvent(&event)) handle(event);
    if (quit_ || DisplayWatch::lost()) return false;
    if (inBackground()) {
        restInBackground();
        lastCounter_ = 0;
        return true;
    }
    const Vec2 size = drawableSize();
    ui_->setScreenSize(size);
    // The first frame after a pause in the loop (the start, a return from the background) plays
    // one game frame at once; after that, as many as the real time passed holds.
    const bool resumed = lastCounter_ == 0;
    const double passed = frameSeconds();
    lastFramePassed_ = resumed ? Time::STEP_SECONDS : passed;
    MotionBlend& motion = frameRenderer_->motion();
    if (!clock_.advance(passed, resumed, *engine_, motion, gameFrame_)) return false;
    ui_->update();
    repeatFocusMove(passed);
    const bool gameFramesDone = clock_.limitReached();
    const bool framesDone = frameLimit_ > 0 && framesPresented_ + 1 >= frameLimit_;
    const bool last = gameFramesDone || framesDone;
    // The last frame (a screenshot's) shows the state the run ends in, as a headless one does.
    if (last) motion.drawCurrent();
    const uint64_t now = SDL_GetPerformanceCounter();
    const bool stale = seconds(now - lastDrawn_) >= STILL_REDRAW_SECONDS;
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    bool drawn = true;
    if (redraw_ || last || stale || framesPresented_ == 0) frameRenderer_->draw(*engine_, width, height);
    else drawn = frameRenderer_->drawIfChanged(*engine_, width, height);
    if (drawn) {
        redraw_ = false;
        lastDrawn_ = now;
        if (last && !screenshotFile_.empty() && !saveRendererPng(renderer_, screenshotFile_, error_)) return false;
        SDL_RenderPresent(renderer_);
        ui_->framePresented();
        if (++framesPresented_ == 1 && firstFrameHook_) firstFrameHook_();
    }
    lastFrameWork_ = seconds(SDL_GetPerformanceCounter() - frameStart);
    if (frameShownHook_) frameShownHook_(drawn);
    if (last || DisplayWatch::lost()) return false;
    pace(frameStart);
    return true;
}

}  // namespace zeplara

namespace zeplara {

DrawnPose GameWindow::drawnPose(const GameObject& object) const {
    if (!frameRenderer_ || !engine_) return drawnPoseOf(object.worldMatrix());
    return frameRenderer_->motion().drawnPose(*engine_, object);
}

}  // namespace zeplara
