/*
 * Keeps shared rasters by key, with a running total of their texture bytes. bytes_ equals the sum
 * of width × height × 4 over the stored entries, so an entry's size must not change after add().
 * The cache drops only its own reference: a texture is destroyed once the last holder lets go.
 */
#include "platform/render/RasterCache.h"

#include <algorithm>
#include <vector>

#include <SDL2/SDL.h>

namespace zeplara {

RasterEntry::~RasterEntry() {
    if (texture) SDL_DestroyTexture(texture);
}

std::shared_ptr<RasterEntry> RasterCache::find(const std::string& key) const {
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : found->second;
}

void RasterCache::add(const std::shared_ptr<RasterEntry>& entry) {
    auto found = entries_.find(entry->key);
    if (found != entries_.end()) {
        // The replaced entry's bytes leave the total first, or the key would count twice.
        bytes_ -= bytesOf(*found->second);
        found->second = entry;
    } else {
        entries_.emplace(entry->key, entry);
    }
    bytes_ += bytesOf(*entry);
}

void RasterCache::trim(uint64_t frame) {
    if (bytes_ <= budget_) return;
    // Keys are copied because erasing an entry destroys the key stored in the map. Pairs sort by
    // frame first, so entries last used in frames 3 and 5 go in that order, and only until the
    // budget holds.
    std::vector<std::pair<uint64_t, std::string>> byAge;
    byAge.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) {
        if (entry->lastUsed < frame) byAge.emplace_back(entry->lastUsed, key);
    }
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, key] : byAge) {
        if (bytes_ <= budget_) break;
        auto found = entries_.find(key);
        bytes_ -= bytesOf(*found->second);
        entries_.erase(found);
    }
}

void RasterCache::clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace zeplara
