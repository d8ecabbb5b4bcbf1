/*
 * Leaves the pick-up itself to PickUp::take and adds the sound only when that reports success. The
 * gem's value is not among the described fields, so content files cannot set it through them.
 */
#include "objects/GemController.h"

#include "characters/PickUp.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"

namespace zeplara {

void GemController::describe(Fields& fields) {
    fields.add("itemExplosion", itemExplosion).add("collectedMoney", collectedMoney).add("gameController", gameController);
}

void GemController::onTriggerEnter(const Contact& contact) {
    if (!PickUp::take(engine(), gameObject(), contact.other.get(), picked_, itemExplosion, collectedMoney,
                      gameController, gameObject().position(), itemMoneyValue)) {
        return;
    }
    // A gem without a parent, or whose parent has no sound component, is still collected, just
    // silently.
    GameObject* holder = gameObject().parent();
    if (auto* sound = holder ? holder->getComponent<AudioController>() : nullptr) sound->playGemPicking();
}

}  // namespace zeplara
