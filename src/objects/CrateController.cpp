/*
 * Turns what a crate touches into one of three results: a burst balloon, an eliminated enemy or a
 * broken crate. Solid contacts are judged by relative speed, trigger overlaps by the crate's own
 * speed, and both lead to the same enemy routine. An optional timer in the step can also break the
 * crate. The sound component is the parent's, so a crate without a parent works silently.
 */
#include "objects/CrateController.h"

#include <cmath>

#include "characters/CharacterRig.h"
#include "characters/EnemyDefeat.h"
#include "characters/EnemyWorth.h"
#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"
#include "state/Function.h"
#include "state/Globals.h"

namespace zeplara {

void CrateController::describe(Fields& fields) {
    fields.add("explosionForce", explosionForce)
        .add("explosionRadius", explosionRadius)
        .add("gameController", gameController)
        .add("explosion", explosion)
        .add("balloonExplosion", balloonExplosion)
        .add("collectedMoney", collectedMoney)
        .add("lowerExplosion", lowerExplosion)
        .add("destroyAfterTime", destroyAfterTime);
}

AudioController* CrateController::sound() const {
    GameObject* holder = gameObject().parent();
    return holder ? holder->getComponent<AudioController>() : nullptr;
}

void CrateController::InstantiateExplosion() { engine().instantiate(explosion, gameObject().position()); }

void CrateController::breakApart() {
    InstantiateExplosion();
    if (auto* audio = sound()) audio->playHitGroundAndDestroy();
    engine().destroy(gameObject());
}

// Pushes the crate away from the given point, and does nothing when no body is found for it.
void CrateController::pushSelf(float force, Vec3 from) {
    if (Body* body = CharacterRig::bodyOf(&gameObject())) Function::AddExplosionForce(*body, force, from, explosionRadius);
}

void CrateController::onStep() {
    // The countdown runs only while x is above 0 and pauses, without resetting, whenever the crate
    // is at or left of it.
    if (!destroyAfterTime || gameObject().position().x <= 0.0f) return;
    // Tested before the decrement: 200 counted steps pass and the crate breaks on the 201st.
    if (timeCounter-- == 0) breakApart();
}

void CrateController::onContactBegin(const Contact& contact) {
    GameObject* other = contact.other.get();
    // A crate that broke earlier in this step's events hits nothing more.
    if (!other || other->destroyed() || gameObject().destroyed()) return;
    const float v = contact.relativeVelocity.length();
    // The tag is settled before the speed, so a slow touch of a balloon or an enemy does nothing
    // at all and never falls through to the breaking or landing cases. The limits are exclusive: a
    // speed of exactly 2 does not burst a balloon.
    if (other->compareTag(Tag::PlayerBalloon) || other->compareTag(Tag::Balloon)) {
        if (v <= BALLOON_HIT_SPEED) return;
        engine().instantiate(balloonExplosion, gameObject().position());
        if (auto* audio = sound()) audio->playBalloonExplosion();
        // With lowerExplosion the crate's own force is used, 300 by default, in place of 7000.
        pushSelf(lowerExplosion ? explosionForce : BALLOON_PUSH, other->position());
        engine().destroy(*other);
    } else if (other->compareTag(Tag::EnemyBalloon) || other->compareTag(Tag::Enemy)) {
        if (v > BALLOON_HIT_SPEED) EnemyBalloonCollsion(*other);
    } else if (other->compareTag(Tag::Chestnut)) {
        // The player's own missile bounces off it.
    } else if (v > BREAK_SPEED) {
        breakApart();
    } else if (auto* audio = sound()) {
        audio->playHitGround();
    }
}

void CrateController::onTriggerEnter(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other || other->destroyed() || gameObject().destroyed()) return;
    if (!other->compareTag(Tag::EnemyBalloon) && !other->compareTag(Tag::Enemy)) return;
    const Body* body = CharacterRig::bodyOf(&gameObject());
    if (!body) return;
    const Vec2 speed = body->velocity();
    // Each axis is tested alone: a crate moving at 2.9 along both does not hit, though its total
    // speed is about 4.1, while 3.1 along one does.
    if (std::fabs(speed.x) > TRIGGER_HIT_SPEED || std::fabs(speed.y) > TRIGGER_HIT_SPEED) EnemyBalloonCollsion(*other);
}

void CrateController::EnemyBalloonCollsion(GameObject& hit) {
    // Its figure and a balloon can both be hit in one step; the enemy goes, and pays, once.
    GameObject* enemy = EnemyDefeat::enemyOf(&hit);
    // Without an enemy to eliminate there is no pay, burst or push.
    if (!enemy) return;
    // The pay and the push come from the part hit, or the figure when the enemy's root was.
    GameObject* reference = hit.parent() ? &hit : hit.child(0);
    // Kept as a value because both the pay and the later push use it. A root without children
    // falls back to its own position.
    const Vec3 at = (reference ? reference : &hit)->position();
    // An enemy worth 50 pays 100 here.
    const int value = ENEMY_PAY_FACTOR * enemy->getComponent<EnemyWorth>()->worth();
    // The callback holds references to this call's locals, so it must run before this method
    // returns. With lowerExplosion its push is half of explosionForce, 150 by default, otherwise
    // 5000.
    EnemyDefeat::eliminate(engine(), *enemy, at, value, collectedMoney, gameController,
                           EnemyDefeat::Order::PayThenBurst, [&] {
                               EnemyDefeat::burstParts(engine(), *enemy, balloonExplosion);
                               if (auto* audio = sound()) audio->playBalloonExplosion();
                               pushSelf(lowerExplosion ? explosionForce * LOWER_ENEMY_SHARE : ENEMY_PUSH, at);
                           });
}

}  // namespace zeplara
