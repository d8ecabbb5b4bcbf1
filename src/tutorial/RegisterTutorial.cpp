#include "tutorial/RegisterTutorial.h"

#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"
#include "tutorial/HintsController.h"
#include "tutorial/Tutorial.h"

namespace zeplara {

void registerTutorial(Registry& registry) {
    registry.add<HintsController>();
    registry.add<Tutorial>();
    registry.addAction<Tutorial>("SkipButtonClick", [](Tutorial& c) { c.SkipButtonClick(); });
}

}  // namespace zeplara
