/*
 * Moves the star by a fixed step in each onStep, counts down to switching its Animator on, and
 * destroys both balloons of a player that touches it. onStart draws the countdown and turns the
 * Animator off, so it has to run before the first onStep. The swing and the countdown keep
 * separate counters.
 */
#include "objects/StarController.h"

#include <cmath>

#include "characters/BalloonHolder.h"
#include "objects/PlayerReach.h"
#include "platform/core/Engine.h"
#include "platform/ui/Animator.h"
#include "state/Globals.h"

namespace zeplara {

void StarController::describe(Fields& fields) {
    fields.addEnum("movement", movement, {{"none", 0}, {"vertical", 1}, {"horizontal", 2}});
}

void StarController::onStart() {
    awakeCounter = engine().random().range(AWAKE_MIN, AWAKE_LIMIT);
    if (auto* twinkle = gameObject().getComponent<Animator>()) twinkle->setEnabled(false);
}

void StarController::onStep() {
    timeCounter += 1.0;
    if (movement != Movement::none) {
        const double phase = std::fmod(timeCounter, static_cast<double>(SWING_PERIOD));
        // Phases 0 to 49 move by -0.01 and phases 50 to 99 by +0.01, so fifty steps each way
        // cancel out over one period.
        const float shift = phase > SWING_PERIOD / 2 - 1 ? SWING_STEP : -SWING_STEP;
        Vec3 at = gameObject().localPosition();
        if (movement == Movement::vertical)
            at.y += shift;
        else
            at.x += shift;
        gameObject().setLocalPosition(at);
    }
    if (timeCounter > maxTimeCounter) timeCounter = 0.0;
    if (awakeCounter >= 0) {
        // Reaches 0 once: a draw of 2 enables the Animator in the second step, and the third
        // leaves -1, which ends the countdown.
        if (--awakeCounter == 0) {
            if (auto* twinkle = gameObject().getComponent<Animator>()) twinkle->setEnabled(true);
        }
    }
}

void StarController::onTriggerEnter(const Contact& contact) {
    GameObject* other = contact.other.get();
    if (!other || other->destroyed()) return;
    if (!other->compareTag(Tag::Player) && !other->compareTag(Tag::PlayerBalloon)) return;
    BalloonHolder* player = PlayerReach::holderOf(*other);
    if (!player) return;
    // No burst and no sound: the star simply takes them.
    for (GameObject* balloon : {player->leftBalloon(), player->rightBalloon()}) {
        if (balloon && !balloon->destroyed()) engine().destroy(*balloon);
    }
}

}  // namespace zeplara
