/*
 * Enters each component type of this folder in the registry, one call per type. The type is given
 * as the template argument, so its full header has to be included here.
 */
#include "objects/RegisterObjects.h"

#include "objects/BonusStarContainerControler.h"
#include "objects/BubbleController.h"
#include "objects/BubbleGenerator.h"
#include "objects/Chestnut.h"
#include "objects/CrateController.h"
#include "objects/CrateGenerator.h"
#include "objects/Explosion.h"
#include "objects/GemController.h"
#include "objects/ItemExplosion.h"
#include "objects/MoveGameObject.h"
#include "objects/Rocket.h"
#include "objects/SmallSmoke.h"
#include "objects/Spikes.h"
#include "objects/StarBounsController.h"
#include "objects/StarController.h"
#include "objects/TreasureChest.h"
#include "objects/TreasureChestItem.h"
#include "objects/WaterLiineController.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"

namespace zeplara {

// A new component of this folder needs both its include above and a line here; without the line
// this function does not make it known to content files.
void registerObjects(Registry& registry) {
    registry.add<BonusStarContainerControler>();
    registry.add<BubbleController>();
    // The two generators are the only types registered with an explicit limit, because each
    // instance goes on making objects for as long as it runs.
    registry.add<BubbleGenerator>(ContentLimits::GENERATORS);
    registry.add<Chestnut>();
    registry.add<CrateController>();
    registry.add<CrateGenerator>(ContentLimits::GENERATORS);
    registry.add<Explosion>();
    registry.add<GemController>();
    registry.add<ItemExplosion>();
    registry.add<MoveGameObject>();
    registry.add<Rocket>();
    registry.add<SmallSmoke>();
    registry.add<Spikes>();
    registry.add<StarBounsController>();
    registry.add<StarController>();
    registry.add<TreasureChest>();
    registry.add<TreasureChestItem>();
    registry.add<WaterLiineController>();
}

}  // namespace zeplara
