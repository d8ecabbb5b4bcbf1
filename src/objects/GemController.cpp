#include "objects/GemController.h"

#include "characters/LevelReward.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"

namespace zeplara {

void GemController::describe(Fields& fields) {
    fields.add("itemExplosion", itemExplosion).add("collectedMoney", collectedMoney).add("gameController", gameController);
}

void GemController::onTriggerEnter(const Contact& contact) {
    const GameObject* other = contact.other.get();
    if (!other || picked_) return;
    if (!other->compareTag(Tag::Player) && !other->compareTag(Tag::PlayerBalloon) && !other->compareTag(Tag::Crate)) {
        return;
    }
    // The player's body and a balloon can reach it in the same step; it pays once.
    picked_ = true;
    const Vec3 at = gameObject().position();
    LevelReward::pay(engine(), collectedMoney, at, gameController, itemMoneyValue);
    engine().instantiate(itemExplosion, at);
    GameObject* holder = gameObject().parent();
    if (auto* sound = holder ? holder->getComponent<AudioController>() : nullptr) sound->playGemPicking();
    engine().destroy(gameObject());
}

}  // namespace zeplara
