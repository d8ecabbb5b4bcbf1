#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class BalloonHolder;

// A row of spikes: the player's body on them loses both balloons, a single balloon on them is
// lost alone and throws the player back. Plays the bursts on its own sound component.
class Spikes final : public Component {
    ZEPLARA_COMPONENT(Spikes)
public:
    TemplateRef balloonExplosion;

    void describe(Fields& fields) override;
    void onTriggerEnter(const Contact& contact) override;

private:
    void burst(GameObject* balloon);
};

}  // namespace zeplara
