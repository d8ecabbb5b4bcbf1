/*
 * Adds the six actor components to the registry, one call for each type; a new component of this
 * folder needs its own line here.
 */
#include "actors/RegisterActors.h"

#include "actors/BalloonBounce.h"
#include "actors/BalloonController.h"
#include "actors/BalloonDistanceKeeper.h"
#include "actors/BalloonGeneratorController.h"
#include "actors/Enemy.h"
#include "actors/EnemyController.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"

namespace zeplara {

void registerActors(Registry& registry) {
    registry.add<BalloonBounce>();
    registry.add<BalloonController>();
    registry.add<BalloonDistanceKeeper>();
    // Added with a limit, unlike the others, since each generator goes on making objects as it
    // steps.
    registry.add<BalloonGeneratorController>(ContentLimits::GENERATORS);
    registry.add<Enemy>();
    registry.add<EnemyController>();
}

}  // namespace zeplara
