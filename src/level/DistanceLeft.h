#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Registry.h"

namespace zeplara {

class GameOverPlayerDead;

// Shows how much of a journey level is left, as "Distance: N%", from the player's position.
class DistanceLeft final : public Component {
    ZEPLARA_COMPONENT(DistanceLeft)
public:
    ObjectRef player;
    // False measures the climb instead of the way across.
    bool horizontal = true;

    static constexpr float HORIZONTAL_END = 31.5f;
    static constexpr float HORIZONTAL_LENGTH = 34.3f;
    static constexpr float VERTICAL_END = 13.58f;
    static constexpr float VERTICAL_LENGTH = 14.5f;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;

    // The text for a player at (x, y).
    static std::string distanceText(float x, float y, bool horizontal);

private:
    GameObject* followedPlayer();
    // The level's lives component, which knows the player that replaced the first one.
    Handle<GameOverPlayerDead> lives_;
};

}  // namespace zeplara
