/*
 * Carries out what happens when an enemy or its balloon is beaten: enemyOf climbs from a touched
 * part to the enemy, popBalloon hides one balloon, and eliminate removes the whole enemy. Both pay
 * through LevelReward, before or after the visuals as the caller's order says.
 */
#include "characters/EnemyDefeat.h"

#include "characters/EnemyWorth.h"
#include "characters/LevelReward.h"
#include "platform/core/Engine.h"
#include "state/Globals.h"

namespace zeplara {

GameObject* EnemyDefeat::enemyOf(GameObject* part) {
    // The climb ends at the first worth found, so a destroyed enemy gives null even if a parent
    // carries one too.
    GameObject* enemy = part;
    while (enemy && !enemy->getComponent<EnemyWorth>()) enemy = enemy->parent();
    return enemy && !enemy->destroyed() ? enemy : nullptr;
}

bool EnemyDefeat::popBalloon(Engine& engine, GameObject& balloon, const TemplateRef& burst,
                             const TemplateRef& collectedMoney, const ObjectRef& gameController, Order order) {
    // Hiding the balloon below is what makes a second call stop here, so it is paid for once.
    if (!balloon.activeInTree() || balloon.destroyed()) return false;
    const Vec3 at = balloon.position();
    if (order == Order::PayThenBurst) LevelReward::pay(engine, collectedMoney, at, gameController, Value::EnemyBalloon);
    engine.instantiate(burst, at);
    if (order == Order::BurstThenPay) LevelReward::pay(engine, collectedMoney, at, gameController, Value::EnemyBalloon);
    // Hidden, not destroyed: an enemy whose balloons are all hidden is defenceless, and blows
    // them up again later.
    balloon.setActive(false);
    return true;
}

// Pays on every call, so `enemy` must not be destroyed yet, as enemyOf ensures for what it
// returns. `effects` may be empty; it runs while the enemy is still whole.
void EnemyDefeat::eliminate(Engine& engine, GameObject& enemy, Vec3 paidAt, int amount,
                            const TemplateRef& collectedMoney, const ObjectRef& gameController, Order order,
                            const std::function<void()>& effects) {
    if (order == Order::PayThenBurst) LevelReward::pay(engine, collectedMoney, paidAt, gameController, amount);
    if (effects) effects();
    if (order == Order::BurstThenPay) LevelReward::pay(engine, collectedMoney, paidAt, gameController, amount);
    engine.destroy(enemy);
}

void EnemyDefeat::burstParts(Engine& engine, GameObject& enemy, const TemplateRef& burst) {
    // Direct children only, with no burst for the root itself.
    for (const auto& part : enemy.children()) {
        if (part && !part->destroyed()) engine.instantiate(burst, part->position());
    }
}

}  // namespace zeplara
