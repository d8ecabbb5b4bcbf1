#pragma once

#include <functional>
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

// Plays `scene` with the bot until `countedFrames` frames past the warm-ups were run; a level
// the bot has won is started again, as a player replays. `started` is told of each start.
// False when the level does not start or a frame stops the play.
bool playLevel(const std::string& scene, int countedFrames, const std::function<void(GameRun&)>& started,
               const LevelFrame& frame);

// Hands the bot's presses and clicks to the engine as a player's input.
void applyBotActions(Engine& engine, const std::vector<BotAction>& actions);

}  // namespace zeplara::bench
