/*
 * Turns the puff once by a whole number of quarter turns, then removes it on its 25th step.
 */
#include "objects/SmallSmoke.h"

#include "platform/core/Engine.h"

namespace zeplara {

void SmallSmoke::onStart() {
    counter = LIFETIME;
    const int quarterTurns = engine().random().range(0, 4);
    gameObject().setLocalEulerAngles({0.0f, 0.0f, 90.0f * static_cast<float>(quarterTurns)});
}

void SmallSmoke::onStep() {
    if (counter-- == 1) engine().destroy(gameObject());
}

}  // namespace zeplara
