/*
 * Collects a bonus star, counts it for the level and asks the star's container to bring on the
 * next one. All of this depends on PickUp::take accepting the touch.
 */
#include "objects/StarBounsController.h"

#include "characters/PickUp.h"
#include "objects/BonusStarContainerControler.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {

namespace {

// The z at which the money text is placed, whatever the depth of the star itself.
constexpr float MONEY_TEXT_DEPTH = -1.0f;

}  // namespace

void StarBounsController::describe(Fields& fields) {
    fields.add("itemExplosion", itemExplosion).add("collectedMoney", collectedMoney).add("gameController", gameController);
}

void StarBounsController::ShowExplosion() { engine().instantiate(itemExplosion, gameObject().position()); }

void StarBounsController::onTriggerEnter(const Contact& contact) {
    const Vec3 at = gameObject().position();
    if (!PickUp::take(engine(), gameObject(), contact.other.get(), picked_, itemExplosion, collectedMoney,
                      gameController, {at.x, at.y, MONEY_TEXT_DEPTH}, Value::BonusStar)) {
        return;
    }
    GameStatus::addLevelStarsCollected(1);
    GameObject* container = gameObject().parent();
    // The parent is both the container that activates the next star and the holder of the sound. A
    // star without one still counts, but nothing follows it.
    if (auto* stars = container ? container->getComponent<BonusStarContainerControler>() : nullptr) {
        stars->StartActivatingNextStar();
    }
    if (auto* sound = container ? container->getComponent<AudioController>() : nullptr) sound->playStarPicking();
}

}  // namespace zeplara
