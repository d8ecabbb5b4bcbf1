#pragma once

namespace zeplara {

// A character that others can defeat by popping its balloons (an enemy). The player asks it
// whether any are left, from below the folder that defines the enemies.
class BalloonCarrier {
public:
    virtual ~BalloonCarrier() = default;
    virtual bool AreAllBallonsDestroyed() const = 0;
};

}  // namespace zeplara
