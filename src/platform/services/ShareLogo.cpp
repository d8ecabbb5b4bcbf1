/*
 * Rasterises an SVG into a PNG in the data folder, unless a non-empty file is already there. The
 * source is read whole into memory, checked for an svg element, drawn, checked for visible pixels
 * and saved under a temporary name that is then renamed. Each failing step logs a warning and
 * returns false, and a failed save or rename also removes the temporary file.
 */
#include "platform/services/ShareLogo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "platform/base/Log.h"

namespace zeplara {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// nanosvg turns a file it cannot follow into an empty picture rather than an error.
bool drawsAnything(SDL_Surface* picture) {
    // RGBA32 fixes the byte order as R, G, B, A on any machine, so the alpha of pixel x is byte x
    // * 4 + 3 of its row.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> rgba(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return false;
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond w * 4 bytes.
        const Uint8* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 0) return true;
        }
    }
    return false;
}

}  // namespace

bool ensureShareLogo(const std::filesystem::path& dataFolder, const std::filesystem::path& svgPath) {
    const std::filesystem::path target = dataFolder / SHARE_LOGO_RELATIVE_PATH;
    std::error_code error;
    // A zero-length file does not count as present and is drawn again.
    if (std::filesystem::is_regular_file(target, error) && std::filesystem::file_size(target, error) > 0) {
        return true;
    }
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        Log::warning("share logo: cannot create " + target.parent_path().string() + ": " + error.message());
        return false;
    }
    std::ifstream in(svgPath, std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        Log::warning("share logo: cannot read " + svgPath.string());
        return false;
    }
    // SDL_image's SVG reader leaks on input with no <svg> element; such a file is no logo anyway.
    if (svg.find("<svg") == std::string::npos) {
        Log::warning("share logo: " + svgPath.string() + " is not an SVG file");
        return false;
    }
    // SDL reads straight from the string's memory, so svg has to outlive source. The loader leaves
    // the stream open, hence the close right after it.
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    std::unique_ptr<SDL_Surface, SurfaceDeleter> picture(
        source != nullptr ? IMG_LoadSizedSVG_RW(source, SHARE_LOGO_SIZE, SHARE_LOGO_SIZE) : nullptr);
    if (source != nullptr) SDL_RWclose(source);
    if (!picture) {
        Log::warning("share logo: " + svgPath.string() + " is not a usable SVG: " + IMG_GetError());
        return false;
    }
    if (!drawsAnything(picture.get())) {
        Log::warning("share logo: " + svgPath.string() + " draws nothing");
        return false;
    }
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system.
    const std::filesystem::path partial = target.string() + ".partial";
    if (IMG_SavePNG(picture.get(), partial.string().c_str()) != 0) {
        Log::warning("share logo: cannot write " + partial.string() + ": " + IMG_GetError());
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        Log::warning("share logo: cannot move the picture into place: " + error.message());
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace zeplara
