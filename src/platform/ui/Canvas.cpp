/*
 * Works out how many screen pixels one UI unit takes, and from that the canvas size in UI units.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace zeplara {

void Canvas::describe(Fields& fields) {
    fields.add("referenceResolution", referenceResolution)
        .addEnum("screenMatchMode", screenMatchMode,
                 {{"expand", static_cast<int>(ScreenMatchMode::expand)},
                  {"matchWidthOrHeight", static_cast<int>(ScreenMatchMode::matchWidthOrHeight)}})
        .add("matchWidthOrHeight", matchWidthOrHeight);
}

float Canvas::scaleFor(Vec2 screenSize) const {
    // A scale of 1 for sizes without area keeps the divisions and logarithms below defined.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    if (screenMatchMode == ScreenMatchMode::expand) {
        // A 2560 by 1080 screen with a 1920 by 1080 reference gives min(1.33, 1) = 1, so the
        // canvas becomes 2560 units wide.
        return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log space keeps a screen twice as wide and half as high at scale 1.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // Width ratio 2, height ratio 1 and match 0.5 give 2^0.5, about 1.41.
    return std::exp2((1.0f - match) * logWidth + match * logHeight);
}

Vec2 Canvas::sizeFor(Vec2 screenSize) const {
    const float scale = scaleFor(screenSize);
    return {screenSize.x / scale, screenSize.y / scale};
}

}  // namespace zeplara
