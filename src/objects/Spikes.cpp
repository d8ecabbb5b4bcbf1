/*
 * Bursts the player's balloons on touch, by one of two paths chosen by the tag of what entered.
 * The body loses whichever balloons are left and gets no push, while a single balloon is lost with
 * a recoil on its owner. Other objects pass without effect.
 */
#include "objects/Spikes.h"

#include "characters/BalloonHolder.h"
#include "characters/CharacterRig.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"
#include "state/Function.h"
#include "state/Globals.h"

namespace zeplara {

namespace {


}  // namespace

void Spikes::describe(Fields& fields) { fields.add("balloonExplosion", balloonExplosion); }

void Spikes::burst(GameObject* balloon) {
    // Either side may have no balloon, or one that already burst earlier in the step; neither
    // bursts again.
    if (!balloon || balloon->destroyed()) return;
    engine().instantiate(balloonExplosion, balloon->position());
    if (auto* sound = gameObject().getComponent<AudioController>()) sound->playBalloonExplosion();
    engine().destroy(*balloon);
}

void Spikes::onTriggerEnter(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other || other->destroyed()) return;
    if (other->compareTag(Tag::Player)) {
        BalloonHolder* player = other->getComponent<BalloonHolder>();
        if (!player) return;
        burst(player->leftBalloon());
        burst(player->rightBalloon());
        return;
    }
    if (!other->compareTag(Tag::PlayerBalloon)) return;
    engine().instantiate(balloonExplosion, other->position());
    // The balloon's parent is the player who carries it, and the recoil pushes away from the
    // spikes' position, not the balloon's.
    if (Body* player = CharacterRig::bodyOf(other->parent())) {
        Function::AddExplosionForce(*player, static_cast<float>(Globals::playerExplosionRecoil),
                                    gameObject().position(), Function::BLAST_REACH);
    }
    if (auto* sound = gameObject().getComponent<AudioController>()) sound->playBalloonExplosion();
    engine().destroy(*other);
}

}  // namespace zeplara
