#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class Engine;

// An orthographic view centred on its object's world position. The playfield it frames is
// `visibleHeight` world units high and PLAYFIELD_ASPECT times that wide: it fills a landscape
// screen of that shape and fits whole into any other (a tall or narrow window, a phone held
// upright), the extra space showing more of the world around it. World y points up.
class Camera final : public Component {
    ZEPLARA_COMPONENT(Camera)
public:
    static constexpr float PLAYFIELD_ASPECT = 16.0f / 9.0f;

    float visibleHeight = 10.0f;
    // What the screen is cleared to before the world is drawn.
    Color background{0.19f, 0.3f, 0.47f, 1.0f};

    void describe(Fields& fields) override;

    // Screen pixels per world unit on a screen of `screenSize` pixels: the playfield just fits.
    float pixelsPerUnit(Vec2 screenSize) const;
    // World point to screen pixels (origin top left, y down) on a screen of `screenSize` pixels.
    Vec2 worldToScreen(Vec3 world, Vec2 screenSize) const;
    Vec2 screenToWorld(Vec2 screen, Vec2 screenSize) const;

    // The camera the screen shows: the first active and enabled one in tree order; null if none.
    static Camera* main(const Engine& engine);
};

}  // namespace zeplara
