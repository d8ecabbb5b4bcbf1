#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class WorldText;

// The "+$" text that floats up from the place where money was earned, fades and removes itself.
class CollectedMoneyController final : public Component {
    ZEPLARA_COMPONENT(CollectedMoneyController)
public:
    static constexpr int LIFETIME = 50;
    static constexpr int FADE_FROM = 24;
    static constexpr float RISE_PER_STEP = 0.005f;
    static constexpr float FADE_PER_STEP = 0.04f;

    // Physics steps left to live.
    int timeCounter = LIFETIME;
    // The text's colour for combos 1 to 10 and more.
    std::array<Color, 10> comboColours{{{1.0f, 1.0f, 1.0f, 1.0f},
                                        {1.0f, 0.95f, 0.6f, 1.0f},
                                        {1.0f, 0.9f, 0.4f, 1.0f},
                                        {1.0f, 0.6f, 0.2f, 1.0f},
                                        {1.0f, 0.45f, 0.2f, 1.0f},
                                        {0.7f, 1.0f, 0.25f, 1.0f},
                                        {0.5f, 1.0f, 0.25f, 1.0f},
                                        {0.2f, 1.0f, 0.5f, 1.0f},
                                        {0.2f, 1.0f, 0.9f, 1.0f},
                                        {0.2f, 0.9f, 1.0f, 1.0f}}};

    void onStep() override;

    // Shows "+$" followed by `text`.
    void setText(const std::string& text);
    // The same, coloured by the balloon combo.
    void setComboText(const std::string& text, int combo);
    Color GetComboColour(int combo) const;

private:
    WorldText* worldText() const;
};

}  // namespace zeplara
