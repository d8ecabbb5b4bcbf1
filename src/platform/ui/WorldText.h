#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/RenderMemo.h"
#include "platform/ui/TextAlignment.h"

namespace zeplara {

// A text drawn in the scene (not on the screen overlay), placed by its object's transform and
// sorted by z with the sprites. Rendered to a texture only when its string or pixel size changes;
// colour and alpha changes cost nothing.
class WorldText final : public Component {
    ZEPLARA_COMPONENT(WorldText)
public:
    std::string text;
    Color color;
    // Height of the font's em in world units, before the object's scale.
    float size = 0.5f;
    // How the text block sits on the object's position.
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;

    void describe(Fields& fields) override;

    void setText(const std::string& value) { text = value; }
    void setColor(Color value) { color = value; }

    // Renderer-internal.
    RenderMemo memo;
};

}  // namespace zeplara
