/*
 * Flies a rocket under a constant thrust, with its horizontal speed capped and a wobble added to
 * its position. A contact either eliminates an enemy or stops the rocket, and both ways set done_
 * before the object is destroyed, so further contacts in that step are ignored. A strike that
 * finds nothing left to eliminate leaves done_ unset and the rocket flies on.
 */
#include "objects/Rocket.h"

#include <string>

#include "characters/EnemyWorth.h"
#include "characters/EnemyDefeat.h"
#include "objects/PlayerReach.h"
#include "platform/core/Body.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"
#include "state/Globals.h"

namespace zeplara {

// One value shared by all rockets, so changing it changes the cap for each of them.
float Rocket::MAX_SPEED_HORIZONTAL = 2.0f;

void Rocket::describe(Fields& fields) {
    fields.add("force", force)
        .add("gameController", gameController)
        .add("collectedMoney", collectedMoney)
        .add("balloonExplosion", balloonExplosion)
        .add("timeCounter", timeCounter);
}

AudioController* Rocket::sound() const { return PlayerReach::soundOf(engine(), gameController); }

// Sets the thrust from the current force, so a force changed afterwards needs another call to take
// effect.
void Rocket::SetDirection(bool rightDirection) {
    if (auto* thrust = gameObject().getComponent<ConstantForce>())
        thrust->force = {rightDirection ? force : -force, 0.0f};
    // The art faces left.
    gameObject().setLocalEulerAngles({0.0f, rightDirection ? 180.0f : 0.0f, 0.0f});
}

void Rocket::onStep() {
    if (Body* own = gameObject().getComponent<Body>()) {
        Vec2 v = own->velocity();
        if (v.x > MAX_SPEED_HORIZONTAL) v.x = MAX_SPEED_HORIZONTAL;
        if (v.x < -MAX_SPEED_HORIZONTAL) v.x = -MAX_SPEED_HORIZONTAL;
        // The vertical speed is kept, and the velocity is written back only when the cap changed
        // it.
        if (v.x != own->velocity().x) own->setVelocity(v);
    }
    ++timeCounter;
    Vec3 at = gameObject().localPosition();
    // Remainders 0 to 4 move it down and 5 to 9 up, so ten steps add up to no drift. A negative
    // start would move it down on each step until the counter reaches 5.
    at.y += timeCounter % WOBBLE_PERIOD >= WOBBLE_PERIOD / 2 ? WOBBLE_STEP : -WOBBLE_STEP;
    gameObject().setLocalPosition(at);
}

void Rocket::onContactBegin(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other || done_) return;
    if (other->compareTag(Tag::EnemyBalloon) || other->compareTag(Tag::Enemy)) {
        OnCollsion(*other);
        return;
    }
    // Touching the player or its balloons neither stops the rocket nor uses up its one strike.
    if (other->compareTag(Tag::PlayerBalloon) || other->compareTag(Tag::Player)) return;
    stop();
}

void Rocket::stop() {
    done_ = true;
    if (AudioController* player = sound()) player->playRocketHit();
    // The burst takes the rocket's own position, as it may have hit something with no balloon at
    // all.
    engine().instantiate(balloonExplosion, gameObject().position());
    engine().destroy(gameObject());
}

void Rocket::OnCollsion(GameObject& other) {
    AudioController* player = sound();
    if (other.compareTag(Tag::EnemyBalloon)) {
        // A balloon its enemy's touch or a chestnut popped this step is no longer there to strike.
        if (!EnemyDefeat::popBalloon(engine(), other, balloonExplosion, collectedMoney, gameController,
                                     EnemyDefeat::Order::BurstThenPay)) {
            return;
        }
        if (player) player->playBalloonExplosion();
    } else {
        GameObject* enemy = EnemyDefeat::enemyOf(&other);
        // Returning before done_ is set lets the rocket still strike something else.
        if (!enemy) return;
        // Pays the enemy's plain worth, at the position of the part that was hit.
        EnemyDefeat::eliminate(engine(), *enemy, other.position(), enemy->getComponent<EnemyWorth>()->worth(),
                               collectedMoney, gameController, EnemyDefeat::Order::BurstThenPay, [&] {
                                   EnemyDefeat::burstParts(engine(), *enemy, balloonExplosion);
                                   if (player) player->playRocketExplosion();
                               });
    }
    done_ = true;
    if (player) player->playBalloonExplosion();
    engine().destroy(gameObject());
}

}  // namespace zeplara
