#pragma once

namespace zeplara {

// The tutorial scene's class-wide flag: true only during the physics steps in which its enemy
// hints or scripted demonstration run, so the player's key reading ignores the keyboard then.
class Tutorial final {
public:
    static bool isVideoTutorialPlayedNow;
};

}  // namespace zeplara
