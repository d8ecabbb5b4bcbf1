#include "platform/audio/RegisterAudio.h"

#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"

namespace zeplara {

void registerAudio(Registry& registry) {
    registry.add<AudioSourceComponent>();
    ClipLibrary::registerAssetKind(registry);
}

}  // namespace zeplara
