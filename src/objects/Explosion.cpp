/*
 * Counts down from the start and removes the blast on its 22nd step.
 */
#include "objects/Explosion.h"

#include "platform/core/Engine.h"

namespace zeplara {

void Explosion::onStart() { counter = LIFETIME; }

void Explosion::onStep() {
    if (counter-- == 1) engine().destroy(gameObject());
}

}  // namespace zeplara
