#pragma once

namespace zeplara {

class GameObject;

// What a sounding object asks for the level's player of the moment (the lives component knows
// it), to follow the player's height; the one who knows sits above the sounds.
class CurrentPlayer {
public:
    virtual ~CurrentPlayer() = default;
    // Null when there is no player just now.
    virtual GameObject* currentPlayerObject() const = 0;
};

}  // namespace zeplara
