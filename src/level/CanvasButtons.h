#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Swaps a control button's picture while it is held. The picture is the button's first child's
// image when it has one, else the button's own.
class CanvasButtons final : public Component {
    ZEPLARA_COMPONENT(CanvasButtons)
public:
    // Objects whose sprites are the button's pictures at rest and while held.
    ObjectRef buttonSpriteNormal;
    ObjectRef buttonSpriteClicked;

    void describe(Fields& fields) override;

    void OnButtonDown();
    void OnButtonUp();

private:
    void showSpriteOf(const ObjectRef& source);
};

}  // namespace zeplara
