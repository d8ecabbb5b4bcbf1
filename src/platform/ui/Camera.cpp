/*
 * Maps between world units and screen pixels around the camera object's position, and picks the
 * camera to show. Both mappings share the scale from pixelsPerUnit(), so they undo each other in x
 * and y while it is above 0.
 */
#include "platform/ui/Camera.h"

#include <algorithm>
#include <functional>

#include "platform/core/Engine.h"

namespace zeplara {

void Camera::describe(Fields& fields) { fields.add("visibleHeight", visibleHeight).add("background", background); }

float Camera::pixelsPerUnit(Vec2 screenSize) const {
    if (visibleHeight <= 0.0f) return 0.0f;
    // The smaller ratio lets the playfield fit both ways: at height 10, a 1000 by 1000 screen
    // gives min(100, 56.25) = 56.25.
    return std::min(screenSize.y / visibleHeight, screenSize.x / (visibleHeight * PLAYFIELD_ASPECT));
}

Vec2 Camera::worldToScreen(Vec3 world, Vec2 screenSize) const {
    const Vec3 eye = gameObject().position();
    const float scale = pixelsPerUnit(screenSize);
    return {screenSize.x * 0.5f + (world.x - eye.x) * scale, screenSize.y * 0.5f - (world.y - eye.y) * scale};
}

Vec2 Camera::screenToWorld(Vec2 screen, Vec2 screenSize) const {
    const Vec3 eye = gameObject().position();
    const float scale = pixelsPerUnit(screenSize);
    // Avoids dividing by 0; every pixel then maps to the view's centre.
    if (scale <= 0.0f) return eye.xy();
    return {eye.x + (screen.x - screenSize.x * 0.5f) / scale, eye.y - (screen.y - screenSize.y * 0.5f) / scale};
}

Camera* Camera::main(const Engine& engine) {
    std::function<Camera*(GameObject&)> search = [&](GameObject& object) -> Camera* {
        // An inactive object ends the search for its whole subtree.
        if (!object.activeInTree()) return nullptr;
        if (Camera* camera = object.getComponent<Camera>(); camera && camera->enabled()) return camera;
        for (const auto& child : object.children()) {
            if (Camera* found = search(*child)) return found;
        }
        return nullptr;
    };
    for (GameObject* root : engine.roots()) {
        if (Camera* found = search(*root)) return found;
    }
    return nullptr;
}

}  // namespace zeplara
