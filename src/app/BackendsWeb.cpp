#include "app/BackendsOf.h"
#include "platform/services/BrowserPlatformServices.h"

namespace zeplara {

// The page's tabs and share sheet; the sound through the browser's audio by SDL_mixer.
const Backends& Backends::machine() {
    static const BackendsOf<BrowserPlatformServices, false> browser;
    return browser;
}

}  // namespace zeplara
