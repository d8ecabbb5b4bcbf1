#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The flash of a picked-up or appearing item: removes its object after `startCounter` steps,
// or after the default lifetime when that is 0.
class ItemExplosion final : public Component {
    ZEPLARA_COMPONENT(ItemExplosion)
public:
    static constexpr int DEFAULT_LIFETIME = 15;
    int startCounter = 0;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;
    int stepsLeft() const { return counter; }

private:
    int counter = 0;
};

}  // namespace zeplara
