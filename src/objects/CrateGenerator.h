#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Delivers crates on a small lift, one `crateTimeSpawn` steps after its number of children
// (its crates, and the lift when it is one) has dropped to `cratesCount`. The crates become its
// children and play on its sound component.
class CrateGenerator final : public Component {
    ZEPLARA_COMPONENT(CrateGenerator)
public:
    static constexpr float LIFT_START_Y = -0.1f;
    static constexpr float LIFT_RISE_PER_STEP = 0.0115f;
    static constexpr int LIFT_STEPS = 20;
    // In front of the generator, so the crate hides the lift's shaft.
    static constexpr float CRATE_DEPTH = 0.1f;

    TemplateRef crate;
    ObjectRef lift;
    bool destroyCrateAfterTime = false;
    int cratesCount = 1;
    int crateTimeSpawn = 30;

    void describe(Fields& fields) override;
    void onStep() override;

    // Children that are not on their way out.
    int liveChildren() const;
    int stepsToNextCrate() const { return counter; }

private:
    int counter = -1;
    int liftCounter = -1;
};

}  // namespace zeplara
