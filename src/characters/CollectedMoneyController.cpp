/*
 * Drives a reward text through its short life: the setters fill it in and colour it, then each
 * physics step counts down, lifts it and, in the later part, fades it until it is destroyed.
 */
#include "characters/CollectedMoneyController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/WorldText.h"

namespace zeplara {

WorldText* CollectedMoneyController::worldText() const { return gameObject().getComponentInChildren<WorldText>(); }

void CollectedMoneyController::setText(const std::string& text) {
    if (WorldText* shown = worldText()) shown->setText("+$" + text);
}

void CollectedMoneyController::setComboText(const std::string& text, int combo) {
    setText(text);
    if (WorldText* shown = worldText()) shown->setColor(GetComboColour(combo));
}

// Combo 1 takes entry 0, and 10 or more the last entry.
Color CollectedMoneyController::GetComboColour(int combo) const {
    // A combo below 1 never happens in play; it reads as a single balloon instead of outside the table.
    const int index = std::clamp(combo, 1, static_cast<int>(comboColours.size())) - 1;
    return comboColours[static_cast<size_t>(index)];
}

void CollectedMoneyController::onStep() {
    // The rest of the step still runs on the object after this call.
    if (--timeCounter == 0) engine().destroy(gameObject());
    Vec3 position = gameObject().localPosition();
    position.y += RISE_PER_STEP;
    gameObject().setLocalPosition(position);
    // Counts 24 down to 0 fade: 25 steps of 0.04 take an opaque text to zero just as it is
    // removed.
    if (timeCounter > FADE_FROM) return;
    WorldText* shown = worldText();
    if (!shown) return;
    Color color = shown->color;
    color.a = std::max(0.0f, color.a - FADE_PER_STEP);
    shown->setColor(color);
}

}  // namespace zeplara
