#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class Collider;

// A fruit or gem spilled from a treasure chest, as the chest's child. It cannot be picked up
// for a while after it appears, so it is seen first; then the player's touch collects it once.
class TreasureChestItem final : public Component {
    ZEPLARA_COMPONENT(TreasureChestItem)
public:
    enum class Item { carrot = 0, cherry = 1, gem = 2 };
    // Physics steps from the item's appearing to its collider switching on.
    static constexpr int BLOCKED_STEPS = 50;

    Item item = Item::carrot;
    TemplateRef itemExplosion;
    TemplateRef collectedMoney;
    ObjectRef gameController;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onStart() override;
    void onStep() override;
    void onTriggerEnter(const Contact& contact) override;

    int value() const { return itemValue; }

private:
    Collider* collider() const;

    int itemValue = 0;
    int timeCounter = 0;
    bool picked_ = false;
};

}  // namespace zeplara
