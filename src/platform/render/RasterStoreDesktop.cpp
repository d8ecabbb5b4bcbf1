#include "platform/render/RasterStore.h"

#include <algorithm>
#include <thread>

namespace zeplara {

unsigned RasterStore::rasterCores() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace zeplara
