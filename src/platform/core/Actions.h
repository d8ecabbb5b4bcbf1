#pragma once

#include <string>

#include "platform/core/Registry.h"

namespace zeplara {

class GameObject;

// Operations of game components that content can bind to (a button's click calls
// "GameController.PlayButton" on a chosen object); each folder registers its own in the registry.
class Actions final {
public:
    // Runs the action on the first component of the named type on `target`; false (and
    // logged) when the action is unknown or the object has no such component.
    static bool run(const std::string& name, GameObject& target);
    // Content names actions as assets of kind "action", so a misspelt one fails the load.
    static void registerAssetKind(Registry& registry);
};

}  // namespace zeplara
