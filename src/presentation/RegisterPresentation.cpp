#include "presentation/RegisterPresentation.h"

#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"
#include "presentation/BackgroundController.h"
#include "presentation/CameraController.h"

namespace zeplara {

void registerPresentation(Registry& registry) {
    registry.add<BackgroundController>();
    registry.add<CameraController>();
}

}  // namespace zeplara
