#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderMemo.h"
#include "platform/render/TextAlignment.h"

namespace zeplara {

// A text in its UI box: lines break at "\n" and, with `wrap`, at the box's width. The base
// enabled flag is whether it is drawn. Rendered to a texture only when the string, size or
// layout changes; colour changes cost nothing.
class UIText final : public Component {
    ZEPLARA_COMPONENT(UIText)
public:
    std::string text;
    Color color{0.196f, 0.196f, 0.196f, 1.0f};
    // Em height in UI units.
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    // Whether pointers can hit it (off by default, so labels never block their buttons).
    bool raycastTarget = false;

    void describe(Fields& fields) override;

    void setText(const std::string& value) { text = value; }
    void setColor(Color value) { color = value; }

    // Renderer-internal.
    RenderMemo memo;
};

}  // namespace zeplara
