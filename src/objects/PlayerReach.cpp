/*
 * Finds the sound component and balloon holder of the player for other objects, which keep no
 * pointer to either.
 */
#include "objects/PlayerReach.h"

#include "characters/BalloonHolder.h"
#include "characters/LevelReward.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"
#include "sound/CurrentPlayer.h"
#include "state/GameController.h"

namespace zeplara {

// Goes from controller to lives to player object to sound, and gives null as soon as one link is
// absent.
AudioController* PlayerReach::soundOf(Engine& engine, const ObjectRef& gameController) {
    GameController* controller = LevelReward::gameControllerOf(engine, gameController);
    if (!controller) return nullptr;
    const auto* lives = controller->gameObject().getComponent<CurrentPlayer>();
    GameObject* player = lives ? lives->currentPlayerObject() : nullptr;
    return player ? player->getComponent<AudioController>() : nullptr;
}

// Looks one level up at most, so a deeper part finds nothing.
BalloonHolder* PlayerReach::holderOf(GameObject& touched) {
    if (auto* holder = touched.getComponent<BalloonHolder>()) return holder;
    GameObject* parent = touched.parent();
    return parent ? parent->getComponent<BalloonHolder>() : nullptr;
}

}  // namespace zeplara
