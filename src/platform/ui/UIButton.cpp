/*
 * Turns pointer presses, releases and clicks into callbacks, telling the input's observer first.
 * Presses and releases also keep a count of holding pointers, which picks the tint and is updated
 * before the callbacks run, so they see the new state.
 */
#include "platform/ui/UIButton.h"

#include "platform/core/Engine.h"

namespace zeplara {

void UIButton::describe(Fields& fields) {
    fields.add("interactable", interactable).add("normalColor", normalColor).add("pressedColor", pressedColor);
    fields.add("disabledColor", disabledColor).add("touchAreaScale", touchAreaScale);
    fields.add("firstFocus", firstFocus);
}

Color UIButton::tint() const {
    if (!interactable) return disabledColor;
    // With two pointers holding, one release takes the count from 2 to 1 and the button still
    // looks pressed.
    return heldBy_ > 0 ? pressedColor : normalColor;
}

void UIButton::fire(ButtonEvent eventType) {
    // Copied so that a callback appending entries cannot invalidate the loop.
    const std::vector<Entry> current = entries;
    for (const Entry& entry : current) {
        if (entry.eventType == eventType && entry.callback) entry.callback();
    }
}

void UIButton::tell(ButtonGesture gesture) {
    if (InputObserver* observer = engine().input().observer()) observer->buttonGesture(gameObject(), gesture);
}

void UIButton::firePress() {
    tell(ButtonGesture::Press);
    ++heldBy_;
    fire(ButtonEvent::Press);
}

void UIButton::fireRelease() {
    tell(ButtonGesture::Release);
    // A release without a press must not take the count below 0.
    if (heldBy_ > 0) --heldBy_;
    fire(ButtonEvent::Release);
}

void UIButton::fireClick() {
    tell(ButtonGesture::Click);
    // Copied for the same reason as in fire(): addOnClick() may reallocate the list.
    const std::vector<std::function<void()>> current = onClick;
    for (const auto& callback : current) {
        if (callback) callback();
    }
}

}  // namespace zeplara
