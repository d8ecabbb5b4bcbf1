/*
 * Wobbles and turns a bubble, and bursts it on touch. A touch goes through onTriggerEnter to
 * DestroyBubble, which pays and starts a countdown; onStep runs it down, shows the money text
 * unless the water took the bubble, and destroys the object.
 */
#include "objects/BubbleController.h"

#include <string>

#include "characters/CharacterRig.h"
#include "characters/CollectedMoneyController.h"
#include "characters/LevelReward.h"
#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "platform/ui/Animator.h"
#include "sound/AudioController.h"
#include "state/GameController.h"
#include "state/GameStatus.h"

namespace zeplara {

void BubbleController::describe(Fields& fields) {
    fields.add("collectedMoney", collectedMoney).add("gameController", gameController);
}

void BubbleController::DestroyBubble(bool addMoney) {
    if (addMoney) {
        // The money goes to the game controller if there is one; the level score rises either way.
        if (GameController* controller = LevelReward::gameControllerOf(engine(), gameController)) {
            controller->addMoney(itemMoneyValue);
        }
        GameStatus::addLevelScore(itemMoneyValue);
    } else {
        destroyedByWater = true;
    }
    if (GameObject* picture = gameObject().child(0)) {
        if (auto* burst = picture->getComponent<Animator>()) burst->setEnabled(true);
    }
    destroyCounter = BURST_STEPS;
    // Keeps onTriggerEnter from paying a second time while the burst plays.
    wasTouched = true;
    if (auto* sound = gameObject().getComponent<AudioController>()) sound->playBubblePicking();
}

void BubbleController::onStep() {
    GameObject& self = gameObject();
    // Set to 13 by a burst, the count reaches 0 on the 13th step. A resting 0 is skipped, so an
    // untouched bubble is not destroyed here.
    if (destroyCounter > 0 && --destroyCounter == 0) {
        if (!destroyedByWater) {
            if (GameObject* shown = engine().instantiate(collectedMoney, self.position())) {
                if (auto* money = shown->getComponent<CollectedMoneyController>()) {
                    money->setText(std::to_string(itemMoneyValue));
                }
            }
        }
        engine().destroy(self);
    }

    Vec3 scale = self.localScale();
    // The count runs from -10 to 10: ten steps narrow the bubble by 0.09 in all, one leaves it,
    // ten widen it by 0.09. Each round of 21 steps thus ends at the starting width.
    if (counter > 0) scale.x += WOBBLE_PER_STEP;
    if (counter < 0) scale.x -= WOBBLE_PER_STEP;
    self.setLocalScale(scale);
    counter = counter == WOBBLE_LIMIT ? -WOBBLE_LIMIT : counter + 1.0f;

    CharacterRig::setVelocity(body_.of(&self), {0.0f, 0.0f});

    if (GameObject* picture = self.child(0)) picture->setEulerAngles({0.0f, 0.0f, 0.0f});
    self.setEulerAngles({0.0f, 0.0f, rotationCounter});
    rotationCounter += TURN_PER_STEP;

    const Vec3 at = self.position();
    if (at.y < LOST_BELOW_Y && at.x > LOST_RIGHT_OF_X) engine().destroy(self);
}

void BubbleController::onTriggerEnter(const Contact& contact) {
    const GameObject* other = contact.other.get();
    if (!other) return;
    if (!wasTouched && (other->compareTag(Tag::Player) || other->compareTag(Tag::PlayerBalloon) ||
                        other->compareTag(Tag::Crate))) {
        DestroyBubble(true);
        return;
    }
    if (other->compareTag(Tag::Barrier) && gameObject().position().y < 0.0f) engine().destroy(gameObject());
}

}  // namespace zeplara
