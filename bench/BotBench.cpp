// The bot's own cost per frame on the heaviest level (by bodies and sprites), against the frame
// of the level it plays: "ratio bot_step" is (frame + bot) / frame, so 1.2 means the bot adds a
// fifth to what the game itself spends.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchRegistry.h"
#include "LevelPlay.h"
#include "app/GameRun.h"
#include "bot/Bot.h"
#include "platform/core/Engine.h"

namespace zeplara::bench {
namespace {

constexpr int TIMED_FRAMES = 3000;

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The mean without the slowest hundredth: the bot's every-tenth-frame sorting stays in, the odd
// frame the machine spent on other work goes.
double trimmedMean(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    values.resize(values.size() - values.size() / 100);
    double sum = 0.0;
    for (const double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

double botStepRatio() {
    const std::string& scene = heaviestLevel();
    // Per frame, in microseconds.
    std::vector<double> frames;
    std::vector<double> bots;
    const bool played = playLevel(scene, TIMED_FRAMES, nullptr, [&](GameRun& runner, Bot& bot, bool counted) {
        Engine& engine = runner.engine();
        const auto a = std::chrono::steady_clock::now();
        const std::vector<BotAction> actions = bot.act(engine);
        const auto b = std::chrono::steady_clock::now();
        applyBotActions(engine, actions);
        const auto c = std::chrono::steady_clock::now();
        if (!runner.frame()) return false;
        const auto d = std::chrono::steady_clock::now();
        if (counted) {
            bots.push_back(1e6 * seconds(b - a));
            frames.push_back(1e6 * seconds(d - c));
        }
        return true;
    });
    if (!played) return 0.0;
    const double frame = trimmedMean(frames);
    const double bot = trimmedMean(bots);
    std::printf("bot_step: %s, a frame %.2f us, the bot %.2f us more (medians %.2f and %.2f)\n", scene.c_str(), frame, bot,
                summarise(frames).median, summarise(bots).median);
    return frame > 0.0 ? (frame + bot) / frame : 0.0;
}

const RatioReport botStep("bot_step", botStepRatio);

}  // namespace
}  // namespace zeplara::bench
