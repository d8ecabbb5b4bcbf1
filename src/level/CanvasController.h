#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class UIText;

// The level's on-screen interface. For now: the money counter, which shows the player's total
// money and flashes gold when money is paid.
class CanvasController final : public Component {
    ZEPLARA_COMPONENT(CanvasController)
public:
    // The UI text of the money counter.
    ObjectRef moneyAmountText;
    // Physics steps left of the money flash.
    int timeCounter = 0;

    static constexpr int MONEY_FLASH_STEPS = 50;
    static constexpr float MONEY_FLASH_FONT_SIZE = 55.0f;
    static constexpr Color MONEY_FLASH_COLOR{1.0f, 0.8f, 0.0f, 1.0f};

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;

    // Shows `newText` in the money counter and starts its flash.
    void AddMoneyText(const std::string& newText);

private:
    UIText* moneyText() const;
    void UpdateMoneyFlash();
};

}  // namespace zeplara
