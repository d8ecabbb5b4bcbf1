#pragma once

#include <functional>

#include "platform/base/Math.h"
#include "platform/core/Fields.h"

namespace zeplara {

class Engine;
class GameObject;

// What beating an enemy, or one of its balloons, does, whoever beats it: the player's touch,
// a chestnut, a hornet or a crate. Each adds its own sounds and pushes around it.
class EnemyDefeat final {
public:
    // Whether the money text or the burst comes first. Both are new objects, so the order shows in
    // what is drawn over what and in the order objects are listed; each way of winning keeps its own.
    enum class Order { PayThenBurst, BurstThenPay };

    // The enemy `part` belongs to: the nearest of it and its parents that carries a worth. Null
    // when there is none, or when it is on its way out already (beaten earlier in this step).
    static GameObject* enemyOf(GameObject* part);

    // Pops an enemy's balloon: hides it, bursts it and pays for it at its place. False, and nothing
    // done, when it was popped already this step: both sides of one touch, or a touch and a
    // chestnut, find it, and it pays once.
    static bool popBalloon(Engine& engine, GameObject& balloon, const TemplateRef& burst,
                           const TemplateRef& collectedMoney, const ObjectRef& gameController, Order order);

    // Eliminates `enemy`, whatever balloons it still has: `effects` shows it go, `amount` is paid
    // with its text at `paidAt`, and the enemy is removed.
    static void eliminate(Engine& engine, GameObject& enemy, Vec3 paidAt, int amount, const TemplateRef& collectedMoney,
                          const ObjectRef& gameController, Order order, const std::function<void()>& effects);

    // A burst at every part of the enemy: its figure and its balloons, shown or popped.
    static void burstParts(Engine& engine, GameObject& enemy, const TemplateRef& burst);
};

}  // namespace zeplara
