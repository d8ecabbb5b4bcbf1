#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/RenderMemo.h"

namespace zeplara {

// Draws an SVG sprite centred on its object, with the object's world position, z rotation,
// scale and mirroring. Smaller z is drawn in front. The base enabled flag switches drawing.
class SpriteRenderer final : public Component {
    ZEPLARA_COMPONENT(SpriteRenderer)
public:
    // content/sprites/<name>.svg; empty draws nothing.
    AssetRef sprite;
    // Multiplies the picture, alpha included.
    Color color;
    // Width and height in world units before the object's scale; (0, 0) takes the SVG's own
    // size at `pixelsPerUnit` SVG units per world unit.
    Vec2 size;
    float pixelsPerUnit = 100.0f;
    bool flipX = false;
    bool flipY = false;
    // A backdrop: drawn at least as large as the screen, scaled up evenly about its centre, so
    // the bands a tall or narrow window shows around the playfield show the backdrop too.
    bool coverView = false;
    // Ground, walls and water that go on past the playfield: the sprite is repeated edge to edge
    // in each chosen direction up to the screen's edge, so a window of any shape shows them
    // continued instead of stopping. Turned sprites are not repeated.
    bool repeatUp = false;
    bool repeatDown = false;
    bool repeatLeft = false;
    bool repeatRight = false;
    // The picture of the copies above and below the sprite's own row (the earth under a
    // grass-topped tile); empty: the sprite itself.
    AssetRef repeatFill;
    bool repeats() const { return repeatUp || repeatDown || repeatLeft || repeatRight; }

    void describe(Fields& fields) override;

    // Names the sprite to draw from now on; an unknown name draws nothing (logged once). An
    // animator on the object shows its own frame again at its next step.
    void setSprite(const std::string& name) {
        sprite.name = name;
        ++spriteNamings;
    }
    const std::string& spriteName() const { return sprite.name; }
    // The drawn size in world units before the object's scale; (0, 0) if the sprite is unknown.
    Vec2 worldSize() const;

    // How often setSprite was called: an animator that finds it as it left it, on a frame it
    // showed already, knows the picture is still its own without comparing names.
    unsigned spriteNamings = 0;

    // Renderer-internal.
    RenderMemo memo;
    RenderMemo fillMemo;
};

}  // namespace zeplara
