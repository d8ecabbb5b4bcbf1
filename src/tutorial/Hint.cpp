/*
 * Holds the texts and rules of the game's tips and the constructors that build them. The table is
 * a plain list made anew at each call; HintsController takes a copy when it starts and looks tips
 * up by position, so a tip's place in the list has to equal its number.
 */
#include "tutorial/Hint.h"

#include <string>
#include <utility>

#include "level/GameOverBallonsCollected.h"

namespace zeplara {

Hint::Hint(int number, int timeShow, std::string description)
    : number(number), timeShow(timeShow), description(std::move(description)) {}

// A scoped enum does not convert to bool, so the type of the fourth argument alone picks between
// this constructor and the next. Hints built here keep displayAgain false and so show once per
// player.
Hint::Hint(int number, int timeShow, std::string description, additionalConditions additionalCondition)
    : number(number),
      timeShow(timeShow),
      description(std::move(description)),
      additionalCondition(additionalCondition) {}

// The extra requirement stays at none: no constructor sets both a requirement and displayAgain.
Hint::Hint(int number, int timeShow, std::string description, bool displayAgain)
    : number(number), timeShow(timeShow), description(std::move(description)), displayAgain(displayAgain) {}

std::vector<Hint> hintTable() {
    using C = additionalConditions;
    // New entries belong at the end, with Globals::numberOfHints raised to match, because the
    // number also selects the shown flag. A step has to lie from 1 to 301 to be reached by the
    // timer: hint 1 appears at step 250, while the entries with -1 appear only on request.
    return {
        Hint(0, 200,
             "To win this level, you have to eliminate all your enemies. First try to break enemy balloons. "
             "Then touch enemy to eliminate him forever."),
        Hint(1, 250, "Additionally, you can try to collect bonus stars to get more money."),
        Hint(2, 50,
             "Try to finish Level 1 to earn your first money. With collected money, you can buy locked levels "
             "and upgrades."),
        Hint(3, 100, "You can play unlocked levels as many times as you want to collect more money.",
             C::playerHasMoney),
        Hint(4, 50, "Buy some upgrades to improve your character. Tap upgrade icons to read more about it."),
        Hint(5, 60,
             "Use crates against enemies. Try to push and drop crate to the enemy to eliminate him and get 2x "
             "money."),
        Hint(6, 50, "Fly through starry sky. Avoid white stars. Try to collect gems for more money."),
        Hint(7, 50, "Fly up to get out. The water level will keep rising. Be fast because you could drown."),
        Hint(8, 50, "Balloons are explosive. Drop crate to balloon to fire toward the opponent.", true),
        Hint(9, -1, "Hold arrow buttons to move left, right, or up.", true),
        Hint(10, 60, "Tap X button to throw razored chestnut.", C::playerHasNr9Upgrade),
        Hint(11, 100, "Hold X button to release deadly hornet.", C::playerHasNr10Upgrade),
        Hint(12, 60,
             "To win this level, you have to destroy " + std::to_string(GameOverBallonsCollected::BALLOONS_TO_WIN) +
                 " balloons.",
             true),
        Hint(13, -1, "Try to touch enemy balloon to pierce him.", true),
        Hint(14, -1, "Then, touch enemy to eliminate him forever.", true),
        Hint(15, -1, "Try to collect golden stars.", true),
        Hint(16, -1, "Now your turn!", true),
        Hint(17, -1, "This is your enemy.", true),
        Hint(18, -1, "Use left, right, up arrows to catch the stars.", true),
    };
}

}  // namespace zeplara
