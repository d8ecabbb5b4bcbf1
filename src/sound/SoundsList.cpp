/*
 * Ties each clip field to the key that content files set it by, so that AudioController can then
 * pick clips by pointer to member.
 */
#include "sound/SoundsList.h"

namespace zeplara {

void SoundsList::describe(Fields& fields) {
    // The strings are the keys content files must use, spelled exactly as here, including
    // ballonExplosion and characterColision. Renaming a C++ field does not require a new key, but
    // changing a key breaks the content that uses it. A new clip needs a line here as well as a
    // field, or content cannot set it.
    fields.addAsset("ballonExplosion", "clip", ballonExplosion)
        .addAsset("gemPicking", "clip", gemPicking)
        .addAsset("starPicking", "clip", starPicking)
        .addAsset("bubblePicking", "clip", bubblePicking)
        .addAsset("newStarSpawned", "clip", newStarSpawned)
        .addAsset("characterColision", "clip", characterColision)
        .addAsset("balloonColision", "clip", balloonColision)
        .addAsset("propeller", "clip", propeller)
        .addAsset("jump", "clip", jump)
        .addAsset("startGame", "clip", startGame)
        .addAsset("enemyDeath", "clip", enemyDeath)
        .addAsset("hitGround", "clip", hitGround)
        .addAsset("hitGroundAndDestroy", "clip", hitGroundAndDestroy)
        .addAsset("gameOver", "clip", gameOver)
        .addAsset("levelCompleted", "clip", levelCompleted)
        .addAsset("buttonClicked", "clip", buttonClicked)
        .addAsset("itemPurchased", "clip", itemPurchased)
        .addAsset("buttonFailed", "clip", buttonFailed)
        .addAsset("buttonClickedSecondary", "clip", buttonClickedSecondary)
        .addAsset("playerRun", "clip", playerRun)
        .addAsset("rocketSound", "clip", rocketSound)
        .addAsset("rocketLaunch", "clip", rocketLaunch)
        .addAsset("rocketHit", "clip", rocketHit)
        .addAsset("rocketExplosion", "clip", rocketExplosion)
        .addAsset("chestnutThrow", "clip", chestnutThrow)
        .addAsset("chestnutHit", "clip", chestnutHit);
}

}  // namespace zeplara
