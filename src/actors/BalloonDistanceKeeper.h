#pragma once

#include "characters/FirstComponent.h"
#include "platform/core/Component.h"
#include "platform/core/DistanceJoint.h"
#include "platform/core/Registry.h"

namespace zeplara {

// On a character's balloon: keeps the length of its first string.
class BalloonDistanceKeeper final : public Component {
    ZEPLARA_COMPONENT(BalloonDistanceKeeper)
public:
    float balloonDistance = 0.0f;

    void describe(Fields& fields) override;
    void onStep() override;

private:
    FirstComponent<DistanceJoint> string_;
};

}  // namespace zeplara
