#pragma once

#include <nlohmann/json.hpp>

namespace zeplara {

class Engine;

// What a bot needs to find its way through the menus: the player's lasting state and every
// button on the active screen that could be pressed now, with the path a scripted click takes.
nlohmann::json stateSummary();
nlohmann::json buttonsSummary(const Engine& engine);

}  // namespace zeplara
