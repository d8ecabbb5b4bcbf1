#include "platform/services/BrowserStorage.h"

#include <emscripten.h>

namespace zeplara {

void persistBrowserFiles() {
    // The page's start-up script mounts the data folder and defines the writer (web/pre.js).
    EM_ASM({
        if (Module.zeplaraPersist) Module.zeplaraPersist();
    });
}

}  // namespace zeplara
