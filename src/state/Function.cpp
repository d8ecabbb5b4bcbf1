/*
 * Answers small questions about upgrades and tags from GameStatus and Globals, and turns a blast
 * into a force on a body.
 */
#include "state/Function.h"

#include "platform/core/Body.h"
#include "platform/core/GameObject.h"
#include "state/GameStatus.h"
#include "state/Globals.h"
#include "state/UpgradeIndex.h"

namespace zeplara {

bool Function::ShouldBePowerButtonDisabled() {
    return !GameStatus::getUnlockedUpgrade(UpgradeIndex::ChestnutsShooting) &&
           !GameStatus::getUnlockedUpgrade(UpgradeIndex::SpecialWeapon);
}

bool Function::IsTagBalloon(const std::string& tag) {
    for (const std::string& balloonTag : Globals::balloonTags) {
        if (tag == balloonTag) return true;
    }
    return false;
}

void Function::AddExplosionForce(Body& body, float expForce, Vec3 expPosition, float expRadius) {
    // A zero radius would divide by zero; no blast reach means no push.
    if (expRadius <= 0.0f) return;
    const Vec3 offset = body.gameObject().position() - expPosition;
    const float distance = offset.length();
    float falloff = 1.0f - distance / expRadius;
    if (falloff <= 0.0f) falloff = 0.0f;
    // At the exact centre there is no direction to push in, and the division below would be by
    // zero.
    if (distance == 0.0f || falloff == 0.0f) return;
    // With force 10, radius 4 and an offset of 3 along x, falloff is 0.25 and the push is 2.5
    // along x.
    const Vec3 push = offset * (expForce * falloff / distance);
    body.addForce({push.x, push.y});
}

}  // namespace zeplara
