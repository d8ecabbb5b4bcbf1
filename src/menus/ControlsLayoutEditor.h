#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "state/ControlsLayout.h"

namespace zeplara {

struct PointerEvent;

// The controls layout screen: the four on-screen buttons over a level's picture, dragged about
// with fingers or the mouse and resized by the knob at each picture's top right corner or by
// pinching with two fingers. A change
// that would push a button off the screen, past its size limits or onto another is refused (a
// dragged button slides along instead). Each change is stored when the finger lifts; every level takes
// the stored layout.
class ControlsLayoutEditor final : public Component {
    ZEPLARA_COMPONENT(ControlsLayoutEditor)
public:
    // The shown buttons in the order left, right, up, power; each one's first child is its icon.
    std::vector<ObjectRef> buttons;
    // Catches the pointers that go down on the picture.
    ObjectRef surface;
    // The corner of a button that resizes it, in UI units.
    float handleSize = 70.0f;

    void describe(Fields& fields) override;
    void onStart() override;

    // Back to the standard layout, stored at once.
    void ResetClick();
    void BackClick();

    const ControlsLayout& layout() const { return layout_; }

private:
    struct Grab {
        int64_t pointer = 0;
        size_t button = 0;
        bool resize = false;
        Vec2 from;
        Vec2 at;
        // The button's centre when grabbed, on the screen's canvas.
        Vec2 centre;
        ControlsLayout::Place start;
    };
    void pointer(const PointerEvent& event);
    // Follows the fingers holding `button`: one drags it (or its knob), two pinch it.
    void move(size_t button);
    // `start` grown by `grow` about its centre, as far as the size limits and the others allow.
    void resize(size_t button, const ControlsLayout::Place& start, float grow);
    // Takes `place` for button `index` when the layout stays sound with it; true if taken.
    bool tryPlace(size_t index, const ControlsLayout::Place& place);
    void store();
    void show();

    ControlsLayout standard_;
    ControlsLayout layout_;
    std::vector<Grab> grabs_;
    // The canvas the screen is drawn on now, in UI units.
    Vec2 canvasSize_;
};

}  // namespace zeplara
