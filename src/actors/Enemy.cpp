/*
 * Bursts a player's balloon on contact and pushes both sides with an explosion force: the enemy's
 * root body and the body of the balloon's parent. The effect is spawned where the balloon was. An
 * EnemyController on the direct parent is optional; without one the tutorial flag and the burst
 * sound are skipped.
 */
#include "actors/Enemy.h"

#include "actors/EnemyController.h"
#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "characters/CharacterRig.h"
#include "sound/AudioController.h"
#include "state/Function.h"
#include "state/Globals.h"

namespace zeplara {

namespace {

constexpr float ENEMY_RECOIL = 600.0f;

}  // namespace

void Enemy::describe(Fields& fields) { fields.add("balloonExplosion", balloonExplosion); }

void Enemy::onContactBegin(const Contact& contact) {
    GameObject* playerBalloon = contact.other.get();
    if (!playerBalloon || !playerBalloon->compareTag(Tag::PlayerBalloon)) return;
    // Two parts touching the same balloon in one step burst it once.
    if (playerBalloon->destroyed()) return;
    GameObject* root = gameObject().parent();
    EnemyController* controller = root ? root->getComponent<EnemyController>() : nullptr;
    const Vec3 balloonAt = playerBalloon->position();
    if (controller) controller->tutorialChicken = false;
    // The balloon's position is the blast centre for the enemy, this part's position the one for
    // the player.
    if (Body* enemyBody = CharacterRig::bodyOf(root)) {
        Function::AddExplosionForce(*enemyBody, ENEMY_RECOIL, balloonAt, Function::BLAST_REACH);
    }
    if (Body* playerBody = CharacterRig::bodyOf(playerBalloon->parent())) {
        Function::AddExplosionForce(*playerBody, static_cast<float>(Globals::playerExplosionRecoil),
                                    gameObject().position(), Function::BLAST_REACH);
    }
    engine().instantiate(balloonExplosion, balloonAt);
    if (controller) {
        if (GameObject* enemyBalloon = controller->balloon.get()) {
            if (auto* sound = enemyBalloon->getComponent<AudioController>()) sound->playBalloonExplosion();
        }
    }
    // Comes last, since the player's body is reached through the balloon's parent.
    engine().destroy(*playerBalloon);
}

}  // namespace zeplara
