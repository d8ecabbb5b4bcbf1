/*
 * Resets values held by classes rather than objects, partly through the classes' own reset methods
 * and partly by direct assignment, so another such value needs its own line here.
 */
#include "app/ClassWideState.h"

#include "actors/BalloonController.h"
#include "level/GameOverPlayerDead.h"
#include "player/PlayerController.h"
#include "sound/AudioController.h"
#include "state/GameStatus.h"
#include "state/TutorialFlag.h"

namespace zeplara {

void resetClassWideState() {
    GameStatus::resetForTests();
    PlayerController::ResetClassWideValues();
    // The combo starts at one, not zero.
    BalloonController::comboCounter = 1;
    BalloonController::bonusTimeCounter = 0;
    AudioController::playerPositionY = 0.0f;
    TutorialFlag::isVideoTutorialPlayedNow = false;
    GameOverPlayerDead::playerClone = nullptr;
    GameOverPlayerDead::initialPosition = {};
}

}  // namespace zeplara
