#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// A puff of smoke behind the flying player, turned by a random quarter turn; removes itself.
class SmallSmoke final : public Component {
    ZEPLARA_COMPONENT(SmallSmoke)
public:
    static constexpr int LIFETIME = 25;

    void onStart() override;
    void onStep() override;
    int stepsLeft() const { return counter; }

private:
    int counter = 0;
};

}  // namespace zeplara
