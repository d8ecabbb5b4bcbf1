#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/RasterCache.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace zeplara {

class SvgSource;
struct RenderMemo;

// The rasters a frame draws with: sprites rasterised from their SVG at the pixel size they are
// drawn at and texts rendered when they change, both cached, so a steady frame rasterises
// nothing. A frame likely to need many new sprites can be planned first: the sprites asked for
// while planning are only noted, then made together on all cores.
class RasterStore final {
public:
    // Larger rasters cost more memory than any screen can show; such sprites are drawn scaled.
    static constexpr int LARGEST_RASTER = 4096;
    // The raster side for a sprite drawn `pixels` wide (or high).
    static int rasterSide(float pixels);

    // Makes textures with `renderer`, which must outlive this store.
    explicit RasterStore(SDL_Renderer* renderer);
    RasterStore(const RasterStore&) = delete;
    RasterStore& operator=(const RasterStore&) = delete;

    // Starts a frame: rasters handed out from now on count as used in it.
    void beginFrame();
    // Ends a frame: drops least recently used rasters over the caches' budgets.
    void endFrame();
    // Sprites and texts rasterised since the frame began.
    int rasterised() const { return rasterised_; }

    // From now on sprite rasters asked for are noted, not made, and none is handed out.
    void startPlanning();
    bool planning() const { return planning_ != nullptr; }
    // Ends planning and makes every noted sprite raster, on all cores.
    void rasterisePlanned();

    const SvgSource* findSvg(const std::string& contentDir, const std::string& name, RenderMemo& memo);
    std::shared_ptr<RasterEntry> spriteRaster(const SvgSource& svg, int width, int height, RenderMemo& memo);
    std::shared_ptr<RasterEntry> textRaster(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                            float alignX, RenderMemo& memo);
    // The font texts of `pixelSize` are rendered with; null when there is none.
    TTF_Font* font(int pixelSize, bool bold) { return fonts_.font(pixelSize, bold); }
    // Drops every cached raster (they are made again as they are drawn).
    void clear();

private:
    // A sprite raster the planning pass found missing.
    struct Wanted {
        const SvgSource* svg;
        int width;
        int height;
        std::string key;
    };
    std::shared_ptr<RasterEntry> rasterise(const SvgSource& svg, std::string key, int width, int height);
    std::shared_ptr<RasterEntry> adopt(SDL_Surface* surface, const SvgSource& svg, std::string key);
    void rasteriseTogether(std::vector<Wanted>& jobs);
    // How many threads may rasterise at once on this machine, in a file per machine
    // (RasterStoreDesktop.cpp, RasterStoreWeb.cpp).
    static unsigned rasterCores();

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    RasterCache sprites_;
    RasterCache texts_;
    uint64_t frame_ = 0;
    int rasterised_ = 0;
    // Set during the planning pass of a frame that is likely to need many new rasters (a
    // scene's first): draws only record what is missing, which is then made on all cores.
    std::vector<Wanted>* planning_ = nullptr;
    std::vector<Wanted> wanted_;
    bool reportedRasterFailure_ = false;
};

}  // namespace zeplara
