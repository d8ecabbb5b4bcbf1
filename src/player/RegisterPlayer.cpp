#include "player/RegisterPlayer.h"

#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"
#include "player/PlayerController.h"

namespace zeplara {

void registerPlayer(Registry& registry) { registry.add<PlayerController>(); }

}  // namespace zeplara
