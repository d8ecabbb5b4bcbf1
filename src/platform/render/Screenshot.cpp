/*
 * Renders one frame into an offscreen target and saves that target as a PNG.
 */
#include "platform/render/Screenshot.h"

#include "platform/render/FrameRenderer.h"
#include "platform/render/OffscreenTarget.h"

namespace zeplara {

bool saveScreenshot(const Engine& engine, const std::string& file, int width, int height, std::string& error) {
    OffscreenTarget target;
    if (!target.open(width, height, error)) return false;
    // Draws through the target's renderer, so the target is declared first and destroyed last.
    FrameRenderer renderer(target.renderer());
    renderer.draw(engine, width, height);
    return target.savePng(file, error);
}

}  // namespace zeplara
