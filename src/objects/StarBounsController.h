#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// One of a level's bonus stars, a child of its BonusStarContainerControler: the player, one of
// its balloons or a crate collects it once, which counts a level star and starts the wait for
// the next one.
class StarBounsController final : public Component {
    ZEPLARA_COMPONENT(StarBounsController)
public:
    TemplateRef itemExplosion;
    TemplateRef collectedMoney;
    ObjectRef gameController;

    void describe(Fields& fields) override;
    void onTriggerEnter(const Contact& contact) override;

    // The flash of the star's appearing or being picked, at its place.
    void ShowExplosion();

private:
    bool picked_ = false;
};

}  // namespace zeplara
