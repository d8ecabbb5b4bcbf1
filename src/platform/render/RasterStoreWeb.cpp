#include "platform/render/RasterStore.h"

namespace zeplara {

// The browser build has no threads: the frame loop rasterises them all itself.
unsigned RasterStore::rasterCores() { return 1; }

}  // namespace zeplara
