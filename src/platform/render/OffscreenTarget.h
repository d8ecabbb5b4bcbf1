#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace zeplara {

// A hidden window of SDL's offscreen video driver drawn by the software renderer: frames with
// no display and no GPU, for screenshots, tests and benchmarks. Starts the video on open
// (keeping whatever driver already runs) and stops it when destroyed.
class OffscreenTarget final {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // False with `error` set when the driver, window or renderer cannot be made.
    bool open(int width, int height, std::string& error);
    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The picture drawn so far, as a new ARGB8888 surface the caller frees; null on failure.
    SDL_Surface* readPixels(std::string& error) const;
    bool savePng(const std::string& file, std::string& error) const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zeplara
