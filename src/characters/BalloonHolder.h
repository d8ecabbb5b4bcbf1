#pragma once

namespace zeplara {

class GameObject;

// The player as the level's hazards see it: the two balloons it hangs under, which they may
// destroy. The player notices a lost balloon by itself.
class BalloonHolder {
public:
    virtual ~BalloonHolder() = default;
    // Null when that balloon is gone.
    virtual GameObject* leftBalloon() const = 0;
    virtual GameObject* rightBalloon() const = 0;
};

}  // namespace zeplara
