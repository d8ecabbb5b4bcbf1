#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/RenderMemo.h"

namespace zeplara {

// Fills its UI box with a sprite (or with plain colour when it has none), multiplied by
// `color`. The base enabled flag is whether it is drawn. It catches pointers for the button,
// slider or text input it belongs to and blocks them from what lies beneath.
class UIImage final : public Component {
    ZEPLARA_COMPONENT(UIImage)
public:
    // content/sprites/<name>.svg; empty fills the box with `color`.
    AssetRef sprite;
    Color color;
    // Fits the sprite inside the box with its own proportions instead of stretching it.
    bool preserveAspect = false;
    // Whether pointers can hit it.
    bool raycastTarget = true;

    void describe(Fields& fields) override;

    void setSprite(const std::string& name) { sprite.name = name; }
    const std::string& spriteName() const { return sprite.name; }
    void setColor(Color value) { color = value; }

    // Renderer-internal.
    RenderMemo memo;
};

}  // namespace zeplara
