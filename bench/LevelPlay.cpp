/*
 * Plays levels with the bot for benchmarks to time, and picks the level with the most bodies and
 * sprites. LevelPlayer starts a run when there is none or the bot has finished, then hands each
 * frame to the caller's callback, which does the frame's work and decides whether to go on.
 * GameStatus outlives a run, so it is reset before each start.
 */
#include "LevelPlay.h"

#include "app/BotRun.h"
#include "bot/Bot.h"
#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "platform/ui/SpriteRenderer.h"
#include "state/GameStatus.h"

namespace zeplara::bench {

RunOptions levelRun(const std::string& scene, const TemporaryDataFolder& data) {
    RunOptions options;
    options.scene = scene;
    options.seed = 1;
    options.contentDir = ZEPLARA_CONTENT_DIR;
    // Only the path is passed on, so the folder must outlive the run started from these options.
    options.dataDir = data.path().string();
    return options;
}

const std::string& heaviestLevel() {
    static const std::string found = [] {
        std::string best = "Level_1";
        size_t most = 0;
        for (int level = 1; level <= 15; ++level) {
            const std::string scene = "Level_" + std::to_string(level);
            GameStatus::resetForTests();
            TemporaryDataFolder data;
            GameRun runner(levelRun(scene, data));
            if (!runner.start()) continue;
            size_t count = 0;
            for (GameObject* object : runner.engine().allObjects()) {
                if (object->isTemplate()) continue;
                // An object with both a body and a sprite counts twice.
                count += object->getComponent<Body>() ? 1 : 0;
                count += object->getComponent<SpriteRenderer>() ? 1 : 0;
            }
            // On a tie the earlier level stays.
            if (count > most) {
                most = count;
                best = scene;
            }
        }
        return best;
    }();
    return found;
}

constexpr int WARM_UP_FRAMES = 200;

LevelPlayer::LevelPlayer(std::string scene, std::function<void(GameRun&)> started)
    : scene_(std::move(scene)), started_(std::move(started)) {}

// Defined here, where Bot is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete it.
LevelPlayer::~LevelPlayer() = default;

bool LevelPlayer::next(const LevelFrame& frame) {
    if (!runner_ || bot_->finished()) {
        bot_.reset();
        runner_.reset();
        data_.reset();
        GameStatus::resetForTests();
        data_ = std::make_unique<TemporaryDataFolder>();
        runner_ = std::make_unique<GameRun>(levelRun(scene_, *data_));
        if (!runner_->start()) return false;
        if (started_) started_(*runner_);
        bot_ = std::make_unique<Bot>();
        sinceStart_ = 0;
    }
    // The first 200 frames after each start do not count; the 201st is the first that does.
    const bool counts = sinceStart_++ >= WARM_UP_FRAMES;
    if (!frame(*runner_, *bot_, counts)) return false;
    counted_ += counts ? 1 : 0;
    return true;
}

bool playLevel(const std::string& scene, int countedFrames, const std::function<void(GameRun&)>& started,
               const LevelFrame& frame) {
    LevelPlayer player(scene, started);
    // Each replay warms up again: if the bot won after 700 frames, 1000 counted frames would take
    // two plays.
    while (player.counted() < countedFrames) {
        if (!player.next(frame)) return false;
    }
    return true;
}

void applyBotActions(Engine& engine, const std::vector<BotAction>& actions) {
    for (const BotAction& action : actions) {
        std::string error;
        applyInputEvent(engine, inputEventOf(action), error);
    }
}

}  // namespace zeplara::bench
