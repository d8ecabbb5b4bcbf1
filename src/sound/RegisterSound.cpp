#include "sound/RegisterSound.h"

#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"
#include "sound/AudioController.h"
#include "sound/Music.h"
#include "sound/SoundsList.h"

namespace zeplara {

void registerSound(Registry& registry) {
    registry.add<AudioController>();
    registry.add<Music>();
    registry.add<SoundsList>();
}

}  // namespace zeplara
