#include "objects/ItemExplosion.h"

#include "platform/core/Engine.h"

namespace zeplara {

void ItemExplosion::describe(Fields& fields) { fields.add("startCounter", startCounter); }

// A negative lifetime would never reach the end; it gets the default like 0.
void ItemExplosion::onStart() { counter = startCounter > 0 ? startCounter : DEFAULT_LIFETIME; }

void ItemExplosion::onStep() {
    if (counter-- == 1) engine().destroy(gameObject());
}

}  // namespace zeplara
