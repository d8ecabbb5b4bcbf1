#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Wins the level once every listed enemy is gone (an eliminated enemy is destroyed).
class GameOverEnemiesKilled final : public Component {
    ZEPLARA_COMPONENT(GameOverEnemiesKilled)
public:
    std::vector<ObjectRef> enemies;
    bool conditionDone = false;

    void describe(Fields& fields) override;
    void onStep() override;
};

}  // namespace zeplara
