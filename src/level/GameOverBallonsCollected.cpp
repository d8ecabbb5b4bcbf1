/*
 * Counts steps down to a single decision between winning and the game-over panel.
 */
#include "level/GameOverBallonsCollected.h"

#include "level/CanvasController.h"
#include "platform/core/GameObject.h"
#include "state/GameController.h"
#include "state/GameStatus.h"

namespace zeplara {

void GameOverBallonsCollected::describe(Fields& fields) { fields.add("timeCounter", timeCounter); }

void GameOverBallonsCollected::onStep() {
    // The value before the decrement is tested, so 6400 passes 6400 steps and decides on the next;
    // below zero it doesn't decide again.
    const int before = timeCounter--;
    if (before != 0) return;
    if (GameStatus::GetBalloonsCollected() >= BALLOONS_TO_WIN) {
        if (auto* controller = gameObject().getComponent<GameController>()) controller->GameOver();
        return;
    }
    if (auto* canvas = gameObject().getComponent<CanvasController>()) canvas->gameOverPanelCounter = CanvasController::PANEL_DELAY;
}

}  // namespace zeplara
