#pragma once

#include <nlohmann/json.hpp>

namespace zeplara {

class Engine;

// A summary's number, rounded so that summaries stay readable; the run itself is exact and
// repeatable anyway.
double summaryNumber(float value);

// Adds what the game's own components say to a run's summary: money, the level's score, the
// enemies left, the clock's scale, lives and open panels, the current player, the player's
// lasting "state" and the "buttons" that can be pressed now.
void addGameplaySummary(Engine& engine, nlohmann::json& out);

}  // namespace zeplara
