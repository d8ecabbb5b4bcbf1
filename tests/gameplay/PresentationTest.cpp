/*
 * Plays presentation objects one physics step at a time and checks the exact step on which each
 * changes or disappears: floating money texts, the money counter, the camera and the short-lived
 * effects. A test spawns a template or builds a few bare objects, wires them up before the first
 * step, advances with steps() and then reads the result off the components. Objects that remove
 * themselves are watched through an ObjectRef, which turns false once its object is gone. The
 * expected numbers are step counts and per-step amounts, so changing a duration or speed means
 * changing them here as well.
 */
#include <cmath>
#include <set>

#include "GameplayFixture.h"
#include "characters/CollectedMoneyController.h"
#include "objects/Explosion.h"
#include "objects/ItemExplosion.h"
#include "objects/SmallSmoke.h"
#include "platform/ui/UIText.h"
#include "platform/ui/WorldText.h"
#include "presentation/CameraController.h"

namespace zeplara {
namespace {

using testing::GameplayFixture;

class MoneyText : public GameplayFixture {};

struct ComboColourCase {
    int combo;
    Color colour;
};

class ComboColour : public MoneyText, public ::testing::WithParamInterface<ComboColourCase> {};

// Checks the colour twice: as the lookup returns it, and as setComboText puts it on the WorldText
// of the same object. Combos 10 and 25 expect the same colour, which is the cap at work.
TEST_P(ComboColour, ComesFromTheTableCappedAtTen) {
    auto& text = *spawn("CollectedMoney", {0, 0, 0}).getComponent<CollectedMoneyController>();
    EXPECT_EQ(text.GetComboColour(GetParam().combo), GetParam().colour);
    text.setComboText("25", GetParam().combo);
    EXPECT_EQ(text.gameObject().getComponent<WorldText>()->color, GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Combos, ComboColour,
                         ::testing::Values(ComboColourCase{1, {1, 1, 1, 1}}, ComboColourCase{5, {1, 0.45f, 0.2f, 1}},
                                           ComboColourCase{10, {0.2f, 0.9f, 1, 1}},
                                           ComboColourCase{25, {0.2f, 0.9f, 1, 1}},
                                           // Never in play; read as a single balloon, not outside the table.
                                           ComboColourCase{0, {1, 1, 1, 1}}));

TEST_F(MoneyText, RisesFadesFromItsTwentySixthStepAndGoesOnItsFiftieth) {
    GameObject& object = spawn("CollectedMoney", {1, 1, 0});
    auto& text = *object.getComponent<CollectedMoneyController>();
    text.setText("100");
    auto& shown = *object.getComponent<WorldText>();
    EXPECT_EQ(shown.text, "+$100");
    EXPECT_EQ(shown.color, (Color{1, 1, 1, 1})) << "the template's colour";
    // The references above are only good while the object lives. After the fiftieth step only this
    // handle may still be asked.
    const ObjectRef handle = object.handle();
    for (int step = 1; step <= 49; ++step) {
        steps(1);
        ASSERT_TRUE(handle) << step;
        // One comparison covers both halves: through step 25 the text must be fully opaque, and
        // from step 26 to 49 its alpha must be below 1.
        ASSERT_EQ(shown.color.a < 1.0f, step >= 26) << step;
    }
    // The text climbs 0.005 a step, so after 49 steps it stands at 1 + 0.245 = 1.245. The height
    // has to be read here, before the next step removes the object.
    EXPECT_NEAR(object.position().y, 1.0f + 49 * 0.005f, 1e-4f);
    steps(1);
    EXPECT_FALSE(handle);
}

TEST_F(MoneyText, AwardsGoThroughTheLevelControllerAndFlashTheCounter) {
    GameObject& counter = engine->createObject("MoneyCounter");
    auto& label = counter.addComponent<UIText>();
    auto& canvas = *level->getComponent<CanvasController>();
    // The canvas finds the counter through this handle, so it is set before the first step, which
    // writes the starting amount into the label.
    canvas.moneyAmountText = counter.handle();
    GameStatus::setMoneyAmount(100);
    steps(1);
    EXPECT_EQ(label.text, "$100") << "shown at the start, without a flash";
    EXPECT_EQ(canvas.timeCounter, -1);
    level->getComponent<GameController>()->addMoney(50);
    EXPECT_EQ(label.text, "$150");
    EXPECT_EQ(label.color, (Color{1, 0.8f, 0, 1}));
    EXPECT_EQ(label.fontSize, 55.0f);
    // Money added this way raises the balance and the label but leaves the level score alone.
    EXPECT_EQ(GameStatus::getLevelScore(), 0);
    // Twenty steps are still inside the forty-step hold, so the size is 55 here either way. The
    // sizes recorded below prove the restart: had the first flash gone on, shrinking would begin
    // at sizes[20] instead of sizes[40].
    steps(20);
    level->getComponent<GameController>()->addMoney(5);
    EXPECT_EQ(label.fontSize, 55.0f) << "restarted";
    EXPECT_EQ(label.color, (Color{1, 0.8f, 0, 1}));
    std::vector<float> sizes;
    for (int i = 0; i < 52; ++i) {
        steps(1);
        // sizes[i] is the size after step i + 1. The fortieth step is therefore sizes[39], and one
        // point a step from 55 reaches 45 at sizes[49].
        sizes.push_back(label.fontSize);
    }
    EXPECT_EQ(sizes[39], 55.0f) << "the size holds for forty steps";
    EXPECT_EQ(sizes[40], 54.0f);
    EXPECT_EQ(sizes[49], 45.0f);
    EXPECT_EQ(sizes[51], 45.0f) << "and rests";
    EXPECT_NEAR(label.color.g, 1.0f, 1e-4f) << "gold to white";
    EXPECT_NEAR(label.color.b, 1.0f, 1e-4f);
    EXPECT_EQ(label.text, "$155");
}

class Camera : public GameplayFixture {
protected:
    // Puts the camera at z -10 and the background at z 10, so a test can tell that following
    // leaves both depths alone. The player handle stays empty; modes that follow somebody need the
    // caller to set it before stepping.
    CameraController& makeCamera(CameraController::CameraMovement mode) {
        GameObject& camera = engine->createObject("Camera");
        camera.setLocalPosition({0, 0, -10});
        GameObject& background = engine->createObject("Background");
        background.setLocalPosition({0, 0, 10});
        auto& controller = camera.addComponent<CameraController>();
        controller.cameraMovement = mode;
        controller.background = background.handle();
        return controller;
    }
};

TEST_F(Camera, AnyDirectionFollowsATenthOfThePlayersPlace) {
    CameraController& camera = makeCamera(CameraController::CameraMovement::anyDirection);
    GameObject& player = engine->createObject("Target");
    player.setLocalPosition({3, 2, 0});
    camera.player = player.handle();
    steps(1);
    EXPECT_NEAR(camera.gameObject().position().x, 0.3f, 1e-5f);
    EXPECT_NEAR(camera.gameObject().position().y, 0.2f, 1e-5f);
    EXPECT_EQ(camera.gameObject().position().z, -10.0f);
    EXPECT_NEAR(camera.background->position().x, 0.3f, 1e-5f);
    EXPECT_EQ(camera.background->position().z, 10.0f);
    engine->destroy(player);
    steps(2);  // nobody to follow until the next player: it stays put
    EXPECT_NEAR(camera.gameObject().position().x, 0.3f, 1e-5f);
}

// A player standing still sends the camera where it already is; whatever moved it or its
// background since, or put either under a moved parent, the next step puts them back.
TEST_F(Camera, AnyDirectionPutsBackWhatWasMovedWhileThePlayerStoodStill) {
    CameraController& camera = makeCamera(CameraController::CameraMovement::anyDirection);
    GameObject& player = engine->createObject("Target");
    player.setLocalPosition({3, 2, 0});
    camera.player = player.handle();
    steps(3);
    GameObject& view = camera.gameObject();
    GameObject& back = *camera.background;
    // Three steps have settled both objects, so these are the places that later steps must restore
    // exactly.
    const Vec3 viewAt = view.position();
    const Vec3 backAt = back.position();
    view.setPosition({1, 1, -10});
    back.setPosition({-1, -1, 10});
    steps(1);
    EXPECT_EQ(view.position(), viewAt);
    EXPECT_EQ(back.position(), backAt);
    GameObject& holder = engine->createObject("Holder");
    holder.setLocalPosition({5, 5, 0});
    back.setParent(&holder);
    // The local position equals the old world position, yet the holder shifts the real place by 5
    // on both axes, to about 5.3 on x. A controller comparing local positions would see no change
    // and leave the background there.
    back.setLocalPosition({backAt.x, backAt.y, 10});  // its old place, now counted from the holder
    steps(1);
    EXPECT_NEAR(back.position().x, backAt.x, 1e-5f);
    EXPECT_NEAR(back.position().y, backAt.y, 1e-5f);
}

TEST_F(Camera, VerticalFollowsWithinItsBoundsAndFreezesWhileThePlayerIsDead) {
    CameraController& camera = makeCamera(CameraController::CameraMovement::vertical);
    PlayerController& player = spawnPlayer({0, 0, 0}, true);
    camera.player = player.gameObject().handle();
    // The first height lies inside the range and gives 1.2 for a player at 1. The other two
    // overshoot, so the camera stops at its upper and lower bound.
    const struct {
        float playerY;
        float cameraY;
    } cases[] = {{1.0f, 1.2f}, {20.0f, 14.69279f}, {-3.0f, -0.1927881f}};
    for (const auto& c : cases) {
        player.gameObject().setPosition({0, c.playerY, 0});
        // Calling onStep directly runs the camera alone; the engine does not advance, so the
        // player stays at the height just set.
        camera.onStep();
        EXPECT_NEAR(camera.gameObject().position().y, c.cameraY, 1e-4f) << c.playerY;
        EXPECT_EQ(camera.gameObject().position().x, 0.0f);
    }
    player.isPlayerDead = true;
    // The last case left the camera at its lower bound. A living player at 1 would bring it back
    // to 1.2, so staying put shows the freeze.
    player.gameObject().setPosition({0, 1.0f, 0});
    camera.onStep();
    EXPECT_NEAR(camera.gameObject().position().y, -0.1927881f, 1e-4f);
}

TEST_F(Camera, HorizontalWaitsAHundredFiftyStepsThenScrollsWithTheBackgroundAtHalfPace) {
    CameraController& camera = makeCamera(CameraController::CameraMovement::horizontal);
    steps(150);
    EXPECT_EQ(camera.gameObject().position().x, 0.0f);
    // Two hundred moving steps cover 1 unit, or 0.005 a step, while the background covers 0.0025 a
    // step.
    steps(200);
    EXPECT_NEAR(camera.gameObject().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(camera.background->position().x, 0.5f, 1e-4f);
}

struct LifetimeCase {
    const char* name;
    const char* templateName;
    int startCounter;  // for the item flash; -1: not set
    // The step on which the effect is gone: with 22 it must still exist after step 21 and be gone
    // after step 22.
    int lifetime;
};

class Effects : public GameplayFixture, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(Effects, RemoveThemselvesAfterTheirLifetime) {
    GameObject& effect = spawn(GetParam().templateName, {0, 0, 0});
    if (GetParam().startCounter >= 0) effect.getComponent<ItemExplosion>()->startCounter = GetParam().startCounter;
    const ObjectRef handle = effect.handle();
    steps(1);
    // Taken after the first step, not at the spawn, because the rotation only has to hold from
    // then on.
    const Vec3 turn = effect.localEulerAngles();
    for (int step = 2; step < GetParam().lifetime; ++step) {
        steps(1);
        ASSERT_TRUE(handle) << step;
        ASSERT_EQ(effect.localEulerAngles(), turn) << "the turn never changes";
    }
    steps(1);
    EXPECT_FALSE(handle);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Effects,
                         ::testing::Values(LifetimeCase{"explosion", "Explosion", -1, 22},
                                           LifetimeCase{"itemFlash", "ItemExplosion", -1, 15},
                                           LifetimeCase{"itemFlashForty", "ItemExplosion", 40, 40},
                                           LifetimeCase{"itemFlashNegative", "ItemExplosion", -5, 15},
                                           LifetimeCase{"balloonBurst", "BalloonBurst", -1, 15},
                                           LifetimeCase{"smoke", "SmallSmoke", -1, 25}),
                         [](const ::testing::TestParamInfo<LifetimeCase>& param) { return std::string(param.param.name); });

TEST_F(GameplayFixture, SmokePuffsTurnByQuarterTurnsOnly) {
    std::set<int> turns;
    // The final check wants all four turns, so there are forty puffs to give each one plenty of
    // chances. A puff lasts 25 steps, so the early ones vanish while the loop still runs; each is
    // read one step after its own spawn.
    for (int i = 0; i < 40; ++i) {
        GameObject& puff = spawn("SmallSmoke", {0, 0, 0});
        steps(1);
        const float z = puff.localEulerAngles().z;
        ASSERT_EQ(std::fmod(z, 90.0f), 0.0f);
        turns.insert(static_cast<int>(z));
    }
    EXPECT_EQ(turns, (std::set<int>{0, 90, 180, 270}));
}

}  // namespace
}  // namespace zeplara
