/*
 * Lists the sprite's fields and works out its size in world units, from the explicit size if set,
 * else from the parsed SVG.
 */
#include "platform/ui/SpriteRenderer.h"

#include "platform/core/Engine.h"
#include "platform/ui/SpriteAssets.h"

namespace zeplara {

void SpriteRenderer::describe(Fields& fields) {
    fields.addAsset("sprite", "sprite", sprite);
    fields.add("color", color).add("size", size).add("pixelsPerUnit", pixelsPerUnit);
    fields.add("flipX", flipX).add("flipY", flipY).add("coverView", coverView);
    fields.add("repeatUp", repeatUp).add("repeatDown", repeatDown).add("repeatLeft", repeatLeft);
    fields.add("repeatRight", repeatRight).addAsset("repeatFill", "sprite", repeatFill);
}

Vec2 SpriteRenderer::worldSize() const {
    // Both sides must be above 0: (2, 0) counts as unset.
    if (size.x > 0.0f && size.y > 0.0f) return size;
    if (sprite.empty()) return {};
    const SvgSource* source = SpriteAssets::find(engine().contentDir(), sprite.name);
    if (!source || pixelsPerUnit <= 0.0f) return {};
    const Vec2 natural = source->naturalSize();
    // A 200 × 100 picture at 100 pixelsPerUnit gives 2 × 1.
    return {natural.x / pixelsPerUnit, natural.y / pixelsPerUnit};
}

}  // namespace zeplara
