/*
 * Keeps a slider's value within its range and mirrors it in the anchors of the fill and handle.
 * Changes by fraction or by step end in setValue(), which clamps, redraws and then notifies.
 * Creation and setValueWithoutNotify() clamp and redraw without running callbacks.
 */
#include "platform/ui/UISlider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace zeplara {

void UISlider::describe(Fields& fields) {
    fields.add("minValue", minValue).add("maxValue", maxValue).add("value", value);
    fields.add("wholeNumbers", wholeNumbers).add("interactable", interactable);
    fields.add("fillRect", fillRect).add("handleRect", handleRect);
}

void UISlider::onCreate() {
    value = clampValue(value);
    showValue();
}

float UISlider::clampValue(float raw) const {
    // The limits may be given in reverse, but std::clamp needs low <= high.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged, so it becomes the low end.
    float clamped = std::isnan(raw) ? low : std::clamp(raw, low, high);
    if (wholeNumbers) clamped = std::round(clamped);
    return clamped;
}

void UISlider::setValue(float newValue) {
    const float clamped = clampValue(newValue);
    // An unchanged value runs no callbacks, so a callback that sets the same value again does not
    // recurse.
    if (clamped == value) return;
    value = clamped;
    showValue();
    // Copied so that a callback may add others while the loop runs.
    const auto callbacks = onValueChanged;
    for (const auto& callback : callbacks) {
        if (callback) callback(value);
    }
}

void UISlider::setValueWithoutNotify(float newValue) {
    value = clampValue(newValue);
    showValue();
}

float UISlider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void UISlider::setNormalizedValue(float fraction) {
    setValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void UISlider::stepValue(int steps) {
    if (steps == 0 || maxValue == minValue) return;
    const float range = maxValue - minValue;
    if (wholeNumbers) {
        // At least 1, since a smaller step could be rounded away by clampValue().
        const float step = std::max(1.0f, std::round(std::fabs(range) / KEY_STEPS));
        // With a reversed range the sign flips, so positive steps still lead towards maxValue;
        // setValue() stops any overshoot.
        setValue(value + static_cast<float>(steps) * (range > 0.0f ? step : -step));
        return;
    }
    // A value a hair off a mark (a drag, float sums) counts as on it, so each press moves a full step.
    constexpr float ON_MARK = 1e-3f;
    const float marks = normalizedValue() * KEY_STEPS;
    // From 3.4 marks, one step up goes from 3 to 4 and one step down from 4 to 3, so an off-mark
    // value lands on the next mark.
    const float from = steps > 0 ? std::floor(marks + ON_MARK) : std::ceil(marks - ON_MARK);
    const float to = std::clamp(from + static_cast<float>(steps), 0.0f, static_cast<float>(KEY_STEPS));
    // The ends exactly, so a slider stepped down to its minimum reads as off.
    if (to <= 0.0f)
        setValue(minValue);
    else if (to >= KEY_STEPS)
        setValue(maxValue);
    else
        setNormalizedValue(to / KEY_STEPS);
}

void UISlider::showValue() {
    const float fraction = normalizedValue();
    if (GameObject* fill = fillRect.get()) {
        // Only the right anchor moves, so the fill grows from its own left anchor.
        if (auto* rect = fill->getComponent<RectTransform>()) rect->anchorMax.x = fraction;
    }
    if (GameObject* handle = handleRect.get()) {
        if (auto* rect = handle->getComponent<RectTransform>()) {
            // Equal anchors pin the handle to one point across the parent's width, so its own
            // width does not change with the value.
            rect->anchorMin.x = fraction;
            rect->anchorMax.x = fraction;
        }
    }
}

}  // namespace zeplara
