#pragma once

#include <memory>
#include <string>

namespace zeplara {

struct RasterEntry;
class SvgSource;

// What the renderer remembers about one drawable between frames: the sprite it looked up, the
// raster it drew and the pixel size it asked for. Owns nothing; rasters may be evicted any time.
struct RenderMemo {
    std::weak_ptr<RasterEntry> raster;
    int wantedWidth = 0;
    int wantedHeight = 0;
    const SvgSource* svg = nullptr;
    std::string svgName;
};

}  // namespace zeplara
