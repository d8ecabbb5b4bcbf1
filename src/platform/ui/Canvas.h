#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The root of an on-screen interface, drawn over the world in tree order. Its UI units are those
// of `referenceResolution`, scaled to the screen so layouts keep their look on any screen.
class Canvas final : public Component {
    ZEPLARA_COMPONENT(Canvas)
public:
    enum class ScreenMatchMode {
        // By the smaller of the width and height ratios: the whole reference area fits into any
        // window shape, so a panel made for it is never cut; the canvas grows in the other way.
        expand,
        // By width and height blended by `matchWidthOrHeight` (0: width only, 1: height only).
        matchWidthOrHeight,
    };

    Vec2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::expand;
    float matchWidthOrHeight = 0.5f;

    void describe(Fields& fields) override;

    // Screen pixels per UI unit on a screen of `screenSize` pixels.
    float scaleFor(Vec2 screenSize) const;
    // The canvas's own size in UI units on that screen.
    Vec2 sizeFor(Vec2 screenSize) const;
};

}  // namespace zeplara
