/*
 * Handles physics values already found out of range, apart from the inline checks that run all the
 * time. The overloads differ only in how they print the value; all go through refuse, which words
 * the limits, and refusePhysicsValue, which logs the first refusal.
 */
#include "platform/core/PhysicsLimits.h"

#include <sstream>

#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"

namespace zeplara {
namespace {

// Only called for a value out of range: it is put into words for the log.
template <class Shown>
bool refuse(const GameObject& object, const char* what, FieldRange range, Shown shown) {
    std::ostringstream limits;
    limits << range.min << " to " << range.max;
    refusePhysicsValue(object, what, shown() + " must be finite, from " + limits.str() + "; keeping the old value");
    // The false becomes the result of acceptPhysicsValue, whose right-hand operand this is.
    return false;
}

std::string shownNumber(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

void refusePhysicsValue(const GameObject& object, const char* what, const std::string& why) {
    const std::string path = object.path();
    // The path is the identity here, so objects sharing a path also share one warning per `what`.
    if (!object.engine().physics().firstRefusal(path, what)) return;
    Log::warning("physics: refused " + std::string(what) + " on '" + printableText(path, 120) + "': " + why);
}

bool refuseOutOfRange(const GameObject& object, const char* what, float value, FieldRange range) {
    return refuse(object, what, range, [&] { return shownNumber(value); });
}

bool refuseOutOfRange(const GameObject& object, const char* what, Vec2 value, FieldRange range) {
    // All components are shown, even if one is at fault: "[nan, 2]".
    return refuse(object, what, range, [&] { return "[" + shownNumber(value.x) + ", " + shownNumber(value.y) + "]"; });
}

bool refuseOutOfRange(const GameObject& object, const char* what, Vec3 value, FieldRange range) {
    return refuse(object, what, range, [&] {
        return "[" + shownNumber(value.x) + ", " + shownNumber(value.y) + ", " + shownNumber(value.z) + "]";
    });
}

}  // namespace zeplara
