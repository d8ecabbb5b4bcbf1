#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Keeps an object only on the kinds of device it belongs on. This game runs as a phone game on
// every platform, so only `showForMobile` decides.
class DisableWebGl final : public Component {
    ZEPLARA_COMPONENT(DisableWebGl)
public:
    bool showForDesktop = false;
    bool showForMobile = true;

    void describe(Fields& fields) override;
    void onCreate() override;
};

}  // namespace zeplara
