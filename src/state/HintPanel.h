#pragma once

#include <string>

namespace zeplara {

class GameObject;

// A screen that can show a hint: the level canvas, the level select and the shop each have their
// own panel. The hint controller sits above all of them and finds the panel beside it by this.
class HintPanel {
public:
    virtual ~HintPanel() = default;
    // Shows the panel with `textDescription` and the sprite of `gameobjectWithImage`, freezes the
    // game (time scale 0) and hides the screen's other controls.
    virtual void ShowHintForPlayer(const std::string& textDescription, GameObject* gameobjectWithImage) = 0;
    // Undoes it.
    virtual void CloseHintForPlayer() = 0;
    // True while the panel is open.
    virtual bool IsHintForPlayerShown() const = 0;
};

}  // namespace zeplara
