/*
 * Reveals the chest on Activate and, on the player's first touch, swaps its picture and spills a
 * random row of items. Two one-way flags drive it, one for being shown and one for being opened.
 * Each item is drawn on its own, so one chest can hold several of the same kind.
 */
#include "objects/TreasureChest.h"

#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "platform/ui/SpriteRenderer.h"
#include "sound/AudioController.h"
#include "state/Globals.h"

namespace zeplara {

void TreasureChest::describe(Fields& fields) {
    fields.add("treasureOpen", treasureOpen)
        .add("carrot", carrot)
        .add("cherry", cherry)
        .add("gem", gem)
        .add("itemExplosion", itemExplosion);
}

void TreasureChest::Activate() {
    if (shown_) return;
    shown_ = true;
    GameObject* holder = gameObject().parent();
    if (auto* sound = holder ? holder->getComponent<AudioController>() : nullptr) sound->playGemPicking();
    gameObject().setActive(true);
    engine().instantiate(itemExplosion, gameObject().position());
}

// Of the eleven possible draws, 0 to 4 give a carrot, 5 to 9 a cherry and only 10 a gem.
const TemplateRef& TreasureChest::drawItem() {
    const int draw = engine().random().range(0, ITEM_DRAWS);
    if (draw < FIRST_CHERRY) return carrot;
    if (draw < FIRST_GEM) return cherry;
    return gem;
}

void TreasureChest::onTriggerEnter(const Contact& contact) {
    const GameObject* other = contact.other.get();
    // A crate does not open it: only the player does.
    if (!other || opened_) return;
    if (!other->compareTag(Tag::Player) && !other->compareTag(Tag::PlayerBalloon)) return;
    // The body and a balloon can both arrive in the step that opens it; it spills once.
    opened_ = true;
    const GameObject* open = treasureOpen.get();
    const auto* openPicture = open ? open->getComponent<SpriteRenderer>() : nullptr;
    auto* picture = gameObject().getComponent<SpriteRenderer>();
    if (openPicture && picture) picture->setSprite(openPicture->spriteName());
    if (auto* lid = gameObject().getComponent<BoxCollider>()) lid->setEnabled(false);

    const int count = engine().random().range(MIN_ITEMS, ITEMS_LIMIT);
    const Vec3 centre = gameObject().position();
    for (int i = 0; i < count; ++i) {
        const TemplateRef& kind = drawItem();
        // The row grows to the right from a fixed start: four items sit at -0.2, 0, 0.2 and 0.4
        // from the centre.
        const Vec3 at{centre.x + FIRST_ITEM_X + ITEM_SPACING * static_cast<float>(i), centre.y, centre.z + ITEM_DEPTH};
        GameObject* item = engine().instantiate(kind, at);
        if (!item) continue;
        item->setActive(true);
        // The item finds its sound through its parent's parent, so it has to hang under the chest.
        item->setParent(&gameObject());
    }
}

}  // namespace zeplara
