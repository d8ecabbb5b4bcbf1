#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Shifts its object (a platform, an obstacle) along one axis at a constant speed after a rest,
// turning back at a fixed interval when periodic.
class MoveGameObject final : public Component {
    ZEPLARA_COMPONENT(MoveGameObject)
public:
    enum class Movement { vertical = 0, horizontal = 1 };

    float movementSpeed = 0.005f;
    Movement movement = Movement::horizontal;
    int timeCounter = 150;
    bool periodicMovement = false;

    // Steps between two turns of a periodic mover.
    static constexpr int TURN_PERIOD = 200;

    void describe(Fields& fields) override;
    void onStep() override;
};

}  // namespace zeplara
