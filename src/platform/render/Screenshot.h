#pragma once

#include <string>

namespace zeplara {

class Engine;

// Draws the engine's scene as it stands at `width` × `height` pixels with SDL's offscreen video
// driver and software renderer, and saves it as a PNG. False with `error` set on failure.
bool saveScreenshot(const Engine& engine, const std::string& file, int width, int height, std::string& error);

}  // namespace zeplara
