#include "level/GameOverEnemiesKilled.h"

#include "platform/core/GameObject.h"
#include "state/GameController.h"

namespace zeplara {

void GameOverEnemiesKilled::describe(Fields& fields) {
    fields.add("enemies", enemies).add("conditionDone", conditionDone);
}

void GameOverEnemiesKilled::onStep() {
    if (conditionDone) return;
    // A destroyed enemy leaves an empty reference behind, whoever else still points at it.
    for (const ObjectRef& enemy : enemies) {
        if (enemy) return;
    }
    conditionDone = true;
    if (auto* controller = gameObject().getComponent<GameController>()) controller->GameOver();
}

}  // namespace zeplara
