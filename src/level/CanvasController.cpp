#include "level/CanvasController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/UIText.h"
#include "state/GameStatus.h"

namespace zeplara {

ZEPLARA_REGISTER_COMPONENT(CanvasController)

void CanvasController::describe(Fields& fields) { fields.add("moneyAmountText", moneyAmountText); }

void CanvasController::onStart() {
    if (UIText* text = moneyText()) text->setText("$" + std::to_string(GameStatus::getMoneyAmount()));
}

void CanvasController::onStep() { UpdateMoneyFlash(); }

UIText* CanvasController::moneyText() const {
    GameObject* object = moneyAmountText.get();
    return object ? object->getComponent<UIText>() : nullptr;
}

void CanvasController::AddMoneyText(const std::string& newText) {
    timeCounter = MONEY_FLASH_STEPS;
    UIText* text = moneyText();
    if (!text) return;
    text->setText(newText);
    text->setColor(MONEY_FLASH_COLOR);
    text->fontSize = MONEY_FLASH_FONT_SIZE;
}

void CanvasController::UpdateMoneyFlash() {
    const int before = timeCounter--;
    if (before <= 0) return;
    UIText* text = moneyText();
    if (!text) return;
    // Towards white; a channel never goes past full.
    Color color = text->color;
    color.g = std::min(1.0f, color.g + 0.01f);
    color.b = std::min(1.0f, color.b + 0.02f);
    text->setColor(color);
    // The whole part of (50 - counter) / 50 * 1.22, in integers so that 41/50 * 1.22 is exactly 1.
    text->fontSize -= static_cast<float>((MONEY_FLASH_STEPS - timeCounter) * 122 / (MONEY_FLASH_STEPS * 100));
}

}  // namespace zeplara
