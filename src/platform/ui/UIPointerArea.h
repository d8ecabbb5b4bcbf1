#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// One pointer's going down, moving or going up, as a pointer area hears it.
struct PointerEvent {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    // The mouse is -1; each finger has an id of its own while it touches.
    int64_t pointer = 0;
    // Screen pixels, origin top left, y down.
    Vec2 position;
    // The same point in UI units of the area's canvas (origin bottom left, y up), and that
    // canvas's size in UI units on this screen.
    Vec2 canvasPosition;
    Vec2 canvasSize;
    // When the platform saw the event, in seconds of the event system's clock.
    double seconds = 0.0;
};

// Hands raw pointers to code: screens that drag things about or show where fingers are. By
// default it catches the pointers that go down in its box, as a button would, and hears them until
// they go up; `seesAll` makes it hear every pointer on the screen instead, without catching any,
// so the buttons under it work as ever. The callback is code, not content.
class UIPointerArea final : public Component {
    ZEPLARA_COMPONENT(UIPointerArea)
public:
    bool seesAll = false;
    std::function<void(const PointerEvent&)> onPointer;

    void describe(Fields& fields) override;

    // Event-system internal.
    void fire(const PointerEvent& event) {
        if (onPointer) onPointer(event);
    }
};

}  // namespace zeplara
