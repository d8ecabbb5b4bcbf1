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

// A box on the screen in pixels (origin top left, y down); it holds the points with
// left <= x < right and top <= y < bottom, so boxes that only touch share none.
struct ScreenRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    Vec2 centre() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
    bool contains(Vec2 point) const { return point.x >= left && point.x < right && point.y >= top && point.y < bottom; }
    // True when the two share any point.
    bool overlaps(const ScreenRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool operator==(const ScreenRect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// Where a button that asks for a larger touch area is hit: `drawn` is its own box, `area` the box
// the pointers that press it land in.
struct TouchArea {
    GameObject* object = nullptr;
    ScreenRect drawn;
    ScreenRect area;
};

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
    ScreenRect box() const { return {left, top, right, bottom}; }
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
    // The touch areas of the placed buttons whose touchAreaScale is above 1, in node order, each
    // grown from what is drawn of the button (its visible images and those below it) and covering
    // its own box: the
    // one rule the event system hits with and a screen that shows the areas draws.
    static std::vector<TouchArea> touchAreas(const std::vector<UiNode>& nodes, Vec2 screenSize);
    // Each drawn box grown by its scale about its centre, and to cover its `least` box (the
    // button's own, which it was hit in before), then cut to the screen; where two grown boxes
    // would overlap, both are cut at the middle of the gap between the two drawn boxes, across the
    // way they lie furthest apart. No two results overlap, and each holds its drawn box (on the
    // screen) unless the drawn boxes overlap themselves.
    // Nor does any reach into a `keepClear` box (another button's, hit in its own box) unless its
    // drawing does.
    static std::vector<ScreenRect> spreadTouchAreas(const std::vector<ScreenRect>& drawn, const std::vector<float>& scales,
                                                    const std::vector<ScreenRect>& least, Vec2 screenSize,
                                                    const std::vector<ScreenRect>& keepClear = {});
    // The placed node of `object`, if it is on screen.
    static const UiNode* find(const std::vector<UiNode>& nodes, const GameObject& object);
};

}  // namespace zeplara
