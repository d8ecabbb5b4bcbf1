#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "state/Globals.h"

namespace zeplara {

// A gem in the arena: the player, one of its balloons or a crate pushed into it collects it
// once. Its parent carries the sound component it plays on.
class GemController final : public Component {
    ZEPLARA_COMPONENT(GemController)
public:
    TemplateRef itemExplosion;
    TemplateRef collectedMoney;
    ObjectRef gameController;

    void describe(Fields& fields) override;
    void onTriggerEnter(const Contact& contact) override;

private:
    int itemMoneyValue = Value::Gem;
    bool picked_ = false;
};

}  // namespace zeplara
