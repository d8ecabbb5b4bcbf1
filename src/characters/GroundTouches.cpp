/*
 * Sorts ground contacts into tops and sides by CharacterRig::standsOn, storing only the sides:
 * begin files them, end drops them, and landed promotes one once the character is on top.
 */
#include "characters/GroundTouches.h"

#include <algorithm>

#include "characters/CharacterRig.h"
#include "platform/core/GameObject.h"

namespace zeplara {

bool GroundTouches::begin(const GameObject& character, GameObject& ground) {
    if (CharacterRig::standsOn(character, ground)) return true;
    sides_.push_back(ground.handle());
    return false;
}

bool GroundTouches::end(const GameObject& ground) {
    const auto side = std::find_if(sides_.begin(), sides_.end(),
                                   [&](const Handle<GameObject>& touched) { return touched == &ground; });
    if (side == sides_.end()) return true;
    // One entry goes per ended contact, matching the one begin added.
    sides_.erase(side);
    return false;
}

bool GroundTouches::landed(const GameObject& character) {
    for (auto side = sides_.begin(); side != sides_.end();) {
        const GameObject* ground = side->get();
        if (!ground || ground->destroyed()) {
            side = sides_.erase(side);
        } else if (CharacterRig::standsOn(character, *ground)) {
            // Forgetting the side here makes the later end of this touch return true, as for
            // ground stood on from the start.
            sides_.erase(side);
            return true;
        } else {
            ++side;
        }
    }
    return false;
}

}  // namespace zeplara
