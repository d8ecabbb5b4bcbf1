#include "demo/RegisterDemo.h"

#include "demo/DemoDirector.h"
#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"

namespace zeplara {

void registerDemo(Registry& registry) { registry.add<DemoDirector>(); }

}  // namespace zeplara
