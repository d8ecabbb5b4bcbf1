// The bot's own cost per frame on the heaviest level (by bodies and sprites), against the frame
// of the level it plays: "ratio bot_step" is (frame + bot) / frame, so 1.2 means the bot adds a
// fifth to what the game itself spends.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchRegistry.h"
#include "app/Runner.h"
#include "bot/Bot.h"
#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/DataFolder.h"
#include "state/GameStatus.h"

namespace zeplara::bench {
namespace {

constexpr int WARM_UP_FRAMES = 200;
constexpr int TIMED_FRAMES = 3000;

RunOptions levelRun(const std::string& scene, const TemporaryDataFolder& data) {
    RunOptions options;
    options.scene = scene;
    options.seed = 1;
    options.contentDir = ZEPLARA_CONTENT_DIR;
    options.dataDir = data.path().string();
    return options;
}

// The level with the most bodies and sprites when it starts.
std::string heaviestLevel() {
    std::string best = "Level_1";
    size_t most = 0;
    for (int level = 1; level <= 15; ++level) {
        const std::string scene = "Level_" + std::to_string(level);
        GameStatus::resetForTests();
        TemporaryDataFolder data;
        HeadlessRunner runner(levelRun(scene, data));
        if (!runner.start()) continue;
        size_t count = 0;
        for (GameObject* object : runner.engine().allObjects()) {
            if (object->isTemplate()) continue;
            count += object->getComponent<Body>() ? 1 : 0;
            count += object->getComponent<SpriteRenderer>() ? 1 : 0;
        }
        if (count > most) {
            most = count;
            best = scene;
        }
    }
    return best;
}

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
    const std::string scene = heaviestLevel();
    // Per frame, in microseconds.
    std::vector<double> frames;
    std::vector<double> bots;
    int timed = 0;
    // The bot may win before the frames are up: the level is started again, as a player replays.
    while (timed < TIMED_FRAMES) {
        GameStatus::resetForTests();
        TemporaryDataFolder data;
        HeadlessRunner runner(levelRun(scene, data));
        if (!runner.start()) return 0.0;
        Engine& engine = runner.engine();
        Bot bot;
        for (int frame = 0; timed < TIMED_FRAMES && !bot.finished(); ++frame) {
            const auto a = std::chrono::steady_clock::now();
            const std::vector<BotAction> actions = bot.act(engine);
            const auto b = std::chrono::steady_clock::now();
            for (const BotAction& action : actions) {
                InputEvent event;
                event.kind = action.kind == BotAction::Kind::Press     ? InputEvent::Kind::Press
                             : action.kind == BotAction::Kind::Release ? InputEvent::Kind::Release
                                                                       : InputEvent::Kind::Click;
                event.control = action.control;
                event.path = action.path;
                std::string error;
                applyInputEvent(engine, event, error);
            }
            const auto c = std::chrono::steady_clock::now();
            if (!runner.advance()) return 0.0;
            const auto d = std::chrono::steady_clock::now();
            if (frame < WARM_UP_FRAMES) continue;
            bots.push_back(1e6 * seconds(b - a));
            frames.push_back(1e6 * seconds(d - c));
            ++timed;
        }
    }
    const double frame = trimmedMean(frames);
    const double bot = trimmedMean(bots);
    std::printf("bot_step: %s, a frame %.2f us, the bot %.2f us more (medians %.2f and %.2f)\n", scene.c_str(), frame, bot,
                summarise(frames).median, summarise(bots).median);
    return frame > 0.0 ? (frame + bot) / frame : 0.0;
}

const RatioReport botStep("bot_step", botStepRatio);

}  // namespace
}  // namespace zeplara::bench
