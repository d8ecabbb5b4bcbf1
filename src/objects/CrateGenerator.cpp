/*
 * Makes crates from a countdown that is armed only while few enough children are alive. At zero
 * the step puts the lift at its start, makes a crate as a child and then raises the lift over the
 * following steps. Parenting matters twice: the new crate enters the count that holds back the
 * next one, and it finds its sound component on its parent.
 */
#include "objects/CrateGenerator.h"

#include "objects/CrateController.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/Engine.h"

namespace zeplara {

// Each one makes objects every few steps: a file with hundreds of them would stall the game.

void CrateGenerator::describe(Fields& fields) {
    fields.add("crate", crate)
        .add("lift", lift)
        .add("destroyCrateAfterTime", destroyCrateAfterTime)
        .add("cratesCount", cratesCount)
        .add("crateTimeSpawn", crateTimeSpawn);
}

int CrateGenerator::liveChildren() const {
    int count = 0;
    // Children already marked destroyed may still be in the list and must not hold back the next
    // crate.
    for (const auto& child : gameObject().children()) count += child->destroyed() ? 0 : 1;
    return count;
}

void CrateGenerator::onStep() {
    GameObject* platform = lift.get();
    if (counter == 0) {
        if (platform) platform->setLocalPosition({0.0f, LIFT_START_Y, 0.0f});
        liftCounter = LIFT_STEPS;
        const Vec3 here = gameObject().position();
        if (GameObject* made = engine().instantiate(crate, {here.x, here.y, here.z + CRATE_DEPTH})) {
            made->setParent(&gameObject());
            if (destroyCrateAfterTime) {
                if (auto* box = made->getComponent<CrateController>()) box->destroyAfterTime = true;
            }
        }
    }
    if (counter >= 0) --counter;
    // Armed with 30, the counter reaches 0 thirty steps later and the crate comes on the step
    // after that. The comparison includes equality, so a limit of 1 still allows a second child. A
    // negative crateTimeSpawn never reaches 0 and makes no crates.
    if (liveChildren() <= cratesCount && counter < 0) counter = crateTimeSpawn;
    // The first rise falls on the step that makes the crate; 20 rises of 0.0115 lift the platform
    // by 0.23 in all.
    if (liftCounter-- > 0 && platform) {
        Vec3 at = platform->position();
        at.y += LIFT_RISE_PER_STEP;
        platform->setPosition(at);
    }
}

}  // namespace zeplara
