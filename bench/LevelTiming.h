#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelPlay.h"

struct SDL_Renderer;

namespace zeplara {
class FrameRenderer;
}

namespace zeplara::bench {

// A level the bot plays, each frame drawn on `screen` (moving things halfway between two steps,
// as the window draws them) and timed twice: the whole frame (update, draw and present) and the
// same frame's SDL calls alone, every raster ready: a plain SDL draw of the same sprites, the
// floor of whatever renderer `screen` is.
class FrameTimer final {
public:
    // `screen` must outlive the timer; frames are drawn at `width` × `height` pixels. `settle`,
    // where given, waits until the screen has drawn all it was sent (a GPU's renderer works on
    // after the calls return; the clock stops only once the frame is on the screen).
    FrameTimer(const std::string& scene, SDL_Renderer* screen, int width, int height,
               std::function<void()> settle = {});
    ~FrameTimer();
    // Plays, draws and times one frame, then its SDL calls alone; false when the play stops.
    bool next() { return drawFrame() && (redrawFrame(), true); }
    // The halves of next(), for a caller that lets the browser take its turn between them, so
    // neither side is the one to wait for what the browser does between turns.
    bool drawFrame();
    void redrawFrame();

    // Microseconds, the frames past each start's warm-up.
    std::vector<double> frames;
    std::vector<double> plain;
    int sprites = 0;
    // Sprites rasterised and texts rendered in the counted frames, each a texture made and uploaded.
    int rasterised = 0;

private:
    LevelPlayer player_;
    SDL_Renderer* screen_;
    std::unique_ptr<FrameRenderer> renderer_;
    int width_;
    int height_;
    std::function<void()> settle_;
    bool counted_ = false;
};

// A level the bot plays, each frame's logic (the engine's update) timed alone: the bot's choices
// are made before the clock starts, and nothing is drawn.
class StepTimer final {
public:
    explicit StepTimer(const std::string& scene);
    // Plays and times one frame; false when the play stops.
    bool next();

    // Microseconds, the frames past each start's warm-up.
    std::vector<double> steps;

private:
    LevelPlayer player_;
};

}  // namespace zeplara::bench
