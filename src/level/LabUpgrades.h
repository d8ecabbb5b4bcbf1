#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Lends a lab scene's upgrades (its weapons) to the player for that scene only: the player of a
// lab needs no purchase to try them, and no save ever stores them as bought.
class LabUpgrades final : public Component {
    ZEPLARA_COMPONENT(LabUpgrades)
public:
    std::vector<int> upgrades;

    void describe(Fields& fields) override;
    // Before anything in the scene starts, so the player reads the lent flags at its start.
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace zeplara
