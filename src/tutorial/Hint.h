#pragma once

#include <string>
#include <vector>

namespace zeplara {

// What a hint needs of the player besides its step.
enum class additionalConditions { none = 0, playerHasMoney = 1, playerHasNr9Upgrade = 2, playerHasNr10Upgrade = 3 };

// One tip: its number (also its place in the table and in the shown flags), the scene step it
// shows at (-1: only when asked for), its text, its extra requirement, and whether it shows on
// every visit instead of once per player.
struct Hint {
    int number = 0;
    int timeShow = -1;
    std::string description;
    additionalConditions additionalCondition = additionalConditions::none;
    bool displayAgain = false;

    Hint() = default;
    Hint(int number, int timeShow, std::string description);
    Hint(int number, int timeShow, std::string description, additionalConditions additionalCondition);
    Hint(int number, int timeShow, std::string description, bool displayAgain);
};

// The game's nineteen hints, by number.
std::vector<Hint> hintTable();

}  // namespace zeplara
