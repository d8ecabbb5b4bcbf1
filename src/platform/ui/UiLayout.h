#pragma once

#include <vector>

#include "platform/base/Math.h"

namespace zeplara {

class Engine;
class GameObject;
class Canvas;

// The screen a window opens at unless told otherwise, which the UI also takes before it hears of
// one: a phone held sideways.
inline constexpr int DEFAULT_SCREEN_WIDTH = 1280;
inline constexpr int DEFAULT_SCREEN_HEIGHT = 720;

// One UI element placed on the screen for the current screen size.
struct UiNode {
    GameObject* object = nullptr;
    // The element's box in screen pixels (origin top left, y down), left < right, top < bottom.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    // Screen pixels per UI unit here, the canvas scale times the local scales on the way.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // The buttons' looks on the way down, multiplied.
    Color tint;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool contains(Vec2 point) const { return point.x >= left && point.x < right && point.y >= top && point.y < bottom; }
};

// Places the elements of the canvases for a screen size. Pure arithmetic on the object tree:
// it runs headless and in tests without any video.
class UiLayout final {
public:
    // Every active element of every active and enabled top-level canvas, in drawing order
    // (canvases in tree order, each canvas depth first).
    static std::vector<UiNode> build(const Engine& engine, Vec2 screenSize);
    // The same for one canvas, appended to `out`.
    static void buildCanvas(const Canvas& canvas, Vec2 screenSize, std::vector<UiNode>& out);
    // The placed node of `object`, if it is on screen.
    static const UiNode* find(const std::vector<UiNode>& nodes, const GameObject& object);
};

}  // namespace zeplara
