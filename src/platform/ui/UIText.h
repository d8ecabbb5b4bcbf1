#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/RenderMemo.h"
#include "platform/ui/TextAlignment.h"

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
    // Shrinks the text, down to `minFontSize`, until it fits its box whole.
    bool bestFit = false;
    float minFontSize = 12.0f;
    // Whether pointers can hit it (off by default, so labels never block their buttons).
    bool raycastTarget = false;

    void describe(Fields& fields) override;

    void setText(const std::string& value) { text = value; }
    void setColor(Color value) { color = value; }

    // The largest pixel size from `largest` down to `smallest` at which the text fits a box of
    // `width` x `height` pixels, as the renderer's fonts measure it.
    using FitMeasure = std::function<int(int largest, int smallest, int width, int height)>;
    // The font's pixel size in a box of `width` x `height` screen pixels at `scale` pixels per UI
    // unit: `fontSize` scaled, or with `bestFit` the largest that `fitting` finds to fit.
    // Remembers the last answer, so the fonts are only asked again when the text or box changes.
    int pixelSizeFor(float scale, float width, float height, const FitMeasure& fitting);

    // Renderer-internal.
    RenderMemo memo;

private:
    std::string fitKey_;
    int fitSize_ = 0;
};

}  // namespace zeplara
