#include "characters/RegisterCharacters.h"

#include "characters/CollectedMoneyController.h"
#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"

namespace zeplara {

void registerCharacters(Registry& registry) { registry.add<CollectedMoneyController>(); }

}  // namespace zeplara
