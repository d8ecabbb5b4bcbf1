#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// In a level whose view scrolls on by itself, a fresh pilot appears where the view is now, at
// `offsetX` from the view's centre, not back at the start the view has long left behind.
// Sits on the scrolling camera.
class RespawnInView final : public Component {
    ZEPLARA_COMPONENT(RespawnInView)
public:
    float offsetX = -2.8f;

    void describe(Fields& fields) override;
    void onStep() override;
};

}  // namespace zeplara
