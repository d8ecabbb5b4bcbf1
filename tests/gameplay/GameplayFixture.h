#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/EnemyController.h"
#include "level/CanvasController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/Engine.h"
#include "player/PlayerController.h"
#include "sound/AudioController.h"
#include "sound/SoundsList.h"
#include "state/GameController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"
#include "support/RecordedAudio.h"

namespace zeplara::testing {

// The shipped templates in a small closed arena built in code: a floor (top at FLOOR_TOP),
// walls and a ceiling, a level controller object with the money award and its counter, the
// clip list, and a silent audio system that records what was played.
class GameplayFixture : public ::testing::Test {
protected:
    static constexpr float FLOOR_TOP = -1.5f;
    static constexpr float WALL_INNER = 3.4f;
    static constexpr float CEILING = 2.0f;

    void SetUp() override;
    void TearDown() override;

    // Upgrade flags, all false unless given.
    void ownUpgrades(const std::vector<int>& upgrades);
    // A copy of a template at `at`, wired to the level controller and the clip list.
    GameObject& spawn(const std::string& templateName, Vec3 at);
    // A copy of a template made a child of `parent`, as a scene holds its collectibles and crates.
    GameObject& place(const std::string& templateName, Vec3 at, GameObject& parent);
    // A small floating body with that tag and layer, held still at `at`: a player's figure, a
    // chicken, a crate, as far as what it touches can tell.
    GameObject& toucher(const std::string& tag, const std::string& layer, Vec3 at);
    PlayerController& spawnPlayer(Vec3 at, bool inTheAir = false);
    EnemyController& spawnEnemy(const std::string& templateName, Vec3 at, bool inTheAir = false);
    // An object that sounds for what a scene puts under it (its collectibles, its crates), past
    // the audio's quiet first steps and with nothing recorded yet.
    GameObject& addSoundingHolder();
    // Extra scenery.
    GameObject& addBlock(const std::string& name, const std::string& tag, const std::string& layer, Vec2 centre,
                         Vec2 size);

    // A contact with `other` as the physics reports it: the body it belongs to is the nearest one
    // up its tree (itself, or a parent it moves with).
    static Contact touching(GameObject& other, Vec2 relativeVelocity = {}, Collider* own = nullptr);

    void steps(int count);
    int stepsRun() const { return stepsRun_; }
    // Runs one frame of one step with keys pressed or released just before it.
    void frame();

    Body& bodyOf(GameObject& object) { return *object.getComponent<Body>(); }
    // How often a clip has been started since the last clear.
    int played(const std::string& clip) const;
    RecordingAudioBackend& recorded() const { return recordingOf(*audio); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioSystem> audio;
    GameObject* level = nullptr;
    GameObject* sounds = nullptr;

private:
    void wire(GameObject& object);
    int stepsRun_ = 0;
};

}  // namespace zeplara::testing
