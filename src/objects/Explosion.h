#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The blast of an eliminated enemy or a breaking crate: removes its object after its lifetime.
class Explosion final : public Component {
    ZEPLARA_COMPONENT(Explosion)
public:
    static constexpr int LIFETIME = 22;

    void onStart() override;
    void onStep() override;
    int stepsLeft() const { return counter; }

private:
    int counter = 0;
};

}  // namespace zeplara
