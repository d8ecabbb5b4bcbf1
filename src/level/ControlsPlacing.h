#pragma once

#include <array>

#include "state/ControlsLayout.h"

namespace zeplara {

class Engine;
class GameObject;

// The template every level makes its HUD from: the one home of the controls' layout.
inline constexpr const char* HUD_TEMPLATE = "LevelController";

// Above 1: how much larger than its box each control button is hit (UIButton::touchAreaScale).
inline constexpr float CONTROL_TOUCH_AREA_SCALE = 1.3f;

// The HUD template's four control buttons in layout order (left, right, up, power): the home of the
// standard layout. Null where the template has none.
std::array<const GameObject*, ControlsLayout::BUTTONS> standardControlButtons(Engine& engine);
// The layout every level has until the player places the buttons: the HUD template's, measured on
// the template's canvas.
ControlsLayout standardControlsLayout(Engine& engine);
// The layout the player's levels use: the stored one when it is sound, else the standard one.
ControlsLayout playerControlsLayout(Engine& engine);
// Puts `button` at `place`, with the anchors and pivot of `standard` (the template's button of the
// same kind); its icon, the first child, keeps its place inside the button and grows with it.
void placeControlButton(GameObject& button, const ControlsLayout::Place& place, const GameObject& standard);

}  // namespace zeplara
