#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Decides the level once its time is up: enough reward balloons popped wins, too few loses.
class GameOverBallonsCollected final : public Component {
    ZEPLARA_COMPONENT(GameOverBallonsCollected)
public:
    static constexpr int BALLOONS_TO_WIN = 100;
    // Physics steps until the decision.
    int timeCounter = 6400;

    void describe(Fields& fields) override;
    void onStep() override;
};

}  // namespace zeplara
