/*
 * Pushes a character away from the point where its balloon touches a barrier or an untagged
 * object, then plays a sound; the body comes from the balloon's parent, and without a body or
 * AudioController that part is skipped.
 */
#include "actors/BalloonBounce.h"

#include "platform/core/Body.h"
#include "platform/core/GameObject.h"
#include "characters/CharacterRig.h"
#include "sound/AudioController.h"
#include "state/Function.h"
#include "state/Globals.h"

namespace zeplara {

void BalloonBounce::onContactBegin(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other || !(other->compareTag(Tag::Barrier) || other->compareTag(Tag::Untagged))) return;
    if (Body* character = CharacterRig::bodyOf(gameObject().parent())) {
        Function::AddExplosionForce(*character, PUSH, gameObject().position(), Function::BLAST_REACH);
    }
    if (auto* sound = gameObject().getComponent<AudioController>()) sound->playBallonColision();
}

}  // namespace zeplara
