/*
 * Checks the contents of the shipped levels against a table of expectations, one row per level.
 * Before each test the fixture opens the row's scene and runs one step, then the tests look
 * components up by type and compare them with the row. One test covers the rule that decides the
 * level and the objects it refers to; the other covers camera, music, hints and pilot. No level is
 * played through here, so a failure points at a scene's data or wiring, or at its first step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/EnemyController.h"
#include "level/DistanceLeft.h"
#include "level/GameOverBallonsCollected.h"
#include "level/GameOverEnemiesKilled.h"
#include "level/GameOverPlayerDead.h"
#include "level/GameOverPlayerReachedDestination.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "platform/ui/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "presentation/CameraController.h"
#include "sound/AudioController.h"
#include "sound/Music.h"
#include "state/GameController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"
#include "support/ShippedRun.h"
#include "tutorial/HintsController.h"

namespace zeplara {
namespace {

using Mode = CameraController::CameraMovement;

// Both destination values stand for the same component, GameOverPlayerReachedDestination; they
// differ in the axis along which the distance is measured.
enum class Rule { enemies, balloons, destinationAcross, destinationUp };

// What each shipped level is: one row per level, in the order of the level table.
struct LevelRow {
    // The scene name opens the level and also names the test. The kind is kept apart from the rule
    // because one doesn't give the other: Combat and Trick levels both use the enemies rule.
    const char* scene;
    const char* kind;
    Rule rule;
    Mode camera;
    const char* track;
    std::vector<int> hints;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LevelRow;
// failures then print the scene's name.
void PrintTo(const LevelRow& row, std::ostream* os) { *os << row.scene; }

// The hints are compared in order and matched by position with their pictures, so {10, 11} is not
// the same as {11, 10}.
const std::vector<LevelRow> LEVELS = {
    {"Level_1", "Combat", Rule::enemies, Mode::anyDirection, "battle1", {0, 1}},
    {"Level_2", "Combat", Rule::enemies, Mode::noMovement, "battle2", {3}},
    {"Level_3", "Trick", Rule::enemies, Mode::noMovement, "battle3", {5}},
    {"Level_4", "Combat", Rule::enemies, Mode::anyDirection, "trip", {10, 11}},
    {"Level_5", "Trick", Rule::enemies, Mode::noMovement, "battle1", {8}},
    {"Level_6", "Combat", Rule::enemies, Mode::anyDirection, "battle2", {10, 11}},
    {"Level_7", "Combat", Rule::enemies, Mode::vertical, "battle3", {10, 11}},
    {"Level_8", "Trip", Rule::destinationAcross, Mode::horizontal, "battle1", {6}},
    {"Level_9", "Combat", Rule::enemies, Mode::anyDirection, "battle2", {10, 11}},
    {"Level_10", "Combat", Rule::enemies, Mode::noMovement, "battle3", {5, 11}},
    {"Level_11", "Trip", Rule::destinationUp, Mode::vertical, "dangerous", {7}},
    {"Level_12", "Combat", Rule::enemies, Mode::anyDirection, "battle1", {5, 11}},
    {"Level_13", "Bonus", Rule::balloons, Mode::noMovement, "bonus", {12}},
    {"Level_14", "Combat", Rule::enemies, Mode::vertical, "battle2", {10, 11}},
    {"Level_15", "Combat", Rule::enemies, Mode::anyDirection, "battle3", {10, 11}},
};

class LevelTable : public ::testing::TestWithParam<LevelRow>, public testing::ShippedRun {
protected:
    LevelTable() : ShippedRun("level-table") {}
    void SetUp() override {
        open(GetParam().scene);
        // A step lets every component start and the music pick its track.
        frames(1);
    }
};

TEST_P(LevelTable, HasTheKindsRuleWithWhatItNeeds) {
    const LevelRow& row = GetParam();
    // The kind the level select names for this level, found as the game finds a level's entry.
    const int entry = GameController::LevelIndexOf(engine());
    // Checked before the cast below, where a negative index would turn into a huge one.
    ASSERT_GE(entry, 0);
    ASSERT_LT(entry, static_cast<int>(Globals::levelsTypes.size()));
    EXPECT_EQ(Globals::levelsTypes[static_cast<size_t>(entry)], row.kind) << "the level table's kind";

    auto* enemies = first<GameOverEnemiesKilled>();
    auto* balloons = first<GameOverBallonsCollected>();
    auto destinations = all<GameOverPlayerReachedDestination>();
    // Compared as equalities, so a rule that doesn't belong fails as surely as a missing one:
    // Level_13 needs the balloons rule and must have neither the enemies rule nor a destination.
    EXPECT_EQ(enemies != nullptr, row.rule == Rule::enemies);
    EXPECT_EQ(balloons != nullptr, row.rule == Rule::balloons);
    const bool trip = row.rule == Rule::destinationAcross || row.rule == Rule::destinationUp;
    EXPECT_EQ(!destinations.empty(), trip);

    if (enemies) {
        EXPECT_FALSE(enemies->enemies.empty()) << "an empty list wins at once";
        for (size_t i = 0; i < enemies->enemies.size(); ++i) {
            GameObject* enemy = enemies->enemies[i].get();
            // Fatal, as the next line dereferences the enemy.
            ASSERT_NE(enemy, nullptr) << "entry " << i << " of the list names nobody";
            EXPECT_NE(enemy->getComponent<EnemyController>(), nullptr) << enemy->name() << " is no enemy";
        }
        // Catches an enemy placed in the scene but left off the list: with four in the level and
        // three listed, the level could be won with one still there.
        EXPECT_EQ(all<EnemyController>().size(), enemies->enemies.size()) << "every enemy counts for the win";
    }
    if (trip) {
        const bool across = row.rule == Rule::destinationAcross;
        auto* distance = first<DistanceLeft>();
        ASSERT_NE(distance, nullptr) << "a journey shows what is left of it";
        EXPECT_EQ(distance->horizontal, across);
        // A level may have several destinations, and every one has to meet these conditions.
        for (GameOverPlayerReachedDestination* destination : destinations) {
            EXPECT_NE(destination->gameController.get(), nullptr);
            Collider* area = destination->gameObject().getComponent<Collider>();
            ASSERT_NE(area, nullptr);
            // The pilot has to pass into the area for the rule to notice the entry, so it must not
            // be solid.
            EXPECT_TRUE(area->isTrigger);
            const Vec3 at = destination->gameObject().position();
            // The text reads 0% where the destination stands.
            EXPECT_EQ(DistanceLeft::distanceText(at.x, at.y, across), "Distance: 0%")
                << destination->gameObject().name() << " at " << at.x << ", " << at.y;
        }
    }
}

TEST_P(LevelTable, HasItsCameraMusicHintsAndPlayer) {
    const LevelRow& row = GetParam();
    auto* camera = first<CameraController>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->cameraMovement, row.camera);
    EXPECT_NE(camera->player.get(), nullptr);

    // The instance and then its source are checked fatally, because the lines after them
    // dereference both.
    ASSERT_NE(Music::Instance(), nullptr) << "a direct start of the level plays music";
    ASSERT_NE(Music::Instance()->source(), nullptr);
    EXPECT_EQ(Music::Instance()->source()->clipName(), row.track);
    EXPECT_TRUE(Music::Instance()->source()->isPlaying());

    if (row.camera == Mode::vertical) {
        // A tall level fades the sounds far above or below the pilot, from the height its controller publishes.
        bool publishes = false;
        int fading = 0;
        for (AudioController* audio : all<AudioController>()) {
            // The flag and GameOverPlayerDead have to be on the same object; a controller
            // publishing from elsewhere doesn't count. One match among all the controllers is
            // enough.
            publishes =
                publishes || (audio->updatePlayerPositionY && audio->gameObject().getComponent<GameOverPlayerDead>());
            if (audio->playCloseSounds) ++fading;
        }
        EXPECT_TRUE(publishes);
        // A published height has no use unless some controller fades by it, so at least one must.
        EXPECT_GT(fading, 0);
    }

    auto* hints = first<HintsController>();
    if (row.hints.empty()) {
        // Every row has hints at present; this branch is for a level without any, which must then
        // have no hints controller either.
        EXPECT_EQ(hints, nullptr);
    } else {
        ASSERT_NE(hints, nullptr);
        EXPECT_EQ(hints->hintsToPlay, row.hints);
        // Fatal, because the loop reads both lists by the same index.
        ASSERT_EQ(hints->gameObjectsWithImages.size(), row.hints.size());
        for (size_t i = 0; i < row.hints.size(); ++i) {
            GameObject* picture = hints->gameObjectsWithImages[i].get();
            ASSERT_NE(picture, nullptr) << "hint " << row.hints[i] << " has no picture";
            auto* sprite = picture->getComponent<SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            // The picture must belong to the hint at the same position: for {10, 11} the sprites
            // are hint_10 and then hint_11.
            EXPECT_EQ(sprite->spriteName(), "hint_" + std::to_string(row.hints[i]));
        }
    }

    auto* lives = first<GameOverPlayerDead>();
    ASSERT_NE(lives, nullptr);
    // The pilot is reached through the component that handles its death, so this checks that
    // reference as well as the pilot.
    GameObject* pilot = lives->player.get();
    ASSERT_NE(pilot, nullptr);
    EXPECT_NE(pilot->getComponent<PlayerController>(), nullptr);
    EXPECT_FALSE(pilot->getComponent<PlayerController>()->isPlayerDead);
    // A second pilot in the scene would pass the checks above, which look just at the one referred
    // to.
    EXPECT_EQ(all<PlayerController>().size(), 1u) << "one pilot, the copy for respawns aside";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelTable, ::testing::ValuesIn(LEVELS),
                         [](const ::testing::TestParamInfo<LevelRow>& param) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique; scene names such as Level_10 meet both.
                             return std::string(param.param.scene);
                         });

}  // namespace
}  // namespace zeplara
