#pragma once

#include <string>

#include "platform/base/Math.h"

namespace zeplara {

class Body;

// Stateless helpers shared by the game.
class Function final {
public:
    // How far the game's blasts, bounces and recoils reach.
    static constexpr float BLAST_REACH = 10.0f;

    // True when neither weapon upgrade (the chestnut, the special weapon) is owned.
    static bool ShouldBePowerButtonDisabled();
    static bool IsTagBalloon(const std::string& tag);
    // Pushes `body` away from `expPosition` with a force that falls off linearly to 0 at
    // `expRadius`, as a force over the next step. A radius of 0 or less pushes nothing.
    static void AddExplosionForce(Body& body, float expForce, Vec3 expPosition, float expRadius);
};

}  // namespace zeplara
