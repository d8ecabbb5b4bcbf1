#pragma once

namespace zeplara {

// The parts of a level beside its GameController (the HUD, the lives) that take part when the
// controller pays money or ends a won level. They sit above the scene flow, so the controller
// finds them by this interface instead of by name.
class LevelListener {
public:
    virtual ~LevelListener() = default;
    // Money was paid; `moneyAmount` is the player's money after it.
    virtual void moneyPaid(int moneyAmount) {}
    virtual void levelWon() {}
};

}  // namespace zeplara
