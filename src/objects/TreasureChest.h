#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The chest that appears once all of a level's bonus stars are taken. The player's touch opens
// it, once, and it spills a few fruit and, rarely, gems as its children. Its parent carries the
// sound component it and its items play on.
class TreasureChest final : public Component {
    ZEPLARA_COMPONENT(TreasureChest)
public:
    // Items spilled: from MIN_ITEMS up to, not including, ITEMS_LIMIT.
    static constexpr int MIN_ITEMS = 2;
    static constexpr int ITEMS_LIMIT = 5;
    // Each item draws from [0, ITEM_DRAWS): below FIRST_CHERRY a carrot, then a cherry up to
    // FIRST_GEM, and a gem from there on.
    static constexpr int ITEM_DRAWS = 11;
    static constexpr int FIRST_CHERRY = 5;
    static constexpr int FIRST_GEM = 10;
    // The row of items, relative to the chest's centre: the first one's x, the spacing, and z
    // (in front of the chest).
    static constexpr float FIRST_ITEM_X = -0.2f;
    static constexpr float ITEM_SPACING = 0.2f;
    static constexpr float ITEM_DEPTH = -1.0f;

    // An object whose sprite is the open chest.
    ObjectRef treasureOpen;
    TemplateRef carrot;
    TemplateRef cherry;
    TemplateRef gem;
    TemplateRef itemExplosion;

    void describe(Fields& fields) override;
    void onTriggerEnter(const Contact& contact) override;

    // Shows the chest with a sound and a flash; a chest already shown stays as it is.
    void Activate();

    bool isOpen() const { return opened_; }

private:
    const TemplateRef& drawItem();

    bool shown_ = false;
    bool opened_ = false;
};

}  // namespace zeplara
