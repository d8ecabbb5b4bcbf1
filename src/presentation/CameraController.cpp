/*
 * Moves the camera once per step in the way cameraMovement selects. Two modes read the player's
 * position, one scaling it and one following its height within limits, while the horizontal mode
 * scrolls at a fixed rate without looking at the player. Where a background is moved too, it gets
 * its own factor, so it can shift at a different rate from the camera.
 */
#include "presentation/CameraController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "player/PlayerController.h"

namespace zeplara {

void CameraController::describe(Fields& fields) {
    fields
        .addEnum("cameraMovement", cameraMovement,
                 {{"anyDirection", 0}, {"vertical", 1}, {"horizontal", 2}, {"noMovement", 3}})
        .add("player", player)
        .add("background", background)
        .add("cameraMoveSpeed", cameraMoveSpeed)
        .add("backgroundMoveSpeed", backgroundMoveSpeed)
        .add("timeCounter", timeCounter)
        .add("movementSpeed", movementSpeed);
}

void CameraController::onStep() {
    switch (cameraMovement) {
        case CameraMovement::anyDirection: followAnyDirection(); break;
        case CameraMovement::vertical: followVertically(); break;
        case CameraMovement::horizontal: scrollHorizontally(); break;
        case CameraMovement::noMovement: break;
    }
}

namespace {

// What the camera follows stands still for long stretches: a root already where it is sent stays
// put without the call, compared as the object itself compares before it moves.
void placeAt(GameObject& object, Vec3 at) {
    // Only a root's local position is also its world position, so an object with a parent always
    // goes through setPosition.
    if (!object.parent() && object.localPosition() == at) return;
    object.setPosition(at);
}

}  // namespace

void CameraController::followAnyDirection() {
    // Between a player's removal and the next one there is nobody to follow: stay put.
    GameObject* followed = player.get();
    if (!followed) return;
    const Vec3 target = followed->position();
    const Vec3 own = gameObject().position();
    // The factor scales the position itself, with no easing over time: at 0.5, a player at x = 10
    // puts the camera at x = 5. The camera keeps its own z.
    placeAt(gameObject(), {target.x * cameraMoveSpeed, target.y * cameraMoveSpeed, own.z});
    if (GameObject* back = background.get()) {
        placeAt(*back, {target.x * backgroundMoveSpeed, target.y * backgroundMoveSpeed, back->position().z});
    }
}

void CameraController::followVertically() {
    GameObject* followed = player.get();
    if (!followed) return;
    const PlayerController* controller = followed->getComponent<PlayerController>();
    // The camera holds its height once the player is dead, instead of following the body.
    if (controller && controller->isPlayerDead) return;
    Vec3 own = gameObject().position();
    // The offset is added before clamping, so the limits bound the camera's height and not the
    // player's.
    own.y = std::clamp(followed->position().y + VERTICAL_OFFSET, VERTICAL_MIN, VERTICAL_MAX);
    gameObject().setPosition(own);
}

void CameraController::scrollHorizontally() {
    // Counts down a starting delay: with 3, three steps pass without movement and the fourth
    // scrolls.
    if (timeCounter > 0) {
        --timeCounter;
        return;
    }
    Vec3 own = gameObject().position();
    own.x += movementSpeed;
    gameObject().setPosition(own);
    GameObject* back = background.get();
    if (!back) return;
    Vec3 backPosition = back->position();
    backPosition.x += movementSpeed * BACKGROUND_SCROLL_FACTOR;
    back->setPosition(backPosition);
}

}  // namespace zeplara
