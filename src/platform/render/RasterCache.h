#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/TextBlock.h"

struct SDL_Texture;

namespace zeplara {

// A picture made for one pixel size: a rasterised sprite or a rendered text, as a texture of
// the renderer that made it. Destroys its texture.
struct RasterEntry {
    RasterEntry() = default;
    RasterEntry(const RasterEntry&) = delete;
    RasterEntry& operator=(const RasterEntry&) = delete;
    ~RasterEntry();

    SDL_Texture* texture = nullptr;  // null for a text that shows nothing
    int width = 0;
    int height = 0;
    const void* source = nullptr;  // the sprite's SvgSource, for sprites
    std::string key;
    // What the raster shows regardless of its size (a text's string, style and alignment).
    std::string family;
    TextBlock block;    // for texts
    int pixelSize = 0;  // the font's em, for texts
    uint64_t lastUsed = 0;
};

// Rasters by key, least recently used dropped first once the textures pass a byte budget. An
// entry drawn in the current frame is never dropped. Drawables keep weak pointers to entries.
class RasterCache final {
public:
    explicit RasterCache(size_t budgetBytes) : budget_(budgetBytes) {}

    std::shared_ptr<RasterEntry> find(const std::string& key) const;
    // Stores the entry under its key, replacing any other with that key.
    void add(const std::shared_ptr<RasterEntry>& entry);
    // Drops least recently used entries until the budget holds (except those used in `frame`).
    void trim(uint64_t frame);
    void clear();
    size_t bytes() const { return bytes_; }
    size_t size() const { return entries_.size(); }

private:
    static size_t bytesOf(const RasterEntry& entry) { return static_cast<size_t>(entry.width) * entry.height * 4; }
    size_t budget_;
    size_t bytes_ = 0;
    std::unordered_map<std::string, std::shared_ptr<RasterEntry>> entries_;
};

}  // namespace zeplara
