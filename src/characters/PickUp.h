#pragma once

#include "platform/base/Math.h"
#include "platform/core/Fields.h"

namespace zeplara {

class Engine;
class GameObject;

// What an item lying in the arena (a gem, a bonus star) does when the player reaches it.
class PickUp final {
public:
    // Whether `other` collects an item it reaches: the player, one of his balloons, or a crate.
    static bool collects(const GameObject& other);

    // Takes `item` when `other` collects it and it is still there: pays `amount` with its text at
    // `textAt`, shows `burst` where the item lay and removes it. The player's body and a balloon
    // can reach it in the same step; `taken` makes the second reach find it gone. True when taken now.
    static bool take(Engine& engine, GameObject& item, const GameObject* other, bool& taken, const TemplateRef& burst,
                     const TemplateRef& collectedMoney, const ObjectRef& gameController, Vec3 textAt, int amount);
};

}  // namespace zeplara
