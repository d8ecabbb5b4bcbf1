/*
 * Loads SVG sprites by name and keeps each outcome, good or bad, in a process-wide map, so a path
 * is read once until clear() is called. The asset check, find() and exists() all go through load()
 * and differ in what they log. Clearing moves parsed sprites to a second list instead of
 * destroying them. The shared containers have no lock, so calls must not overlap between threads.
 */
#include "platform/ui/SpriteAssets.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/Registry.h"

namespace zeplara {
namespace {

// After load() exactly one of the two is set: a source, or a non-empty error.
struct LoadedSprite {
    std::unique_ptr<SvgSource> source;  // null when it failed
    std::string error;
};

// Parsed sprites never go away: drawables keep pointers to them. Cleared sprites move here.
std::vector<std::unique_ptr<SvgSource>>& retiredSprites() {
    static std::vector<std::unique_ptr<SvgSource>> list;
    return list;
}

// Far above the game's largest picture (about 170 KB): each is parsed whenever it is drawn at a
// new size.
constexpr std::uintmax_t MAX_SPRITE_BYTES = 4u << 20;

// Keyed by the full path. Map nodes do not move on insertion, so the references load() returns
// hold until clear().
std::map<std::string, LoadedSprite>& loaded() {
    static std::map<std::string, LoadedSprite> cache;
    return cache;
}

// Failures are cached as well: a file added after a failed load is not seen until clear().
const LoadedSprite& load(const std::string& contentDir, const std::string& name) {
    const std::string path = contentDir + "/sprites/" + name + ".svg";
    auto found = loaded().find(path);
    if (found != loaded().end()) return found->second;
    LoadedSprite result;
    std::error_code failure;
    const std::string shown = printablePath(path);
    // Comes ahead of the file checks, so a refused name is never looked up on disk.
    if (!ContentLoader::isPlainName(name)) {
        result.error = "sprite name '" + printableText(name, 60) + "' is not a plain name";
    } else if (!std::filesystem::is_regular_file(path, failure)) {
        // Never opened unless a plain file: a pipe would block the load, a device never end it.
        result.error = shown + (std::filesystem::exists(path, failure) ? ": not a file" : ": cannot open file");
    } else if (std::filesystem::file_size(path, failure) > MAX_SPRITE_BYTES || failure) {
        // The limit is 4 << 20 = 4194304 bytes, which prints as 4 MB; a file of exactly that size
        // passes.
        result.error = shown + ": larger than " + std::to_string(MAX_SPRITE_BYTES >> 20) + " MB";
    } else {
        std::ifstream in(path);
        if (!in) {
            result.error = shown + ": cannot open file";
        } else {
            std::stringstream text;
            text << in.rdbuf();
            auto source = std::make_unique<SvgSource>();
            std::string error;
            if (source->parse(text.str(), error)) result.source = std::move(source);
            else result.error = shown + ": " + printableText(error, 200);
        }
    }
    return loaded().emplace(path, std::move(result)).first->second;
}

}  // namespace

void SpriteAssets::registerAssetKind(Registry& registry) {
    registry.registerAssetKind("sprite", [](const std::string& contentDir, const std::string& name) {
        const LoadedSprite& result = load(contentDir, name);
        // Logs on each failed check, even when the failure comes from the cache.
        if (!result.source && !result.error.empty()) Log::error(result.error);
        return result.source != nullptr;
    });
}

const SvgSource* SpriteAssets::find(const std::string& contentDir, const std::string& name) {
    static std::set<std::string> reported;
    const LoadedSprite& result = load(contentDir, name);
    // The set holds error texts, so a sprite asked for in every frame is reported once. clear()
    // leaves the set alone, so the same failure stays silent afterwards.
    if (!result.source && reported.insert(result.error).second) Log::error("Sprite not drawn: " + result.error);
    return result.source.get();
}

bool SpriteAssets::exists(const std::string& contentDir, const std::string& name) {
    return load(contentDir, name).source != nullptr;
}

void SpriteAssets::clear() {
    for (auto& [path, result] : loaded()) {
        // Moving the unique_ptr changes the owner, not the object's address, so pointers given out
        // by find() still hold. It must happen before the map is emptied.
        if (result.source) retiredSprites().push_back(std::move(result.source));
    }
    loaded().clear();
}

}  // namespace zeplara
