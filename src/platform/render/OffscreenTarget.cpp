/*
 * Builds video, hidden window and software renderer in that order, each needing the one before,
 * and releases them in reverse. Reading and saving pixels go through the shared renderer helpers.
 */
#include "platform/render/OffscreenTarget.h"

#include <SDL2/SDL.h>

#include "platform/render/RendererSetup.h"

namespace zeplara {

// Each step is checked, so an open() that failed halfway is undone just as far as it got.
OffscreenTarget::~OffscreenTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) stopVideo();
}

bool OffscreenTarget::open(int width, int height, std::string& error) {
    if (!startVideo("offscreen", error)) {
        error = "cannot start the offscreen video driver: " + error;
        return false;
    }
    videoStarted_ = true;
    window_ = SDL_CreateWindow("Zeplara", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = std::string("cannot make an offscreen window: ") + SDL_GetError();
        return false;
    }
    // Without this SDL backs the window with an OpenGL texture, loading Mesa for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // Reset before the null check, so the hint is not left set for later windows whether or not
    // the renderer was made.
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (!renderer_) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

// The `zeplara::` is needed: inside the class the plain name finds this one-argument method, not
// the free function.
SDL_Surface* OffscreenTarget::readPixels(std::string& error) const { return zeplara::readPixels(renderer_, error); }

bool OffscreenTarget::savePng(const std::string& file, std::string& error) const {
    return saveRendererPng(renderer_, file, error);
}

}  // namespace zeplara
