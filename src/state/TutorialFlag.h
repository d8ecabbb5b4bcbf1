#pragma once

namespace zeplara {

// The tutorial scene's class-wide flag: true only during the physics steps in which its enemy
// hints or scripted demonstration run, so the player's key reading ignores the keyboard then.
// It lives down here so the player can read it; the tutorial component (src/tutorial) sets it
// and offers it as Tutorial::isVideoTutorialPlayedNow.
class TutorialFlag final {
public:
    static bool isVideoTutorialPlayedNow;
};

}  // namespace zeplara
