/*
 * Flattens the canvas trees of the engine into a list of screen boxes and derives enlarged touch
 * boxes for buttons from that list. A search goes down from the roots to the first canvas of a
 * branch; the canvas turns the screen size into a coordinate frame, and the recursive walk hands
 * that frame from parent to child, adding a node per active object. A parent is added before its
 * children, so an object's subtree is one unbroken run in the list, which the touch code relies
 * on. The touch code then works on parallel arrays that share one index. No state is kept between
 * calls, and the nodes hold plain pointers, so a list is good only while its objects live.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"

namespace zeplara {
namespace {

// A node's own coordinate frame: screen = (originX + scaleX * u, originY - scaleY * v), and its
// box [minX, maxX] × [minY, maxY] in those units.
struct Frame {
    // The origin is where the unit point (0, 0) lands on the screen. A scale turns negative when a
    // local scale mirrors the element; place() sorts the edges afterwards.
    float originX, originY, scaleX, scaleY;
    float minX, minY, maxX, maxY;
    // Product of the looks of the enabled buttons from the canvas down to this node.
    Color tint;
};

// The layout values visit() needs, so that objects with and without a RectTransform go through the
// same arithmetic.
struct Box {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Units count upwards and pixels downwards, so minY gives the lower edge: with origin 720, scale 2
// and a box from 0 to 100, y0 is 720 and y1 is 520. A mirrored scale swaps the pairs, hence the
// min and max, which keep left below right and top below bottom.
void place(GameObject& object, const Frame& frame, std::vector<UiNode>& out) {
    UiNode node;
    node.object = &object;
    const float x0 = frame.originX + frame.scaleX * frame.minX;
    const float x1 = frame.originX + frame.scaleX * frame.maxX;
    const float y0 = frame.originY - frame.scaleY * frame.minY;
    const float y1 = frame.originY - frame.scaleY * frame.maxY;
    node.left = std::min(x0, x1);
    node.right = std::max(x0, x1);
    node.top = std::min(y0, y1);
    node.bottom = std::max(y0, y1);
    // The sign is dropped: a node tells how large a unit is, not whether it is mirrored.
    node.scaleX = std::abs(frame.scaleX);
    node.scaleY = std::abs(frame.scaleY);
    node.tint = frame.tint;
    out.push_back(node);
}

void visit(GameObject& object, const Frame& parent, std::vector<UiNode>& out) {
    // An inactive object ends its whole branch, children included.
    if (!object.activeInTree()) return;
    // An object without a RectTransform fills its parent's box.
    Box box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    if (const RectTransform* rect = object.getComponent<RectTransform>()) {
        box = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
    }
    const Vec3 offset = object.localPosition();
    const Vec3 scale = object.localScale();

    const float parentWidth = parent.maxX - parent.minX;
    const float parentHeight = parent.maxY - parent.minY;
    const float anchorMinX = parent.minX + box.anchorMin.x * parentWidth;
    const float anchorMaxX = parent.minX + box.anchorMax.x * parentWidth;
    const float anchorMinY = parent.minY + box.anchorMin.y * parentHeight;
    const float anchorMaxY = parent.minY + box.anchorMax.y * parentHeight;
    // Equal anchors leave no span, so sizeDelta is the size itself; spread anchors make it a
    // correction. In a parent 800 wide, anchors 0.25 and 0.75 with sizeDelta -20 give 400 - 20 =
    // 380.
    const float width = anchorMaxX - anchorMinX + box.sizeDelta.x;
    const float height = anchorMaxY - anchorMinY + box.sizeDelta.y;
    // The pivot is taken within the anchor span, then moved: a span from 200 to 600 with pivot 0.5
    // and anchoredPosition 10 puts it at 410, plus the object's local offset.
    const float pivotX = anchorMinX + (anchorMaxX - anchorMinX) * box.pivot.x + box.anchoredPosition.x + offset.x;
    const float pivotY = anchorMinY + (anchorMaxY - anchorMinY) * box.pivot.y + box.anchoredPosition.y + offset.y;

    Frame frame;
    // Scaling about the pivot: the pivot stays where the parent frame puts it.
    frame.originX = parent.originX + parent.scaleX * pivotX * (1.0f - scale.x);
    // With parent origin 720, parent scale 1, pivot 100 and local scale 2, this gives 820, and 820
    // - 2 * 100 = 620 is just where the parent puts the pivot.
    frame.originY = parent.originY - parent.scaleY * pivotY * (1.0f - scale.y);
    frame.scaleX = parent.scaleX * scale.x;
    frame.scaleY = parent.scaleY * scale.y;
    // The box is laid out around the pivot in the same units, and the children measure their
    // anchors from these edges.
    frame.minX = pivotX - width * box.pivot.x;
    frame.maxX = frame.minX + width;
    frame.minY = pivotY - height * box.pivot.y;
    frame.maxY = frame.minY + height;
    frame.tint = parent.tint;
    // The look is passed on with the frame, so it also colours everything below the button.
    if (const auto* button = object.getComponent<UIButton>(); button && button->enabled()) {
        frame.tint = multiply(frame.tint, button->tint());
    }
    // Must come before the children: list order is drawing order, and drawnBoxOf() expects a
    // button's descendants right behind it.
    place(object, frame, out);
    for (const auto& child : object.children()) visit(*child, frame, out);
}

// Stops at the first canvas on a branch, even a disabled one, so nothing beneath a disabled canvas
// is placed. A canvas nested in another is laid out by visit() like an ordinary object.
void searchCanvases(GameObject& object, Vec2 screenSize, std::vector<UiNode>& out) {
    if (!object.activeInTree()) return;
    if (const Canvas* canvas = object.getComponent<Canvas>()) {
        if (canvas->enabled()) UiLayout::buildCanvas(*canvas, screenSize, out);
        return;
    }
    for (const auto& child : object.children()) searchCanvases(*child, screenSize, out);
}

}  // namespace

std::vector<UiNode> UiLayout::build(const Engine& engine, Vec2 screenSize) {
    std::vector<UiNode> out;
    for (GameObject* root : engine.roots()) searchCanvases(*root, screenSize, out);
    return out;
}

// The canvas fills the screen by its own scale and size; the transform of its object is not read.
void UiLayout::buildCanvas(const Canvas& canvas, Vec2 screenSize, std::vector<UiNode>& out) {
    GameObject& object = canvas.gameObject();
    // Checked here too, since a caller may pass a canvas directly without the search above.
    if (!object.activeInTree()) return;
    const float scale = canvas.scaleFor(screenSize);
    const Vec2 size = canvas.sizeFor(screenSize);
    // The origin is the bottom left corner of the screen. For a 1280 by 720 screen, scale 2 and
    // size 640 by 360, the top edge is 720 - 2 * 360 = 0.
    Frame frame{0.0f, screenSize.y, scale, scale, 0.0f, 0.0f, size.x, size.y, Color{}};
    if (const auto* button = object.getComponent<UIButton>(); button && button->enabled()) frame.tint = button->tint();
    place(object, frame, out);
    for (const auto& child : object.children()) visit(*child, frame, out);
}

namespace {

// How far apart two boxes lie along x and along y: the gap between them, negative by the depth
// of their overlap.
float gapAlongX(const ScreenRect& a, const ScreenRect& b) { return std::max(b.left - a.right, a.left - b.right); }
// Spans 0 to 50 and 80 to 120 give a gap of 30; if the second began at 40 the result would be -10.
float gapAlongY(const ScreenRect& a, const ScreenRect& b) { return std::max(b.top - a.bottom, a.top - b.bottom); }

// Cuts the overlapping spans [lowStart, lowEnd) and [highStart, highEnd) apart at `cut`, kept inside
// their common part so that neither is cut away whole.
void cutApart(float& lowEnd, float& highStart, float lowStart, float highEnd, float cut) {
    // The spans must overlap, or `from` would exceed `to`, which std::clamp does not allow. Spans
    // [0, 60) and [40, 100) with cut 70 both end up meeting at 60.
    const float from = std::max(lowStart, highStart);
    const float to = std::min(lowEnd, highEnd);
    cut = std::clamp(cut, from, to);
    lowEnd = std::min(lowEnd, cut);
    highStart = std::max(highStart, cut);
}

}  // namespace

// Works in three passes whose order matters: grow the boxes, let them give way to other buttons,
// then part them from one another. Results keep the index of `drawn`.
std::vector<ScreenRect> UiLayout::spreadTouchAreas(const std::vector<ScreenRect>& drawn, const std::vector<float>& scales,
                                                   const std::vector<ScreenRect>& least, Vec2 screenSize,
                                                   const std::vector<ScreenRect>& keepClear) {
    std::vector<ScreenRect> areas;
    areas.reserve(drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        const ScreenRect& box = drawn[i];
        // A missing scale counts as 1, and one below 1 is raised to it, so a box is not shrunk
        // here.
        const float scale = i < scales.size() ? std::max(1.0f, scales[i]) : 1.0f;
        const Vec2 centre = box.centre();
        const float halfWidth = box.width() * scale * 0.5f;
        const float halfHeight = box.height() * scale * 0.5f;
        ScreenRect area{centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
        if (i < least.size()) {
            area = {std::min(area.left, least[i].left), std::min(area.top, least[i].top), std::max(area.right, least[i].right),
                    std::max(area.bottom, least[i].bottom)};
        }
        areas.push_back({std::max(0.0f, area.left), std::max(0.0f, area.top), std::min(screenSize.x, area.right),
                         std::min(screenSize.y, area.bottom)});
    }
    // Another button keeps its own box: the area gives way up to its edge, across the way the
    // drawing lies furthest from it.
    for (size_t i = 0; i < areas.size(); ++i) {
        for (const ScreenRect& other : keepClear) {
            ScreenRect& area = areas[i];
            const ScreenRect& box = drawn[i];
            // Where the drawing itself already reaches into the other button, the area is left as
            // it is.
            if (!area.overlaps(other) || box.overlaps(other)) continue;
            // The drawn boxes do not overlap here, so the larger gap is not negative and the cut
            // spares the drawing. A drawing from 100 to 140 whose area grew to 170 is cut back to
            // 160 by a button starting there.
            if (gapAlongX(box, other) >= gapAlongY(box, other)) {
                if (box.centre().x <= other.centre().x) area.right = std::min(area.right, other.left);
                else area.left = std::max(area.left, other.right);
            } else {
                if (box.centre().y <= other.centre().y) area.bottom = std::min(area.bottom, other.top);
                else area.top = std::max(area.top, other.bottom);
            }
        }
    }
    // Cutting only ever shrinks a box, so a pair once parted stays parted.
    for (size_t i = 0; i < areas.size(); ++i) {
        for (size_t j = i + 1; j < areas.size(); ++j) {
            ScreenRect& a = areas[i];
            ScreenRect& b = areas[j];
            if (!a.overlaps(b)) continue;
            // Axis and cut come from the drawn boxes, not from the areas, which earlier cuts may
            // have changed.
            const ScreenRect& da = drawn[i];
            const ScreenRect& db = drawn[j];
            if (gapAlongX(da, db) >= gapAlongY(da, db)) {
                // Drawings ending at 140 and starting at 180 are parted at 160. On equal centres,
                // `a` counts as the left one.
                if (da.centre().x <= db.centre().x) cutApart(a.right, b.left, a.left, b.right, (da.right + db.left) * 0.5f);
                else cutApart(b.right, a.left, b.left, a.right, (db.right + da.left) * 0.5f);
            } else {
                if (da.centre().y <= db.centre().y) cutApart(a.bottom, b.top, a.top, b.bottom, (da.bottom + db.top) * 0.5f);
                else cutApart(b.bottom, a.top, b.top, a.bottom, (db.bottom + da.top) * 0.5f);
            }
        }
    }
    return areas;
}

namespace {

// Strict: an object is not below itself, and null is below nothing.
bool below(const GameObject* object, const GameObject& ancestor) {
    for (const GameObject* at = object ? object->parent() : nullptr; at; at = at->parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

// The inherited look counts as well, so an opaque image under a fully transparent button draws
// nothing.
bool drawsPicture(const UiNode& node) {
    const auto* image = node.object->getComponent<UIImage>();
    return image && image->enabled() && image->color.a * node.tint.a > 0.0f;
}

// What is drawn of the button at `nodes[at]`: the boxes of its visible images, itself and those
// below it (they follow it in the list); its own box when it draws nothing.
ScreenRect drawnBoxOf(const std::vector<UiNode>& nodes, size_t at) {
    const UiNode& button = nodes[at];
    bool any = false;
    ScreenRect drawn = button.box();
    // Stops at the first node outside the button's subtree. The button needs its own test because
    // below() is false for it.
    for (size_t i = at; i < nodes.size() && (i == at || below(nodes[i].object, *button.object)); ++i) {
        if (!drawsPicture(nodes[i])) continue;
        const ScreenRect box = nodes[i].box();
        // The first picture replaces the button's own box instead of joining it, so a button
        // larger than its pictures is measured by the pictures.
        if (!any) {
            drawn = box;
            any = true;
            continue;
        }
        drawn = {std::min(drawn.left, box.left), std::min(drawn.top, box.top), std::max(drawn.right, box.right),
                 std::max(drawn.bottom, box.bottom)};
    }
    return drawn;
}

}  // namespace

// Sorts the enabled buttons into those that get an enlarged area and those that only keep others
// off their box.
std::vector<TouchArea> UiLayout::touchAreas(const std::vector<UiNode>& nodes, Vec2 screenSize) {
    std::vector<TouchArea> found;
    std::vector<ScreenRect> drawn;
    std::vector<ScreenRect> boxes;
    std::vector<float> scales;
    std::vector<ScreenRect> otherButtons;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        const auto* button = node.object->getComponent<UIButton>();
        if (!button || !button->enabled()) continue;
        // Such a button is an obstacle only while it is interactable; otherwise areas may grow
        // over it.
        if (button->touchAreaScale <= 1.0f) {
            if (button->interactable) otherButtons.push_back(node.box());
            continue;
        }
        const ScreenRect box = drawnBoxOf(nodes, i);
        // The area starts as the drawn box and is replaced once the boxes have been spread.
        found.push_back({node.object, box, box});
        drawn.push_back(box);
        // Passed as the least box, so that measuring by the pictures does not take away any of the
        // button's own box.
        boxes.push_back(node.box());
        scales.push_back(button->touchAreaScale);
    }
    if (found.empty()) return found;
    const std::vector<ScreenRect> areas = spreadTouchAreas(drawn, scales, boxes, screenSize, otherButtons);
    for (size_t i = 0; i < found.size(); ++i) found[i].area = areas[i];
    return found;
}

// The pointer leads into `nodes` and is good only until that list changes.
const UiNode* UiLayout::find(const std::vector<UiNode>& nodes, const GameObject& object) {
    for (const UiNode& node : nodes) {
        if (node.object == &object) return &node;
    }
    return nullptr;
}

}  // namespace zeplara
