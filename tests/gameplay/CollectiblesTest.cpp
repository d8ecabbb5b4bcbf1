/*
 * Checks what happens when something touches a gem, a bonus star, a treasure chest or an item
 * spilled from one: who may collect it, what it pays, and which sound, flash and text follow.
 * Tests place objects in a small world, put a body with a collider on them or call the trigger
 * handler directly, run a few steps, then read the shared GameStatus totals, the recorded plays
 * and the objects left over. Picked objects are freed during those steps, so tests keep handles
 * and copied positions from before the touch. The last test repeats the star and gem checks in a
 * whole level.
 */
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "GameplayFixture.h"
#include "HudFixture.h"
#include "characters/CollectedMoneyController.h"
#include "objects/BonusStarContainerControler.h"
#include "objects/StarBounsController.h"
#include "objects/TreasureChest.h"
#include "objects/TreasureChestItem.h"
#include "platform/core/Random.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/WorldText.h"

namespace zeplara {
namespace {

using testing::GameplayFixture;
using Item = TreasureChestItem::Item;

// Base for the pick-up tests. Objects go under the sounding holder, while flashes and money texts
// are looked for among the engine's root objects, so the helpers below search in different places.
class Collectibles : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Clips are told apart by name when plays are counted, so each clip a test asks for needs
        // its name before anything sounds.
        auto& list = *sounds->getComponent<SoundsList>();
        list.gemPicking.name = "gemPicking";
        list.starPicking.name = "starPicking";
        list.newStarSpawned.name = "newStarSpawned";
        holder = &addSoundingHolder();
    }

    // The centre of an object's collider, where a toucher has to be.
    static Vec3 touchPoint(const GameObject& target) {
        // The offset is added as it stands, without scale or rotation, so the point is exact for
        // an unscaled, unturned target. A target without a collider gives its own position.
        const Vec3 at = target.position();
        const Collider* collider = target.getComponent<Collider>();
        const Vec2 offset = collider ? collider->offset : Vec2{};
        return {at.x + offset.x, at.y + offset.y, at.z};
    }
    // A player's figure on the target for one step, then gone again.
    void touchOnce(GameObject& target) {
        // Uses two steps in all: the first lets the contact happen, the second lets the destroyed
        // body go. Tests that count steps after a touch must allow for that second step. If the
        // touch picks the target, the reference passed in must not be used again.
        GameObject& body = toucher(Tag::Player, "Player", touchPoint(target));
        steps(1);
        engine->destroy(body);
        steps(1);
    }
    int live(const std::string& name) const {
        int count = 0;
        // Looks at root objects alone, so something placed under the holder or a container is not
        // counted. An object already marked as destroyed but still listed is left out.
        for (GameObject* root : engine->roots()) count += root->name() == name && !root->destroyed() ? 1 : 0;
        return count;
    }
    // Pick-up and appearance flashes at that place.
    int flashesAt(Vec3 at) const {
        int count = 0;
        for (GameObject* root : engine->roots()) {
            if (root->name() != "ItemExplosion" || root->destroyed()) continue;
            const Vec3 p = root->position();
            // Depth is ignored, because a flash need not share the z of the object it belongs to;
            // x and y must agree to a thousandth.
            count += std::fabs(p.x - at.x) < 1e-3f && std::fabs(p.y - at.y) < 1e-3f ? 1 : 0;
        }
        return count;
    }
    // The money texts on screen, with where they float.
    std::vector<std::pair<std::string, Vec3>> moneyTexts() const {
        std::vector<std::pair<std::string, Vec3>> texts;
        for (GameObject* root : engine->roots()) {
            // Recognised by component and not by object name. The WorldText is read without a
            // check, so whatever carries this controller must carry a text as well.
            if (root->destroyed() || !root->getComponent<CollectedMoneyController>()) continue;
            texts.push_back({root->getComponent<WorldText>()->text, root->position()});
        }
        return texts;
    }
    // Keeps the order of the chest's children. The seeded spill test depends on it when it
    // compares the item at index i with the draw at index i.
    static std::vector<TreasureChestItem*> itemsOf(GameObject& chest) {
        std::vector<TreasureChestItem*> items;
        for (const auto& child : chest.children()) {
            if (child->destroyed()) continue;
            if (auto* item = child->getComponent<TreasureChestItem>()) items.push_back(item);
        }
        return items;
    }

    GameObject* holder = nullptr;
};

// What each pick-up pays and plays, and whether a pushed crate collects it.
struct Pickup {
    const char* name;
    int pays;
    const char* clip;
    bool crateCollects;
};

const Pickup PICKUPS[] = {
    {"gem", Value::Gem, "gemPicking", true},
    {"star", Value::BonusStar, "starPicking", true},
    {"chest", 0, "", false},
    {"chestCherry", Value::Cherry, "gemPicking", false},
};

struct Toucher {
    const char* tag;
    const char* layer;
};

// Crate and Untagged share the Default layer and differ in tag alone, so their different results
// on a gem show that the tag decides and not the layer.
const Toucher TOUCHERS[] = {
    {"Player", "Player"}, {"PlayerBalloon", "PlayerBalloon"}, {"Crate", "Default"}, {"Enemy", "Enemy"},
    {"Untagged", "Default"},
};

// Runs each pick-up against each toucher, 4 times 5 or 20 cases, with a new world for each one.
class CollectibleTouch : public Collectibles, public ::testing::WithParamInterface<std::tuple<Pickup, Toucher>> {
protected:
    // The pick-up, ready to be touched at the origin.
    GameObject& ready(const Pickup& pickup) {
        const std::string name = pickup.name;
        if (name == "gem") return place("Gem", {0, 0, 0}, *holder);
        if (name == "star") return place("BonusStar", {0, 0, 0}, *holder);
        if (name == "chest") {
            GameObject& chest = place("TreasureChest", {0, 0, 0}, *holder);
            chest.getComponent<TreasureChest>()->Activate();
            return chest;
        }
        // An item sounds on its parent's parent, as one spilled from a chest does.
        GameObject& chest = engine->createObject("Chest", holder);
        // A spilled item cannot be picked at first, so the blocked steps are run off here. Without
        // them the touch would come too early and a player would seem unable to collect it.
        GameObject& item = place("ChestCherry", {0, 0, -1}, chest);
        steps(TreasureChestItem::BLOCKED_STEPS);
        return item;
    }
    // A picked pick-up is destroyed; a chest opens and stays.
    static bool collected(const ObjectRef& target) {
        // The handle may already be empty, or the object may be marked but not yet freed; both
        // count as picked. Only a surviving object is asked whether it is a chest.
        GameObject* still = target.get();
        if (!still || still->destroyed()) return true;
        if (auto* chest = still->getComponent<TreasureChest>()) return chest->isOpen();
        return false;
    }
};

TEST_P(CollectibleTouch, TheTouchingTagDecidesWhetherItIsCollectedAndPaidOnce) {
    const auto& [pickup, touch] = GetParam();
    const std::string tag = touch.tag;
    // For example, a crate collects the gem and the star, whose rows say so, but not the cherry or
    // the chest; an enemy or an untagged body collects nothing.
    const bool collects = tag == Tag::Player || tag == Tag::PlayerBalloon || (tag == Tag::Crate && pickup.crateCollects);
    GameObject& made = ready(pickup);
    // The handle and the position are taken before the touch, because a collected object is freed
    // in the steps that follow and the reference then points at nothing.
    const ObjectRef target = made.handle();
    const Vec3 at = made.position();
    const std::string clip = pickup.clip;
    // Drops whatever sounded while the pick-up was being made ready, so the counts below belong to
    // the touch. Flashes cannot be cleared the same way, so their number is noted and compared.
    recorded().clearPlays();
    const int flashesBefore = live("ItemExplosion");

    toucher(touch.tag, touch.layer, touchPoint(made));
    steps(2);

    EXPECT_EQ(collected(target), collects);
    const int pays = collects ? pickup.pays : 0;
    EXPECT_EQ(GameStatus::getMoneyAmount(), pays);
    EXPECT_EQ(GameStatus::getLevelScore(), pays);
    EXPECT_EQ(GameStatus::getLevelStarsCollected(), collects && std::string(pickup.name) == "star" ? 1 : 0);
    if (!clip.empty()) {
        EXPECT_EQ(played(clip), collects ? 1 : 0);
    }
    const auto texts = moneyTexts();
    if (pays > 0) {
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].first, "+$" + std::to_string(pays));
        EXPECT_NEAR(texts[0].second.x, at.x, 0.05f);
        EXPECT_EQ(live("ItemExplosion"), flashesBefore + 1);
    } else {
        EXPECT_TRUE(texts.empty());
    }
    // Using the plain reference is fine in this branch, since a chest stays in the world after it
    // opens.
    if (std::string(pickup.name) == "chest") {
        EXPECT_EQ(itemsOf(made).empty(), !collects);
    }

    // Staying on it pays nothing more.
    steps(60);
    EXPECT_EQ(GameStatus::getMoneyAmount(), pays);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CollectibleTouch, ::testing::Combine(::testing::ValuesIn(PICKUPS), ::testing::ValuesIn(TOUCHERS)),
                         [](const ::testing::TestParamInfo<std::tuple<Pickup, Toucher>>& param) {
                             // Gives names such as gem_PlayerBalloon. Pick-up names and tags are
                             // both unique in their tables, so no two cases share a name.
                             return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).tag;
                         });

// The real player's figure and a balloon reach it in the same step.
TEST_F(Collectibles, BodyAndBalloonArrivingTogetherCollectOnce) {
    // Three players stand 1.5 apart, one at each pick-up, so each meets its own target. The money
    // expected below is the gem plus the star, since opening a chest pays nothing by itself.
    const ObjectRef gem = place("Gem", {0, 0.13f, 0}, *holder).handle();
    const ObjectRef star = place("BonusStar", {1.5f, 0.13f, 0}, *holder).handle();
    GameObject& chest = place("TreasureChest", {-1.5f, 0.05f, 0}, *holder);
    chest.getComponent<TreasureChest>()->Activate();
    spawnPlayer({0, 0, 0}, true);
    spawnPlayer({1.5f, 0, 0}, true);
    spawnPlayer({-1.5f, 0, 0}, true);
    steps(2);
    EXPECT_FALSE(gem);
    EXPECT_FALSE(star);
    EXPECT_EQ(GameStatus::getMoneyAmount(), Value::Gem + Value::BonusStar);
    EXPECT_EQ(GameStatus::getLevelStarsCollected(), 1);
    // One spill: a second one would lay another row over the first.
    const auto items = itemsOf(chest);
    ASSERT_GE(items.size(), 2u);
    ASSERT_LE(items.size(), 4u);
    // The count alone cannot prove a single spill: two spills of two items make four, which is
    // within the limits, but they would fill only two columns, and the sizes would differ.
    std::set<float> columns;
    for (TreasureChestItem* item : items) columns.insert(item->gameObject().position().x);
    EXPECT_EQ(columns.size(), items.size());
}

// Runs the ready-made star container. The plain star pointers stay valid until their star is
// picked, so a test must not use stars[i] after touching it.
class StarContainer : public Collectibles {
protected:
    void SetUp() override {
        Collectibles::SetUp();
        container = &spawn("BonusStars", {0, 0, 0});
        controller = container->getComponent<BonusStarContainerControler>();
        for (const ObjectRef& star : controller->stars) stars.push_back(star.get());
        chest = controller->treasureChest.get();
        // A failed assertion in SetUp keeps the test body from running, so the tests can index
        // three stars and use the chest without checking again.
        ASSERT_EQ(stars.size(), 3u);
        ASSERT_NE(chest, nullptr);
    }
    // Runs steps until the object shows; the steps run, or -1 if it stays hidden for `limit`.
    int stepsUntilShown(const GameObject* object, int limit) {
        // Looks after each step, so an object already visible on entry still gives 1, never 0.
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (object->activeInTree()) return i;
        }
        return -1;
    }

    GameObject* container = nullptr;
    BonusStarContainerControler* controller = nullptr;
    std::vector<GameObject*> stars;
    GameObject* chest = nullptr;
};

TEST_F(StarContainer, StarsShowOneByOneAndTheChestOnlyAfterTheThird) {
    steps(1);
    for (GameObject* star : stars) EXPECT_FALSE(star->activeInTree());
    EXPECT_FALSE(chest->activeInTree());

    // The first star 50 steps after the start, each next one 50 steps after a pick-up.
    EXPECT_EQ(stepsUntilShown(stars[0], 100) + 1, BonusStarContainerControler::NEXT_STAR_DELAY);
    EXPECT_EQ(played("newStarSpawned"), 1);
    EXPECT_EQ(flashesAt(stars[0]->position()), 1) << "the star appears with a flash";
    EXPECT_FALSE(stars[1]->activeInTree());
    for (int picked = 0; picked < 2; ++picked) {
        steps(20);
        EXPECT_FALSE(stars[picked + 1]->activeInTree()) << "nothing shows while a star waits";
        touchOnce(*stars[picked]);
        EXPECT_EQ(GameStatus::getLevelStarsCollected(), picked + 1);
        // The star was picked in the first of touchOnce's two steps, so the second already counts
        // towards the delay and is added back here.
        EXPECT_EQ(stepsUntilShown(stars[picked + 1], 100) + 1, BonusStarContainerControler::NEXT_STAR_DELAY);
        EXPECT_EQ(played("newStarSpawned"), picked + 2);
    }
    EXPECT_FALSE(chest->activeInTree());

    touchOnce(*stars[2]);
    // Cleared after the last pick-up, so the star's own sounds are gone and what is counted next
    // belongs to the chest's appearance.
    recorded().clearPlays();
    EXPECT_EQ(stepsUntilShown(chest, 100) + 1, BonusStarContainerControler::NEXT_STAR_DELAY);
    // One sound and one flash, however many picked stars the search passed.
    EXPECT_EQ(played("gemPicking"), 1);
    EXPECT_EQ(played("newStarSpawned"), 0);
    EXPECT_EQ(flashesAt(chest->position()), 1);
    EXPECT_EQ(GameStatus::getLevelStarsCollected(), Globals::maxBonusStars);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 3 * Value::BonusStar);
    EXPECT_EQ(GameStatus::getLevelScore(), 3 * Value::BonusStar);

    // The chest then opens to the player's touch.
    touchOnce(*chest);
    // Nothing in this test calls Activate(), so being shown by the container must be enough to
    // make the chest ready to open.
    EXPECT_TRUE(chest->getComponent<TreasureChest>()->isOpen());
}

class StarsLeft : public StarContainer, public ::testing::WithParamInterface<int> {};

// Picks 0, 1 or 2 of the three stars and leaves the next one lying. The 600 steps are twelve
// delays of 50, ample for a chest that wrongly went by time.
TEST_P(StarsLeft, TheChestStaysHiddenAndTheNextStarWaitsForever) {
    const int picks = GetParam();
    for (int i = 0; i < picks; ++i) {
        ASSERT_GT(stepsUntilShown(stars[i], 100), 0);
        touchOnce(*stars[i]);
    }
    ASSERT_GT(stepsUntilShown(stars[picks], 100), 0);
    steps(600);
    EXPECT_FALSE(chest->activeInTree());
    EXPECT_TRUE(stars[picks]->activeInTree()) << "a star is never timed out";
    EXPECT_EQ(GameStatus::getLevelStarsCollected(), picks);
}

INSTANTIATE_TEST_SUITE_P(Picked, StarsLeft, ::testing::Values(0, 1, 2));

// A container with more stars than a level counts: the extra one waits its turn too, and the
// chest waits for it although the level's star count is full.
TEST_F(Collectibles, EveryListedStarWaitsItsTurnAndTheChestWaitsForAllOfThem) {
    GameObject& container = engine->createObject("FourStars");
    // Kept inactive while the stars and the chest are being wired, so the controller starts with
    // its list complete.
    container.setActive(false);
    container.addComponent<AudioController>().SoundsList = sounds->handle();
    auto& controller = container.addComponent<BonusStarContainerControler>();
    std::vector<GameObject*> stars;
    for (int i = 0; i < 4; ++i) {
        stars.push_back(&place("BonusStar", {-1.5f + static_cast<float>(i), 0.5f, 0}, container));
        controller.stars.push_back(stars.back()->handle());
    }
    GameObject& chest = place("TreasureChest", {0, -1.0f, 0}, container);
    controller.treasureChest = chest.handle();
    container.setActive(true);
    steps(1);
    for (GameObject* star : stars) EXPECT_FALSE(star->activeInTree());
    for (int i = 0; i < 4; ++i) {
        // A full delay is one step more than needed, because one step has already passed: the
        // single step above in the first round, the end of touchOnce in later ones.
        steps(BonusStarContainerControler::NEXT_STAR_DELAY);
        ASSERT_TRUE(stars[static_cast<size_t>(i)]->activeInTree()) << "star " << i;
        EXPECT_FALSE(chest.activeInTree()) << "after " << i << " picks";
        touchOnce(*stars[static_cast<size_t>(i)]);
    }
    // Four stars were picked, yet the level's count stops at its maximum.
    EXPECT_EQ(GameStatus::getLevelStarsCollected(), Globals::maxBonusStars);
    steps(BonusStarContainerControler::NEXT_STAR_DELAY);
    EXPECT_TRUE(chest.activeInTree());
}

// What the chest must spill for one seed: the count first, then one draw per item.
std::vector<Item> expectedSpill(uint64_t seed) {
    Random twin(seed);
    const int count = twin.range(2, 5);
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
        const int draw = twin.range(0, 11);
        items.push_back(draw < 5 ? Item::carrot : draw <= 9 ? Item::cherry : Item::gem);
    }
    return items;
}

TEST_F(Collectibles, AChestSpillsTwoToFourItemsInARowByTheSeededOdds) {
    GameObject& player = engine->createObject("Figure");
    player.setTag(Tag::Player);
    std::set<size_t> counts;
    std::set<Item> kinds;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        const Vec3 centre{0.5f, 0.3f, 0.0f};
        GameObject& chest = place("TreasureChest", centre, *holder);
        auto& treasure = *chest.getComponent<TreasureChest>();
        treasure.Activate();
        // Seeded after the chest is placed and activated, and followed at once by the handler with
        // no step between, so no other draw can shift the sequence.
        engine->random().setSeed(seed);
        treasure.onTriggerEnter(touching(player));

        const std::vector<Item> expected = expectedSpill(seed);
        const auto items = itemsOf(chest);
        ASSERT_EQ(items.size(), expected.size());
        counts.insert(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->item, expected[i]) << "item " << i;
            kinds.insert(items[i]->item);
            const Vec3 at = items[i]->gameObject().position();
            // The row starts 0.2 left of the centre and goes right: with the centre at 0.5, four
            // items stand at 0.3, 0.5, 0.7 and 0.9.
            EXPECT_NEAR(at.x, centre.x - 0.2f + 0.2f * static_cast<float>(i), 1e-4f) << "item " << i;
            EXPECT_NEAR(at.y, centre.y, 1e-4f);
            EXPECT_NEAR(at.z, centre.z - 1.0f, 1e-4f);
            EXPECT_FALSE(items[i]->gameObject().getComponent<Collider>()->enabled()) << "not collectable yet";
        }
        if (seed == 1) {
            EXPECT_EQ(chest.getComponent<SpriteRenderer>()->spriteName(), "chest_open");
            EXPECT_FALSE(chest.getComponent<BoxCollider>()->enabled());
        }
        engine->destroy(chest);
        steps(1);
    }
    // Over the 200 seeds each count and each kind has to turn up, so the comparison above has
    // really covered them all.
    EXPECT_EQ(counts, (std::set<size_t>{2, 3, 4}));
    EXPECT_EQ(kinds, (std::set<Item>{Item::carrot, Item::cherry, Item::gem}));
}

struct ItemCase {
    const char* templateName;
    Item item;
    int pays;
};

class ChestItem : public Collectibles, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ChestItem, CannotBePickedForFiftyStepsThenPaysItsValueOnce) {
    // The player stands still where the item appears, as after opening the chest.
    PlayerController& player = spawnPlayer({0, FLOOR_TOP + 0.13f, 0});
    steps(30);
    GameObject& chest = engine->createObject("Chest", holder);
    const Vec3 figure = player.gameObject().position();
    GameObject& made = place(GetParam().templateName, {figure.x, figure.y, -1.0f}, chest);
    // Its touch area, not its centre, on the figure.
    const Vec3 touchAt = touchPoint(made);
    // Mirrors the touch point about the figure. If the collider sits 0.05 above the item's centre,
    // touchAt.y is figure.y + 0.05 and the item moves to figure.y - 0.05, which puts the collider
    // on the figure. Only y is corrected.
    made.setPosition({figure.x, 2 * figure.y - touchAt.y, -1.0f});
    const ObjectRef item = made.handle();
    auto& pickup = *made.getComponent<TreasureChestItem>();
    ASSERT_EQ(pickup.item, GetParam().item);
    recorded().clearPlays();

    // Stops one step short of the end of the block, with the player already standing on the item.
    // The next step alone must collect it, without the player moving.
    steps(TreasureChestItem::BLOCKED_STEPS - 1);
    EXPECT_EQ(pickup.value(), GetParam().pays);
    EXPECT_TRUE(item);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
    steps(1);
    EXPECT_FALSE(item);
    EXPECT_EQ(GameStatus::getMoneyAmount(), GetParam().pays);
    EXPECT_EQ(GameStatus::getLevelScore(), GetParam().pays);
    EXPECT_EQ(played("gemPicking"), 1) << "on the chest's parent";
    const auto texts = moneyTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, "+$" + std::to_string(GetParam().pays));
    EXPECT_NEAR(texts[0].second.z, -4.0f, 1e-4f) << "in front of the item";
    steps(60);
    EXPECT_EQ(GameStatus::getMoneyAmount(), GetParam().pays);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChestItem,
                         ::testing::Values(ItemCase{"ChestCarrot", Item::carrot, Value::Carrot},
                                           ItemCase{"ChestCherry", Item::cherry, Value::Cherry},
                                           ItemCase{"ChestGem", Item::gem, Value::Gem}),
                         [](const ::testing::TestParamInfo<ItemCase>& param) {
                             return std::string(param.param.templateName);
                         });

using LevelOneCollectibles = testing::HudFixture;

// The shipped level wires its collectibles to its own controller and clip list.
TEST_F(LevelOneCollectibles, TheFirstStarShowsAfterFiftyStepsAndAGemPaysThePlayer) {
    open("Level_1");
    GameObject* star = engine().findObject("BonusStars/Star1");
    ASSERT_NE(star, nullptr);
    // The wait counts from the opening of the level: hidden through frame 49, shown on frame 50.
    frames(BonusStarContainerControler::NEXT_STAR_DELAY - 1);
    EXPECT_FALSE(star->activeInTree());
    frames(1);
    EXPECT_TRUE(star->activeInTree());
    EXPECT_EQ(played("newStarSpawned"), 1);

    GameObject* found = engine().findObject("Gems/GemLeftHigh");
    ASSERT_NE(found, nullptr);
    const ObjectRef gem = found->handle();
    GameObject& figure = engine().createObject("Figure");
    figure.setTag(Tag::Player);
    figure.setLayer(engine().layerIndex("Player"));
    figure.setLocalPosition(gem->position());
    figure.addComponent<Body>().setGravityScale(0.0f);
    figure.addComponent<CircleCollider>().setRadius(0.05f);
    // Money is compared as a difference, so a starting balance does no harm. The level score is
    // compared as a total, so nothing else may have scored before the gem.
    const int before = GameStatus::getMoneyAmount();
    frames(2);
    EXPECT_FALSE(gem);
    EXPECT_EQ(GameStatus::getMoneyAmount() - before, Value::Gem);
    EXPECT_EQ(GameStatus::getLevelScore(), Value::Gem);
    EXPECT_EQ(played("gemPicking"), 1);
}

}  // namespace
}  // namespace zeplara
