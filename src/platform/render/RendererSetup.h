#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace zeplara {

// Starts SDL's video with `driver` (empty: SDL's own choice) unless it already runs; false with
// SDL's reason in `error`. Every successful call needs one stopVideo().
bool startVideo(const std::string& driver, std::string& error);
void stopVideo();

// The renderer for a window: hardware accelerated when the machine offers it (synchronised with
// the display when `vsync`), else SDL's software renderer. Null with `error` set on failure.
SDL_Renderer* createRenderer(SDL_Window* window, bool vsync, std::string& error);

// The renderer's current picture as a new surface (the caller frees it); null on failure.
SDL_Surface* readPixels(SDL_Renderer* renderer, std::string& error);
// Saves the renderer's current picture (before it is presented) as a PNG file.
bool saveRendererPng(SDL_Renderer* renderer, const std::string& file, std::string& error);

}  // namespace zeplara
