#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The game's one clip list; every AudioController plays its clips from here.
class SoundsList final : public Component {
    ZEPLARA_COMPONENT(SoundsList)
public:
    AssetRef ballonExplosion, gemPicking, starPicking, bubblePicking, newStarSpawned, characterColision,
        balloonColision, propeller, jump, startGame, enemyDeath, hitGround, hitGroundAndDestroy, gameOver,
        levelCompleted, buttonClicked, itemPurchased, buttonFailed, buttonClickedSecondary, playerRun, rocketSound,
        rocketLaunch, rocketHit, rocketExplosion, chestnutThrow, chestnutHit;

    void describe(Fields& fields) override;
};

}  // namespace zeplara
