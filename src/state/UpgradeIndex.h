#pragma once

#include "state/Globals.h"

namespace zeplara {

// The ten shop upgrades by their index in the bought flags (GameStatus) and in the shop's table.
struct UpgradeIndex final {
    enum : int {
        FasterRunning = 0,
        HorizontalAcceleration = 1,
        Jumping = 2,
        HorizontalSpeed = 3,
        AdditionalBalloon = 4,
        VerticalAcceleration = 5,
        LessExplosionRecoil = 6,
        VerticalSpeed = 7,
        ChestnutsShooting = 8,
        SpecialWeapon = 9,
    };
};
static_assert(UpgradeIndex::SpecialWeapon + 1 == Globals::numberOfUpgrades, "one index per upgrade");

}  // namespace zeplara
