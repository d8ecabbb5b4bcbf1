/*
 * Reports a win to the referenced GameController when an object tagged as the player enters the
 * trigger.
 */
#include "level/GameOverPlayerReachedDestination.h"

#include "platform/core/GameObject.h"
#include "state/GameController.h"
#include "state/Globals.h"

namespace zeplara {

void GameOverPlayerReachedDestination::describe(Fields& fields) { fields.add("gameController", gameController); }

void GameOverPlayerReachedDestination::onTriggerEnter(const Contact& contact) {
    GameObject* other = contact.other.get();
    GameObject* controllerObject = gameController.get();
    // The other object's handle may be empty, so it is checked before its tag is read.
    if (!other || !controllerObject || other->tag() != Tag::Player) return;
    if (auto* controller = controllerObject->getComponent<GameController>()) controller->GameOver();
}

}  // namespace zeplara
