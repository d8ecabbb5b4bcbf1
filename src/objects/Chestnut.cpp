/*
 * Runs a thrown chestnut until its removal. The step counts its life down and applies the water's
 * brake, while contacts and triggers pop balloons, throw the chestnut back and set hitTheWater for
 * the steps that follow. Sounds go to the current player's component, which is looked up for each
 * one and may be null.
 */
#include "objects/Chestnut.h"

#include "characters/EnemyDefeat.h"
#include "objects/PlayerReach.h"
#include "platform/core/Body.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"
#include "state/Function.h"
#include "state/Globals.h"

namespace zeplara {

void Chestnut::describe(Fields& fields) {
    fields.add("timeCounter", timeCounter)
        .add("balloonExplosion", balloonExplosion)
        .add("gameController", gameController)
        .add("collectedMoney", collectedMoney)
        .add("hitTheWater", hitTheWater);
}

AudioController* Chestnut::sound() const { return PlayerReach::soundOf(engine(), gameController); }

void Chestnut::onStep() {
    // The test reads the value before the decrement: a start of 200 gives 200 full steps and
    // removal on the 201st.
    if (timeCounter-- == 0) {
        engine().destroy(gameObject());
        return;
    }
    // From 200 the fifth step leaves 195 here and cuts the torque. A start of 195 or less never
    // meets this value, so the torque stays.
    if (timeCounter == SPIN_STOPS_AT) {
        if (auto* spin = gameObject().getComponent<ConstantForce>()) spin->torque = 0.0f;
    }
    // The brake compounds on each step: after ten of them about 0.35 of the speed is left, other
    // forces aside.
    if (hitTheWater) {
        if (Body* own = gameObject().getComponent<Body>()) own->setVelocity(own->velocity() * WATER_BRAKE);
    }
}

void Chestnut::hit(GameObject& other) {
    engine().instantiate(balloonExplosion, other.position());
    bounceOff(other);
}

void Chestnut::bounceOff(GameObject& other) {
    if (AudioController* player = sound()) player->playBalloonExplosion();
    if (Body* own = gameObject().getComponent<Body>())
        Function::AddExplosionForce(*own, BOUNCE_FORCE, other.position(), Function::BLAST_REACH);
}

void Chestnut::popEnemyBalloon(GameObject& enemyBalloon) {
    // Only a pop that took effect throws the chestnut back.
    if (EnemyDefeat::popBalloon(engine(), enemyBalloon, balloonExplosion, collectedMoney, gameController,
                                EnemyDefeat::Order::BurstThenPay)) {
        bounceOff(enemyBalloon);
    }
}

void Chestnut::onContactBegin(const Contact& contact) {
    GameObject* other = contact.other.get();
    // A chestnut that went this step touches nothing more; a free balloon that popped itself
    // on it first still throws it back.
    if (!other || gameObject().destroyed()) return;
    if (other->compareTag(Tag::EnemyBalloon)) {
        popEnemyBalloon(*other);
        return;
    }
    if (other->compareTag(Tag::Balloon) || other->compareTag(Tag::PlayerBalloon)) {
        hit(*other);
        // Removed last, since hit reads the balloon's position; one that already popped itself is
        // not destroyed again.
        if (!other->destroyed()) engine().destroy(*other);
        return;
    }
    if (other->compareTag(Tag::WaterLine)) {
        if (AudioController* player = sound()) player->playChestnutHit();
        hitTheWater = true;
        return;
    }
    // Height counts only at a contact, and only after balloons and water have been ruled out.
    if (gameObject().position().y < LOST_BELOW) {
        engine().destroy(gameObject());
        return;
    }
    if (AudioController* player = sound()) player->playChestnutHit();
}

void Chestnut::onTriggerEnter(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other || other->destroyed() || gameObject().destroyed()) return;
    if (other->compareTag(Tag::EnemyBalloon)) popEnemyBalloon(*other);
}

}  // namespace zeplara
