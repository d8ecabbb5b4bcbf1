#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Handle.h"
#include "platform/ui/UIPointerArea.h"
#include "platform/ui/UiLayout.h"

namespace zeplara {

class Engine;
class GameObject;
class UIButton;
class UISlider;
class UITextInput;
class TextInputHost;

// Identifies one pointer: the mouse, or one finger of a touch screen.
using PointerId = int64_t;
inline constexpr PointerId MOUSE_POINTER = -1;

// The editing keys a focused text input reacts to.
enum class EditKey { Backspace, Delete, Enter, Left, Right, Home, End, Escape };

// Which way an arrow key, a d-pad or a stick moves the button focus.
enum class FocusMove { Up, Down, Left, Right };

// Routes pointers and typing to the UI of the engine's scene. Each pointer is tracked on its
// own: what it pressed gets its release wherever the pointer goes up. Positions are screen
// pixels (origin top left, y down) of the screen size last set. Needs no video.
class UiEventSystem final {
public:
    explicit UiEventSystem(Engine& engine);
    ~UiEventSystem();
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    Vec2 screenSize() const { return screenSize_; }
    // Not owned; may be null. Told when a text input gains or loses the focus.
    void setTextInputHost(TextInputHost* host) { host_ = host; }

    // A pointer going down: presses the topmost interactable button, slider or text input under
    // it (UI in front of the world; an element that catches pointers blocks what lies beneath).
    // Right after a scene load the press is ignored, and so is its release.
    void pointerDown(PointerId pointer, Vec2 position);
    void pointerMove(PointerId pointer, Vec2 position);
    // Releases what that pointer pressed, wherever it is; clicks a button it is still over.
    void pointerUp(PointerId pointer, Vec2 position);
    // How long ago the platform saw the pointer event about to be handed in, in seconds: the next
    // pointer call stamps its event that much earlier than now.
    void setEventAge(double seconds) { nextEventAge_ = seconds; }
    // Called once the platform has shown a frame: the pointer events handed in before it are on
    // screen now.
    void framePresented();
    // Seconds from the oldest pointer event that the last shown frame was the first to show, to
    // that frame; negative until a frame has shown one.
    double pointerLatency() const { return pointerLatency_; }
    // Releases every pointer where it is (the window lost the focus).
    void releaseAll();
    bool pointerHeld(PointerId pointer) const { return pointers_.count(pointer) != 0; }

    // Typed text, editing keys and pasted text for the focused text input; ignored without one.
    void textInput(const std::string& utf8);
    void editKey(EditKey key);
    void paste(const std::string& text);

    // The text input with the focus, if it is still alive and active.
    UITextInput* focusedInput() const;
    // Gives the focus to `input` (null takes it away), telling the host.
    void focus(UITextInput* input);
    // Once a frame, after the frame's game update and before it is drawn: notices a newly
    // loaded scene (see pointerDown) and drops the focus from an input that went away or was hidden.
    void update();
    // Seconds on a steady clock; tests set their own.
    void setClock(std::function<double()> now) { clock_ = std::move(now); }

    // After a scene load, presses are ignored until the new scene has been on screen for this
    // long: a press that began before it showed (the second click of a double click on the
    // button that loaded it) was meant for the scene before.
    static constexpr double NEW_SCENE_SETTLE_SECONDS = 0.3;
    // Whether the caret is in the shown half of its blink (it shows steadily right after an edit).
    bool caretVisible() const;

    // The object whose button, slider or text input a pointer at `position` would reach; null
    // if none (or if something that catches pointers blocks it).
    GameObject* hitTest(Vec2 position) const;

    // ---- Keys and pads: a focus moved between the buttons, and pressed ----
    // The buttons the focus can take now, in reading order (rows top to bottom, each left to
    // right): every interactable, focusable button, slider and text input that a tap on its
    // centre would reach, so a popup's alone while it covers the screen.
    std::vector<GameObject*> focusOrder() const;
    // The button the focus is on while keys or a pad are in use; null otherwise, or when no
    // button can take it. It stays where the player put it, comes back there when a popup over it
    // closes, and starts on a screen's (or popup's) main button, else on its first button.
    GameObject* focusedButton() const;
    // Left and right go to the previous and next button in reading order, up and down to the
    // nearest button of the row above or below (round the ends). On a slider left and right step
    // its value instead, as a drag would set it. The first move after touch use only shows where
    // the focus is.
    void moveFocus(FocusMove move);
    // Presses and releases the focused button as a tap on it would (a text input takes the typing).
    // False when nothing has the focus, when the focus was only just shown (after touch use),
    // right after a scene load, or on a slider (nothing to press there).
    bool pressFocused();
    // Keys or a pad were used: the focus shows and the touch controls hide.
    void useKeys() { keysInUse_ = true; }
    bool keysInUse() const { return keysInUse_; }
    // Touch use again (a touch, a tip about the on-screen controls, the last pad unplugged): the
    // focus hides and the touch controls come back.
    void useTouch() { keysInUse_ = false; }
    // Whether buttons marked as touch controls are left out of the drawing now.
    bool touchControlsHidden() const { return keysInUse_; }

    // A scripted press and release of the button on `object`: fires its press entries, release
    // entries and click callbacks. False with `error` set when the object is inactive, has no
    // button, or the button is disabled or not interactable.
    static bool click(GameObject& object, std::string& error);

private:
    struct PointerState {
        Handle<UIButton> button;
        Handle<UISlider> slider;
        Handle<UIPointerArea> area;
        // Went down while presses counted: the pointer areas that see everything hear it.
        bool heard = false;
    };
    // Stamps a pointer event with its time and tells the area that caught it, if any, and every
    // area that sees all pointers.
    void tell(UIPointerArea* catcher, PointerEvent::Phase phase, PointerId pointer, Vec2 position);
    void dragSlider(UISlider& slider, Vec2 position) const;
    GameObject* hitTestIn(const std::vector<UiNode>& nodes, Vec2 position) const;
    // The focus as shown: the player's choice, or, while that is covered, the choice made since.
    GameObject* shownFocus(const std::vector<GameObject*>& order) const;
    void chooseFocus(GameObject& button);
    // The slider the focus on `object` steps: null when it is a button or a field instead.
    static UISlider* focusedSlider(GameObject& object);
    void edited();
    double now() const { return clock_(); }
    void noticeSceneLoad();
    bool settling() const;

    Engine& engine_;
    TextInputHost* host_ = nullptr;
    Vec2 screenSize_{static_cast<float>(DEFAULT_SCREEN_WIDTH), static_cast<float>(DEFAULT_SCREEN_HEIGHT)};
    std::map<PointerId, PointerState> pointers_;
    Handle<UITextInput> focused_;
    double lastEditSeconds_ = 0.0;
    std::function<double()> clock_;
    // The roots of the scene seen at the last update, minus those kept across loads: when none of
    // them is left, another scene has been loaded.
    std::vector<Handle<GameObject>> sceneRoots_;
    // A scene was loaded since the last update; presses wait until it has been drawn.
    bool sceneUnseen_ = false;
    double sceneShownAt_ = -1e18;
    bool keysInUse_ = false;
    Handle<GameObject> focusedButton_;
    // Where the focus went while the player's choice was covered (a popup over it).
    Handle<GameObject> coverFocus_;
    double nextEventAge_ = 0.0;
    // The oldest pointer event not yet shown by a frame; negative when there is none.
    double unshownEventSeconds_ = -1.0;
    double pointerLatency_ = -1.0;
};

}  // namespace zeplara
