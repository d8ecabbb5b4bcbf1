/*
 * Plays a level through a LevelPlayer and times it frame by frame, either as the whole drawn frame
 * or as its logic alone. Each timer hands the player a callback that applies the bot's actions,
 * runs one step under the clock and returns what that step returned. The redraw uses what the last
 * draw left behind, both in the renderer and in counted_, so it belongs after a drawFrame.
 */
#include "LevelTiming.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "Timing.h"
#include "bot/Bot.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/FrameRenderer.h"

namespace zeplara::bench {
namespace {

// Where between two steps each frame is drawn.
constexpr double DRAWN_BETWEEN = 0.5;

}  // namespace

FrameTimer::FrameTimer(const std::string& scene, SDL_Renderer* screen, int width, int height,
                       std::function<void()> settle)
    : player_(scene),
      screen_(screen),
      renderer_(std::make_unique<FrameRenderer>(screen)),
      width_(width),
      height_(height),
      settle_(std::move(settle)) {}

// Defined here, where FrameRenderer is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
FrameTimer::~FrameTimer() = default;

bool FrameTimer::drawFrame() {
    return player_.next([&](GameRun& runner, Bot& bot, bool counted) {
        Engine& engine = runner.engine();
        // The bot chooses outside the clock, so its thinking is not part of the frame's time.
        applyBotActions(engine, bot.act(engine));
        bool advanced = true;
        MotionBlend& motion = renderer_->motion();
        const double frame = microsecondsOf([&] {
            // As the window plays it: the poses before the step kept, the frame drawn between.
            motion.beginGameFrame(engine);
            advanced = runner.frame();
            motion.endGameFrame(engine);
            motion.settle(engine, DRAWN_BETWEEN * Time::STEP_SECONDS);
            renderer_->draw(engine, width_, height_);
            SDL_RenderPresent(screen_);
            if (settle_) settle_();
        });
        counted_ = counted;
        if (counted) {
            frames.push_back(frame);
            // sprites keeps the largest frame's count, while rasterised adds up over the counted
            // frames.
            sprites = std::max(sprites, renderer_->stats().sprites);
            rasterised += renderer_->stats().rasterised;
        }
        return advanced;
    });
}

void FrameTimer::redrawFrame() {
    const double alone = microsecondsOf([&] {
        renderer_->redrawLast();
        SDL_RenderPresent(screen_);
        if (settle_) settle_();
    });
    // Warm-up frames are redrawn too but not recorded, which keeps plain in step with frames.
    if (counted_) plain.push_back(alone);
}

StepTimer::StepTimer(const std::string& scene) : player_(scene) {}

bool StepTimer::next() {
    return player_.next([&](GameRun& runner, Bot& bot, bool counted) {
        Engine& engine = runner.engine();
        applyBotActions(engine, bot.act(engine));
        bool advanced = true;
        const double step = microsecondsOf([&] { advanced = runner.frame(); });
        if (counted) steps.push_back(step);
        return advanced;
    });
}

}  // namespace zeplara::bench
