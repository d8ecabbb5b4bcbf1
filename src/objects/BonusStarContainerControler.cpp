#include "objects/BonusStarContainerControler.h"

#include "objects/StarBounsController.h"
#include "objects/TreasureChest.h"
#include "platform/core/GameObject.h"
#include "sound/AudioController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {

void BonusStarContainerControler::describe(Fields& fields) {
    fields.add("stars", stars).add("treasureChest", treasureChest);
}

void BonusStarContainerControler::onStart() {
    // Every star waits for its turn, not only the first three.
    for (const ObjectRef& star : stars) {
        if (GameObject* hidden = star.get()) hidden->setActive(false);
    }
    if (GameObject* chest = treasureChest.get()) chest->setActive(false);
    timeCounter = NEXT_STAR_DELAY;
}

void BonusStarContainerControler::onStep() {
    // The count rests at 0 until a pick-up restarts it.
    if (timeCounter <= 0) return;
    if (--timeCounter == 0) ActivateNextStar();
}

void BonusStarContainerControler::StartActivatingNextStar() { timeCounter = NEXT_STAR_DELAY; }

void BonusStarContainerControler::ActivateNextStar() {
    for (const ObjectRef& entry : stars) {
        GameObject* star = entry.get();
        if (!star || star->destroyed()) continue;
        star->setActive(true);
        if (auto* bonus = star->getComponent<StarBounsController>()) bonus->ShowExplosion();
        if (auto* sound = gameObject().getComponent<AudioController>()) sound->playNewStarSpawned();
        return;
    }
    // Once per search, not once per picked star passed: the chest appears with one sound and
    // one flash.
    ActivateTreasureChest();
}

void BonusStarContainerControler::ActivateTreasureChest() {
    if (GameStatus::getLevelStarsCollected() < Globals::maxBonusStars) return;
    GameObject* chest = treasureChest.get();
    if (auto* treasure = chest ? chest->getComponent<TreasureChest>() : nullptr) treasure->Activate();
}

}  // namespace zeplara
