#include "objects/StarBounsController.h"

#include "characters/LevelReward.h"
#include "objects/BonusStarContainerControler.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {

namespace {

constexpr float MONEY_TEXT_DEPTH = -1.0f;

}  // namespace

void StarBounsController::describe(Fields& fields) {
    fields.add("itemExplosion", itemExplosion).add("collectedMoney", collectedMoney).add("gameController", gameController);
}

void StarBounsController::ShowExplosion() { engine().instantiate(itemExplosion, gameObject().position()); }

void StarBounsController::onTriggerEnter(const Contact& contact) {
    const GameObject* other = contact.other.get();
    if (!other || picked_) return;
    if (!other->compareTag(Tag::Player) && !other->compareTag(Tag::PlayerBalloon) && !other->compareTag(Tag::Crate)) {
        return;
    }
    // The player's body and a balloon can reach it in the same step; it counts once.
    picked_ = true;
    const Vec3 at = gameObject().position();
    LevelReward::pay(engine(), collectedMoney, {at.x, at.y, MONEY_TEXT_DEPTH}, gameController, Value::BonusStar);
    GameStatus::addLevelStarsCollected(1);
    ShowExplosion();
    GameObject* container = gameObject().parent();
    if (auto* stars = container ? container->getComponent<BonusStarContainerControler>() : nullptr) {
        stars->StartActivatingNextStar();
    }
    if (auto* sound = container ? container->getComponent<AudioController>() : nullptr) sound->playStarPicking();
    engine().destroy(gameObject());
}

}  // namespace zeplara
