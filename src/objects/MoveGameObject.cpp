/*
 * Uses one counter both for the rest and, once it is below zero, for timing the turns.
 */
#include "objects/MoveGameObject.h"

#include "platform/core/GameObject.h"

namespace zeplara {

void MoveGameObject::describe(Fields& fields) {
    fields.add("movementSpeed", movementSpeed)
        .addEnum("movement", movement, {{"vertical", 0}, {"horizontal", 1}})
        .add("timeCounter", timeCounter)
        .add("periodicMovement", periodicMovement);
}

void MoveGameObject::onStep() {
    if (--timeCounter >= 0) return;
    // Movement starts at -1 and the first turn comes at -200, so the first leg has 199 moves and
    // each later one 200.
    if (periodicMovement && timeCounter % TURN_PERIOD == 0) movementSpeed = -movementSpeed;
    Vec3 at = gameObject().localPosition();
    if (movement == Movement::vertical)
        at.y += movementSpeed;
    else
        at.x += movementSpeed;
    gameObject().setLocalPosition(at);
}

}  // namespace zeplara
