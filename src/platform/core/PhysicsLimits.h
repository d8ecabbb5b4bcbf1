#pragma once

#include <cmath>
#include <string>

#include "platform/base/Math.h"
#include "platform/core/Fields.h"

namespace zeplara {

class GameObject;

// The values the physics engine can hold. Box2D keeps its assertions in Debian's build, and an
// infinite, NaN or absurdly large value (a friction below 0, a floor 1e20 wide) ends the game
// inside it; so content is checked against these at load, and a script's value at the moment
// the engine takes it.
namespace PhysicsLimits {
// World positions, offsets, anchors and outline points, in world units (a level is about 20 wide).
inline constexpr FieldRange COORDINATE{-1.0e5f, 1.0e5f};
// Sizes, radii and joint lengths.
inline constexpr FieldRange SIZE{0.0f, 1.0e4f};
// One object's own scale; the product along a tree is checked again when a shape is made.
inline constexpr FieldRange SCALE{-1.0e3f, 1.0e3f};
inline constexpr FieldRange MASS{0.0f, 1.0e6f};
inline constexpr FieldRange FRICTION{0.0f, 100.0f};
inline constexpr FieldRange RESTITUTION{0.0f, 10.0f};
inline constexpr FieldRange DAMPING{0.0f, 1.0e4f};
inline constexpr FieldRange GRAVITY_SCALE{-1.0e3f, 1.0e3f};
// Forces in newtons and torques.
inline constexpr FieldRange FORCE{-1.0e6f, 1.0e6f};
// Velocities set by scripts, world units (or degrees) per second.
inline constexpr FieldRange SPEED{-1.0e5f, 1.0e5f};
// Angles in degrees.
inline constexpr FieldRange ANGLE{-1.0e6f, 1.0e6f};
}  // namespace PhysicsLimits

// True when `value` is finite and, as a float, still finite (1e308 is a double but no float).
inline bool isFiniteFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= 3.4028234663852886e38;
}

inline bool inRange(float value, FieldRange range) { return std::isfinite(value) && range.contains(value); }
inline bool inRange(Vec2 value, FieldRange range) { return inRange(value.x, range) && inRange(value.y, range); }
inline bool inRange(Vec3 value, FieldRange range) {
    return inRange(value.x, range) && inRange(value.y, range) && inRange(value.z, range);
}

// The check a script's value passes before the engine takes it: true when it is in range;
// otherwise false, with a refusal logged naming `what` and the object (once per object and
// `what`, so a script that repeats it every step does not flood the log). Inline, since it runs
// several times a step for every moving object; only a refusal calls out.
bool refuseOutOfRange(const GameObject& object, const char* what, float value, FieldRange range);
bool refuseOutOfRange(const GameObject& object, const char* what, Vec2 value, FieldRange range);
bool refuseOutOfRange(const GameObject& object, const char* what, Vec3 value, FieldRange range);
inline bool acceptPhysicsValue(const GameObject& object, const char* what, float value, FieldRange range) {
    return inRange(value, range) || refuseOutOfRange(object, what, value, range);
}
inline bool acceptPhysicsValue(const GameObject& object, const char* what, Vec2 value, FieldRange range) {
    return inRange(value, range) || refuseOutOfRange(object, what, value, range);
}
inline bool acceptPhysicsValue(const GameObject& object, const char* what, Vec3 value, FieldRange range) {
    return inRange(value, range) || refuseOutOfRange(object, what, value, range);
}
// Logs (once per object and `what`) that the engine refused something, and why.
void refusePhysicsValue(const GameObject& object, const char* what, const std::string& why);

}  // namespace zeplara
