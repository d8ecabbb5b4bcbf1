#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// A value between `minValue` and `maxValue` set by dragging a pointer across the slider's box
// (left is the minimum), or in steps by keys and pads while it has the focus. It shows the value
// by stretching `fillRect` from the left and moving `handleRect`, both children with a
// RectTransform.
class UISlider final : public Component {
    ZEPLARA_COMPONENT(UISlider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    ObjectRef fillRect;
    ObjectRef handleRect;

    // Run with the new value whenever it changes through setValue or a drag.
    std::vector<std::function<void(float)>> onValueChanged;

    void describe(Fields& fields) override;
    void onCreate() override;

    void addOnValueChanged(std::function<void(float)> callback) { onValueChanged.push_back(std::move(callback)); }
    // Clamps (and rounds, with `wholeNumbers`) the value; notifies only if it changed.
    void setValue(float newValue);
    void setValueWithoutNotify(float newValue);
    // The value as a fraction from 0 (minimum) to 1 (maximum).
    float normalizedValue() const;
    void setNormalizedValue(float fraction);
    // How many key steps the range is cut into: a press moves the value by one of them.
    static constexpr int KEY_STEPS = 10;
    // Moves the value `steps` key steps towards the maximum (negative: the minimum), landing on a
    // step mark, and notifies as a drag does. With `wholeNumbers` a step is at least 1.
    void stepValue(int steps);

private:
    float clampValue(float raw) const;
    void showValue();
};

}  // namespace zeplara
