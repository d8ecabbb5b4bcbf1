#pragma once

#include "platform/core/Fields.h"

namespace zeplara {

class AudioController;
class BalloonHolder;
class Engine;
class GameObject;

// What the level's objects reach on the player of the moment.
class PlayerReach final {
public:
    // The current player's own sound component, found through the lives on `gameController`
    // (or the level's controller when the reference is empty); null when there is no player.
    static AudioController* soundOf(Engine& engine, const ObjectRef& gameController);
    // The player whose body or balloon `touched` is: the body itself, or a balloon's parent.
    static BalloonHolder* holderOf(GameObject& touched);
};

}  // namespace zeplara
