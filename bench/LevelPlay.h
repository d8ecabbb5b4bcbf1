#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "platform/services/DataFolder.h"

namespace zeplara {
class Bot;
class Engine;
struct BotAction;
}  // namespace zeplara

namespace zeplara::bench {

// A level run as the benchmarks start it: seed 1, the build's content, a fresh data folder.
RunOptions levelRun(const std::string& scene, const TemporaryDataFolder& data);

// The level with the most bodies and sprites when it starts, counted over Level_1 … Level_15
// (found once a run).
const std::string& heaviestLevel();

// What a benchmark does with one frame of a level the bot plays; `counted` is false during the
// warm-up after each start. False stops the play.
using LevelFrame = std::function<bool(GameRun& runner, Bot& bot, bool counted)>;

// A level the bot plays one frame at a time; a level the bot has won is started again, as a
// player replays. `started` is told of each start.
class LevelPlayer final {
public:
    LevelPlayer(std::string scene, std::function<void(GameRun&)> started = {});
    ~LevelPlayer();
    // Plays one frame through `frame` (starting the level first where needed); false when the
    // level does not start or the frame stops the play.
    bool next(const LevelFrame& frame);
    // Frames played past the warm-up after each start.
    int counted() const { return counted_; }

private:
    std::string scene_;
    std::function<void(GameRun&)> started_;
    // In this order, so the run goes before its data folder.
    std::unique_ptr<TemporaryDataFolder> data_;
    std::unique_ptr<GameRun> runner_;
    std::unique_ptr<Bot> bot_;
    int sinceStart_ = 0;
    int counted_ = 0;
};

// Plays `scene` as LevelPlayer does until `countedFrames` frames past the warm-ups were run.
// False when the level does not start or a frame stops the play.
bool playLevel(const std::string& scene, int countedFrames, const std::function<void(GameRun&)>& started,
               const LevelFrame& frame);

// Hands the bot's presses and clicks to the engine as a player's input.
void applyBotActions(Engine& engine, const std::vector<BotAction>& actions);

}  // namespace zeplara::bench
