#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Registry.h"

namespace zeplara {

enum class ButtonEvent { Press, Release };

// A pressable UI element. Every pointer is its own: a press fires the press entries, the release
// of that same pointer fires the release entries wherever it happens, and a release still over
// the button also fires the click callbacks. Two pointers can hold two buttons (or one button
// twice) at once. A button that is not interactable ignores presses and looks dimmed.
// Callbacks are code, not content: a copy of the object starts with none.
class UIButton final : public Component {
    ZEPLARA_COMPONENT(UIButton)
public:
    // A callback run on a press or on a release of a pointer that pressed the button.
    struct Entry {
        ButtonEvent eventType = ButtonEvent::Press;
        std::function<void()> callback;
    };

    bool interactable = true;
    // Multiply the button and everything under it: at rest, while held and when not interactable.
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    // Set by code, as the callbacks are. False keeps the key and pad focus off it (a pause button
    // a pad has its own button for).
    bool focusable = true;
    // Where the key and pad focus starts on its screen or popup (its main button), when it can
    // take the focus; without one the focus starts on the first button in reading order.
    bool firstFocus = false;
    // An on-screen stand-in for the keys and a pad's controls (a steering button): never
    // focused, and not drawn while keys or a pad are in use, until the next touch.
    bool touchControl = false;
    // Above 1 the button is hit in a box this many times what is drawn of it (its visible images
    // and those below it) in each direction, about its centre, and never less than its own box, so
    // that a thumb landing just beside it still presses it; where two such boxes would
    // meet, the gap between the buttons is shared out instead (UiLayout::touchAreas).
    float touchAreaScale = 1.0f;

    // Appended to by code; run in order. A callback may append more; they run from the next event.
    std::vector<std::function<void()>> onClick;
    std::vector<Entry> entries;

    void describe(Fields& fields) override;

    void addOnClick(std::function<void()> callback) { onClick.push_back(std::move(callback)); }
    void addEntry(ButtonEvent eventType, std::function<void()> callback) {
        entries.push_back({eventType, std::move(callback)});
    }
    void setInteractable(bool value) { interactable = value; }
    // True while at least one pointer holds the button.
    bool pressed() const { return heldBy_ > 0; }
    // The colour the button's look is multiplied by now.
    Color tint() const;

    // Event-system internal: one pointer pressed, released (anywhere) or clicked (released over it).
    void firePress();
    void fireRelease();
    void fireClick();

private:
    void fire(ButtonEvent eventType);
    // Lets the input's observer know, before the callbacks run.
    void tell(ButtonGesture gesture);
    int heldBy_ = 0;
};

}  // namespace zeplara
