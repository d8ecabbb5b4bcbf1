/*
 * Fills the registry passed in with a factory for each engine component, keyed by the class's
 * TYPE_NAME, so create() can later build one from its name; a name nobody has registered gives
 * null there.
 */
#include "platform/core/RegisterCore.h"

#include "platform/core/Actions.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/DistanceJoint.h"
#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"

namespace zeplara {

void registerCore(Registry& registry) {
    registry.add<Body>();
    registry.add<BoxCollider>();
    registry.add<CircleCollider>();
    registry.add<CapsuleCollider>();
    registry.add<EdgeCollider>();
    registry.add<ConstantForce>();
    registry.add<DistanceJoint>();
    Actions::registerAssetKind(registry);
}

}  // namespace zeplara
