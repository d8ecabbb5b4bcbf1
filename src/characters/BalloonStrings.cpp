/*
 * Finds a balloon's strings through two weak slots filled from one walk over its components,
 * leaving any higher index to CharacterRig.
 */
#include "characters/BalloonStrings.h"

#include "characters/CharacterRig.h"
#include "platform/core/DistanceJoint.h"

namespace zeplara {

DistanceJoint* BalloonStrings::joint(GameObject* object, size_t index) {
    if (!object || index >= KEPT) return CharacterRig::joint(object, index);
    if (object->destroyed()) return nullptr;
    if (object_.get() == object) {
        bool kept = true;
        // Slots before the one asked for must be live too: with the first string gone, the second
        // would now be the first.
        for (size_t i = 0; i <= index && kept; ++i) kept = strings_[i].get() != nullptr;
        if (kept) return strings_[index].get();
    }
    object_ = object->handle();
    size_t found = 0;
    // Emptied before refilling, so a balloon with one string gives null for index 1 rather than
    // the previous balloon's.
    for (auto& string : strings_) string.reset();
    for (const auto& component : object->components()) {
        if (found == KEPT) break;
        if (auto* string = detail::asType<DistanceJoint>(component.get())) {
            strings_[found++] = string->handle<DistanceJoint>();
        }
    }
    return strings_[index].get();
}

}  // namespace zeplara
