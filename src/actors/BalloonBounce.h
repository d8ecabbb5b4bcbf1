#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// On a character's balloon: bouncing off a wall pushes the character back and squeaks.
class BalloonBounce final : public Component {
    ZEPLARA_COMPONENT(BalloonBounce)
public:
    static constexpr float PUSH = 150.0f;

    void onContactBegin(const Contact& contact) override;
};

}  // namespace zeplara
