#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Sits on the enemy's own body part (a direct child of the enemy root): bursts any of the
// player's balloons it touches and throws enemy and player apart.
class Enemy final : public Component {
    ZEPLARA_COMPONENT(Enemy)
public:
    TemplateRef balloonExplosion;

    void describe(Fields& fields) override;
    void onContactBegin(const Contact& contact) override;
};

}  // namespace zeplara
