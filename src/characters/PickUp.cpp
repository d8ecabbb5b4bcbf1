/*
 * Decides who may collect an item and carries the collection out once: pay, burst, then removal.
 */
#include "characters/PickUp.h"

#include "characters/LevelReward.h"
#include "platform/core/Engine.h"
#include "state/Globals.h"

namespace zeplara {

bool PickUp::collects(const GameObject& other) {
    return other.compareTag(Tag::Player) || other.compareTag(Tag::PlayerBalloon) || other.compareTag(Tag::Crate);
}

bool PickUp::take(Engine& engine, GameObject& item, const GameObject* other, bool& taken, const TemplateRef& burst,
                  const TemplateRef& collectedMoney, const ObjectRef& gameController, Vec3 textAt, int amount) {
    if (!other || taken || !collects(*other)) return false;
    // The caller keeps this flag with the item; set before anything is paid, it turns away a
    // second touch, such as pilot and balloon together.
    taken = true;
    LevelReward::pay(engine, collectedMoney, textAt, gameController, amount);
    engine.instantiate(burst, item.position());
    engine.destroy(item);
    return true;
}

}  // namespace zeplara
