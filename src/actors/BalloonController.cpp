/*
 * Moves a balloon and decides how it ends. Each step it first grows, then rises unless static. A
 * touch is sorted by the other object's tag: the player's side and missiles burst it for a reward,
 * enemies burst it without one, and a barrier removes it silently. The combo and its timer are
 * static, shared by all balloons, so popping one raises the value of the next.
 */
#include "actors/BalloonController.h"

#include "characters/LevelReward.h"
#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "characters/CharacterRig.h"
#include "player/PlayerController.h"
#include "sound/AudioController.h"
#include "state/Function.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {

int BalloonController::comboCounter = 1;
int BalloonController::bonusTimeCounter = 0;

namespace {

constexpr float START_SCALE = 0.01f;
constexpr float GROWTH_PER_STEP = 0.017f;
constexpr Vec2 GROWING_VELOCITY{0.0f, 0.25f};
constexpr Vec2 RISING_VELOCITY{0.0f, 0.6f};
constexpr float ENEMY_PUSH = 500.0f;
constexpr float MONEY_TEXT_DEPTH = -1.0f;

}  // namespace

void BalloonController::describe(Fields& fields) {
    fields.add("explosionRadius", explosionRadius)
        .add("balloonExplosion", balloonExplosion)
        .add("staticBalloon", staticBalloon)
        .add("rewardedBalloon", rewardedBalloon)
        .add("collectedMoney", collectedMoney)
        .add("gameController", gameController)
        .add("decreaseBonusCounter", decreaseBonusCounter);
}

void BalloonController::onCreate() {
    if (resizeCounter > 0) gameObject().setLocalScale({START_SCALE, START_SCALE, START_SCALE});
    // Every new balloon ends the running combo.
    comboCounter = 1;
    bonusTimeCounter = 0;
}

void BalloonController::onStep() {
    Body* body = body_.of(&gameObject());
    // Growth adds 0.017 per step, so 30 steps take the scale from 0.01 to 0.52.
    if (resizeCounter-- > 0) {
        if (body) body->setVelocity(GROWING_VELOCITY);
        const Vec3 s = gameObject().localScale();
        gameObject().setLocalScale({s.x + GROWTH_PER_STEP, s.y + GROWTH_PER_STEP, s.z + GROWTH_PER_STEP});
    } else if (!staticBalloon && body) {
        body->setVelocity(RISING_VELOCITY);
    }
    // The timer is shared, so each balloon with this flag set takes one off per step; at zero the
    // multiplier returns to 1.
    if (decreaseBonusCounter && bonusTimeCounter > 0) {
        if (--bonusTimeCounter == 0) comboCounter = 1;
    }
}

int BalloonController::GetBalloonValue() const { return Value::Balloon * comboCounter; }

void BalloonController::AddCombo() {
    comboCounter += 1;
    bonusTimeCounter = COMBO_TIME;
}

// Payment comes before the combo grows: from a fresh combo the first balloon pays Value::Balloon
// once, the second twice that.
void BalloonController::RewardBalloon() {
    if (!rewardedBalloon) return;
    GameStatus::AddBalloonsCollected();
    const Vec3 at = gameObject().position();
    LevelReward::pay(engine(), collectedMoney, {at.x, at.y, MONEY_TEXT_DEPTH}, gameController, GetBalloonValue(),
                     comboCounter);
    AddCombo();
}

// The body and both held balloons are pushed separately; parts without a live object or body are
// skipped.
void BalloonController::pushPlayer(GameObject& playerRoot) {
    const Vec3 at = gameObject().position();
    const float recoil = static_cast<float>(Globals::playerExplosionRecoil);
    auto push = [&](GameObject* part) {
        if (Body* partBody = CharacterRig::bodyOf(part)) Function::AddExplosionForce(*partBody, recoil, at, explosionRadius);
    };
    push(&playerRoot);
    const PlayerController* player = playerRoot.getComponent<PlayerController>();
    if (!player) return;
    push(CharacterRig::live(player->balloonLeft));
    push(CharacterRig::live(player->balloonRight));
}

void BalloonController::burst() {
    engine().instantiate(balloonExplosion, gameObject().position());
    // The sound comes from the parent, which is not destroyed here; a balloon without one bursts
    // silently.
    GameObject* holder = gameObject().parent();
    if (auto* sound = holder ? holder->getComponent<AudioController>() : nullptr) sound->playBalloonExplosion();
}

void BalloonController::destroySelf() {
    // Set at once, so that later contacts of this balloon are ignored by both contact handlers.
    popped_ = true;
    engine().destroy(gameObject());
}

void BalloonController::onContactBegin(const Contact& contact) {
    GameObject* other = contact.other.get();
    // Two touches in one step (the player and its balloon) pop it, and pay, once.
    if (!other || popped_) return;
    if (other->compareTag(Tag::Player)) {
        pushPlayer(other->root());
    } else if (other->compareTag(Tag::PlayerBalloon)) {
        if (GameObject* owner = other->parent()) pushPlayer(*owner);
    } else if (other->compareTag(Tag::Chestnut) || other->compareTag(Tag::Rocket)) {
        // No push: missiles pop it where it is.
    } else if (other->compareTag(Tag::Enemy) || other->compareTag(Tag::EnemyBalloon)) {
        if (Body* touching = CharacterRig::bodyOf(contact.otherBody.get())) {
            Function::AddExplosionForce(*touching, ENEMY_PUSH, gameObject().position(), Function::BLAST_REACH);
        }
        burst();
        destroySelf();
        return;
    } else if (other->compareTag(Tag::Barrier)) {
        destroySelf();
        return;
    } else {
        return;
    }
    // Burst and reward read the balloon's position and parent, so destruction comes last.
    burst();
    RewardBalloon();
    destroySelf();
}

// Spikes are met as triggers, not contacts, and burst the balloon without reward.
void BalloonController::onTriggerEnter(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other || popped_ || !other->compareTag(Tag::Spikes)) return;
    burst();
    destroySelf();
}

}  // namespace zeplara
