/*
 * Brings SDL video up and down, makes a window's renderer, and turns what a renderer has drawn
 * into a PNG. Callers start video before creating a renderer, and saving goes through the pixel
 * read-back, then a conversion to an opaque format, then the encoder. Failures come back as a
 * false or null result with text in the caller's error string.
 */
#include "platform/render/RendererSetup.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/base/Text.h"

namespace zeplara {

bool startVideo(const std::string& driver, std::string& error) {
    // Named drivers win over the environment: a headless screenshot must never try a display.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !driver.empty()) {
        // Override priority makes the named driver beat an SDL_VIDEODRIVER variable, which a hint
        // of normal priority would lose to.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    }
    // SDL counts subsystem starts, so this also runs when video is already up; each success then
    // balances one quit.
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) error = SDL_GetError();
    // Reset only after the start has read the hint and the error text has been copied, so the
    // override does not linger for a later start.
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

void stopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

SDL_Renderer* createRenderer(SDL_Window* window, bool vsync, std::string& error) {
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, accelerated)) return renderer;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return renderer;
    error = SDL_GetError();
    return nullptr;
}

SDL_Surface* readPixels(SDL_Renderer* renderer, std::string& error) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool saveRendererPng(SDL_Renderer* renderer, const std::string& file, std::string& error) {
    SDL_Surface* surface = readPixels(renderer, error);
    if (!surface) return false;
    // The screen is opaque whatever alpha the pixels read back with.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(surface);
    if (!opaque) {
        error = SDL_GetError();
        return false;
    }
    // Closed here, not by the encoder: a full disk shows only when the last bytes go out.
    SDL_RWops* out = SDL_RWFromFile(file.c_str(), "wb");
    bool saved = out != nullptr && IMG_SavePNG_RW(opaque, out, 0) == 0;
    if (!saved) error = "cannot write '" + printableText(file, 200) + "': " + printableText(SDL_GetError(), 200);
    // The close is evaluated before `saved`, so the stream is closed after a failed encode too,
    // and the encoder's error is kept over a later one.
    if (out != nullptr && SDL_RWclose(out) != 0 && saved) {
        error = "cannot write '" + printableText(file, 200) + "': " + printableText(SDL_GetError(), 200);
        saved = false;
    }
    SDL_FreeSurface(opaque);
    return saved;
}

}  // namespace zeplara
