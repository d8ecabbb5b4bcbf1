/*
 * Runs a spilled item from its appearing to its pickup. onCreate switches the collider off, onStep
 * counts down and switches it on again, and the first touch by the player or a balloon pays the
 * item's value, plays the effects and destroys the item. The value is set in onStart, so a payment
 * relies on that having run.
 */
#include "objects/TreasureChestItem.h"

#include "characters/LevelReward.h"
#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"
#include "state/Globals.h"

namespace zeplara {

namespace {

// How far in front of the item its money text floats.
constexpr float MONEY_TEXT_LIFT = 3.0f;

int valueOf(TreasureChestItem::Item item) {
    switch (item) {
        case TreasureChestItem::Item::carrot: return Value::Carrot;
        case TreasureChestItem::Item::cherry: return Value::Cherry;
        case TreasureChestItem::Item::gem: return Value::Gem;
    }
    // Reached only by a number outside the enum, which is then worth nothing.
    return 0;
}

}  // namespace

void TreasureChestItem::describe(Fields& fields) {
    fields.addEnum("item", item, {{"carrot", 0}, {"cherry", 1}, {"gem", 2}})
        .add("itemExplosion", itemExplosion)
        .add("collectedMoney", collectedMoney)
        .add("gameController", gameController);
}

Collider* TreasureChestItem::collider() const { return gameObject().getComponent<Collider>(); }

void TreasureChestItem::onCreate() {
    if (Collider* touch = collider()) touch->setEnabled(false);
    timeCounter = BLOCKED_STEPS;
}

void TreasureChestItem::onStart() {
    itemValue = valueOf(item);
    engine().instantiate(itemExplosion, gameObject().position());
}

void TreasureChestItem::onStep() {
    if (timeCounter <= 0) return;
    // The counter starts at 50, so the 50th step enables the collider; from then on the test above
    // returns at once.
    if (--timeCounter > 0) return;
    if (Collider* touch = collider()) touch->setEnabled(true);
}

void TreasureChestItem::onTriggerEnter(const Contact& contact) {
    const GameObject* other = contact.other.get();
    if (!other || picked_) return;
    if (!other->compareTag(Tag::Player) && !other->compareTag(Tag::PlayerBalloon)) return;
    // Set before paying, so a body and a balloon touching together are paid for once.
    picked_ = true;
    const Vec3 at = gameObject().position();
    LevelReward::pay(engine(), collectedMoney, {at.x, at.y, at.z - MONEY_TEXT_LIFT}, gameController, itemValue);
    engine().instantiate(itemExplosion, at);
    // The chest's parent carries the sound, being the item's parent's parent.
    GameObject* chest = gameObject().parent();
    GameObject* holder = chest ? chest->parent() : nullptr;
    if (auto* sound = holder ? holder->getComponent<AudioController>() : nullptr) sound->playGemPicking();
    engine().destroy(gameObject());
}

}  // namespace zeplara
