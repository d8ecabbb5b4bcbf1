#include "objects/WaterLiineController.h"

#include <vector>

#include "objects/BubbleController.h"
#include "objects/CrateController.h"
#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"
#include "state/Globals.h"

namespace zeplara {

namespace {

// The bands, open at both ends, in which the water climbs fast; elsewhere below the top it
// creeps, which gives the player time to climb out of reach.
struct Band {
    float above;
    float below;
};
constexpr float LOWEST = -1e30f;
constexpr float HIGHEST = 1e30f;
constexpr Band FAST_BANDS[] = {{LOWEST, -1.1f}, {0.4f, 1.5f}, {3.0f, 4.6f}, {6.1f, 7.6f}, {9.1f, 10.6f}, {12.0f, HIGHEST}};

}  // namespace

void WaterLiineController::describe(Fields& fields) {
    fields.add("timeCounter", timeCounter).add("isStatic", isStatic);
}

float WaterLiineController::GetY() const { return gameObject().position().y; }

float WaterLiineController::riseAt(float y) {
    if (!(y < TOP)) return 0.0f;
    for (const Band& band : FAST_BANDS) {
        if (y > band.above && y < band.below) return FAST_STEP;
    }
    return SLOW_STEP;
}

void WaterLiineController::onStep() {
    // Still water stays still: nothing sets the flag after loading.
    if (isStatic) {
        stopStepping();
        return;
    }
    if (timeCounter > 0) {
        --timeCounter;
        return;
    }
    const float rise = riseAt(GetY());
    if (rise <= 0.0f) return;
    Vec3 at = gameObject().position();
    at.y += rise;
    gameObject().setPosition(at);
}

void WaterLiineController::drown(GameObject& player) {
    // The player's balloons are the children of its root that carry the player-balloon tag.
    std::vector<GameObject*> balloons;
    for (const auto& child : player.children()) {
        if (!child->destroyed() && child->compareTag(Tag::PlayerBalloon)) balloons.push_back(child.get());
    }
    for (GameObject* balloon : balloons) engine().destroy(*balloon);
}

void WaterLiineController::onTriggerEnter(const Contact& contact) {
    // Only the water's own trigger counts: its solid top, on which enemies float, reports the
    // same touches again.
    const Collider* own = contact.ownCollider.get();
    if (own && !own->isTrigger) return;
    GameObject* other = contact.other.get();
    if (!other || other->destroyed()) return;
    if (other->compareTag(Tag::Player)) {
        drown(*other);
    } else if (other->compareTag(Tag::PlayerBalloon)) {
        if (GameObject* player = other->parent()) drown(*player);
    } else if (other->compareTag(Tag::Enemy)) {
        // Enemies swim or bounce off the water on their own.
    } else if (other->compareTag(Tag::Crate)) {
        if (auto* crate = other->getComponent<CrateController>()) crate->InstantiateExplosion();
        GameObject* holder = other->parent();
        if (auto* sound = holder ? holder->getComponent<AudioController>() : nullptr) sound->playHitGroundAndDestroy();
        engine().destroy(*other);
    } else if (other->compareTag(Tag::Bubble)) {
        if (auto* bubble = other->getComponent<BubbleController>()) bubble->DestroyBubble(false);
    }
}

}  // namespace zeplara
