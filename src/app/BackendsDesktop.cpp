#include "app/BackendsOf.h"
#include "platform/services/DesktopPlatformServices.h"

namespace zeplara {

// The desktop's launcher and clipboard; the sound device through SDL_mixer.
const Backends& Backends::machine() {
    static const BackendsOf<DesktopPlatformServices, false> desktop;
    return desktop;
}

}  // namespace zeplara
