#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The box of a UI element inside its parent's box, in UI units with y up. The anchors are
// fractions of the parent's box; `anchoredPosition` places the pivot relative to the anchors'
// reference point; `sizeDelta` is the size beyond the anchors' span (the plain size when both
// anchors coincide). The object's local position is added to the anchored position and its
// local scale scales the element and its children about the pivot.
class RectTransform final : public Component {
    ZEPLARA_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};

    void describe(Fields& fields) override;

    void setAnchoredPosition(Vec2 position) { anchoredPosition = position; }
    void setSizeDelta(Vec2 size) { sizeDelta = size; }
};

}  // namespace zeplara
