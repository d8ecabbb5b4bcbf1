#pragma once

#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace zeplara {

class DistanceJoint;

// A balloon's first two strings, as CharacterRig::joint finds them, looked for again only when
// they could be found otherwise: another balloon is asked about, or a string found up to the one
// asked for is gone (or was never there). A part leaves the list only as its handles go empty
// and new ones come after the others, so while the strings found live they stay the first.
class BalloonStrings {
public:
    DistanceJoint* joint(GameObject* object, size_t index);

private:
    static constexpr size_t KEPT = 2;
    Handle<GameObject> object_;
    Handle<DistanceJoint> strings_[KEPT];
};

}  // namespace zeplara
