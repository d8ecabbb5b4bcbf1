/*
 * Checks how a beaten enemy is found, paid for and removed, by calling the EnemyDefeat functions
 * directly on enemies spawned into a running engine. The payment tests snapshot the engine's
 * roots, make their calls and compare the names of the new roots with an expected list, because
 * money texts and bursts both appear as roots and their position there shows which came first. The
 * money total is static in GameStatus, so each round zeroes it before spawning its enemy and ends
 * with a step before the next round begins.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "characters/CollectedMoneyController.h"
#include "characters/EnemyDefeat.h"

namespace zeplara {
namespace {

using testing::GameplayFixture;

class EnemyDefeatRule : public GameplayFixture {
protected:
    // The live roots that were not among `before`, by name, in the order they were made.
    std::vector<std::string> madeSince(const std::vector<GameObject*>& before) const {
        std::vector<std::string> names;
        for (GameObject* root : engine->roots()) {
            // Roots are matched by address, so a snapshot is only good while its objects still
            // exist; the tests compare before they run another step.
            const bool old = std::find(before.begin(), before.end(), root) != before.end();
            if (!old && !root->destroyed()) names.push_back(root->name());
        }
        return names;
    }
    int moneyTexts() const {
        int count = 0;
        for (GameObject* root : engine->roots())
            count += !root->destroyed() && root->getComponent<CollectedMoneyController>();
        return count;
    }
    const TemplateRef& burst(const EnemyController& enemy) const { return enemy.balloonExplosion; }
};

// Every way of beating an enemy starts from the part it touched: the enemy is found the same way.
TEST_F(EnemyDefeatRule, TheEnemyOfAnyOfItsPartsIsItsRootAndNothingElseHasOne) {
    EnemyController& hard = spawnEnemy("EnemyHard", {1.0f, 0.5f, 0.0f});
    GameObject& root = hard.gameObject();
    GameObject& group = engine->createObject("Enemies");
    GameObject& grouped = spawnEnemy("EnemyNormal", {-1.0f, 0.5f, 0.0f}).gameObject();
    // Once it has a parent this enemy is no longer a root of the scene, so the lookup has to stop
    // at the enemy itself and not climb to the topmost object.
    grouped.setParent(&group);
    GameObject& nested = engine->createObject("Badge", hard.enemy.get());
    GameObject& loose = engine->createObject("Loose");
    struct Case {
        const char* what;
        GameObject* part;
        GameObject* enemy;
    };
    for (const Case& c :
         {Case{"the root", &root, &root}, Case{"the figure", hard.enemy.get(), &root},
          Case{"the first balloon", hard.balloon.get(), &root},
          Case{"the second balloon", hard.balloonSecond.get(), &root}, Case{"a part of the figure", &nested, &root},
          Case{"an enemy gathered under a group", &grouped, &grouped},
          Case{"the figure of a grouped enemy", grouped.child(0), &grouped}, Case{"the group", &group, nullptr},
          Case{"an object of no enemy", &loose, nullptr}, Case{"nothing", nullptr, nullptr}}) {
        EXPECT_EQ(EnemyDefeat::enemyOf(c.part), c.enemy) << c.what;
    }
    // No step runs before the lookup, so the destroyed enemy must stop being found at once and not
    // only after the next step.
    engine->destroy(root);
    EXPECT_EQ(EnemyDefeat::enemyOf(hard.balloon.get()), nullptr) << "an enemy beaten this step is beaten once";
}

// The touch pays before the burst shows, the weapons after it; a second pop in the same step finds
// the balloon popped and pays nothing.
TEST_F(EnemyDefeatRule, ABalloonPoppedTwiceInOneStepPaysOnceInTheOrderOfItsFirstPopper) {
    using Order = EnemyDefeat::Order;
    struct Case {
        Order first;
        Order second;
        std::vector<std::string> made;
    };
    // The expected names follow the first call alone: PayThenBurst gives the text and then the
    // burst, although the second call asks for the opposite order.
    for (const Case& c : {Case{Order::PayThenBurst, Order::BurstThenPay, {"CollectedMoney", "BalloonBurst"}},
                          Case{Order::BurstThenPay, Order::PayThenBurst, {"BalloonBurst", "CollectedMoney"}}}) {
        GameStatus::setMoneyAmount(0);
        EnemyController& enemy = spawnEnemy("EnemyNormal", {0.0f, 0.5f, 0.0f});
        GameObject& balloon = *enemy.balloon.get();
        // Taken after the spawn, so that the enemy itself does not count as newly made.
        const std::vector<GameObject*> before = engine->roots();
        const int textsBefore = moneyTexts();
        EXPECT_TRUE(EnemyDefeat::popBalloon(*engine, balloon, burst(enemy), enemy.collectedMoney, enemy.gameController,
                                            c.first));
        EXPECT_FALSE(EnemyDefeat::popBalloon(*engine, balloon, burst(enemy), enemy.collectedMoney, enemy.gameController,
                                             c.second));
        EXPECT_EQ(madeSince(before), c.made);
        EXPECT_EQ(GameStatus::getMoneyAmount(), Value::EnemyBalloon);
        // Compared as a difference, so a text still alive from the previous round does not disturb
        // the count.
        EXPECT_EQ(moneyTexts() - textsBefore, 1);
        // A popped balloon is switched off and not destroyed, and that state is what the enemy's
        // own balloon check goes by.
        EXPECT_FALSE(balloon.activeSelf());
        EXPECT_TRUE(enemy.AreAllBallonsDestroyed());
        engine->destroy(enemy.gameObject());
        steps(1);
    }
}

TEST_F(EnemyDefeatRule, AnEliminatedEnemyIsPaidWithItsEffectsInTheCallersOrderAndRemoved) {
    using Order = EnemyDefeat::Order;
    for (Order order : {Order::PayThenBurst, Order::BurstThenPay}) {
        GameStatus::setMoneyAmount(0);
        EnemyController& enemy = spawnEnemy("EnemyMedium", {0.0f, 0.5f, 0.0f});
        GameObject& root = enemy.gameObject();
        steps(1);  // an enemy takes its worth at start
        const std::vector<GameObject*> before = engine->roots();
        // The amount is the caller's choice: passing twice the worth shows that the argument is
        // what gets paid. The bursts are made by the callback, and the order decides whether it
        // runs before or after the payment.
        EnemyDefeat::eliminate(*engine, root, {1.0f, 1.0f, 0.0f}, 2 * enemy.worth(), enemy.collectedMoney,
                               enemy.gameController, order,
                               [&] { EnemyDefeat::burstParts(*engine, root, enemy.balloonExplosion); });
        // One burst is expected for each direct child of the root. The destroyed root can still be
        // asked for its children because no step has run since; with three children the list would
        // be three bursts with the money text before or after them.
        const std::vector<std::string> bursts(root.children().size(), "BalloonBurst");
        std::vector<std::string> expected = bursts;
        if (order == Order::PayThenBurst)
            expected.insert(expected.begin(), "CollectedMoney");
        else
            expected.push_back("CollectedMoney");
        EXPECT_EQ(madeSince(before), expected);
        EXPECT_EQ(GameStatus::getMoneyAmount(), 2 * Value::EnemyMedium);
        EXPECT_TRUE(root.destroyed());
        steps(1);
    }
}

}  // namespace
}  // namespace zeplara
