#pragma once

#include <filesystem>

namespace zeplara {

// The picture offered with a share, inside the data folder.
inline constexpr const char* SHARE_LOGO_RELATIVE_PATH = "Sprites/ZeplaraLogo.png";
// The share picture's width and height, in pixels.
inline constexpr int SHARE_LOGO_SIZE = 512;

// Makes sure `dataFolder`/Sprites/ZeplaraLogo.png exists, rasterising `svgPath` into it when it
// is missing (written to a temporary name first, so a crash never leaves half a picture).
// Returns false, with a log warning, if the picture is missing and cannot be made.
bool ensureShareLogo(const std::filesystem::path& dataFolder, const std::filesystem::path& svgPath);

}  // namespace zeplara
