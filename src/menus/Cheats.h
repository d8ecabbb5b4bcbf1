#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Reveals the settings screen's reset and add-money buttons when the deployment's unlock
// condition holds at a press of the game-speed button (presses counted since the screen
// started, and the stored volumes at that moment). Without a condition they stay hidden.
class Cheats final : public Component {
    ZEPLARA_COMPONENT(Cheats)
public:
    int clickcCounter = 0;
    ObjectRef resetButton;
    ObjectRef addMoneyButton;
    ObjectRef gameSpeedButton;

    void describe(Fields& fields) override;
    void onStart() override;

    void ClickSpeedButton();
};

}  // namespace zeplara
