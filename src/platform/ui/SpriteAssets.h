#pragma once

#include <string>

#include "platform/ui/SvgSource.h"

namespace zeplara {

class Registry;

// The game's sprites: content/sprites/<name>.svg, read and parsed once per process.
class SpriteAssets final {
public:
    // The asset kind "sprite", so a scene naming a missing or unreadable sprite fails to load.
    static void registerAssetKind(Registry& registry);
    // The parsed sprite, or null (logged once per name) when the name is not a plain name or
    // its file is missing or unreadable. The pointer stays valid for the life of the process.
    static const SvgSource* find(const std::string& contentDir, const std::string& name);
    // Whether the sprite exists and parses, without logging.
    static bool exists(const std::string& contentDir, const std::string& name);
    // Forgets every parsed sprite (tests that rewrite files).
    static void clear();
};

}  // namespace zeplara
