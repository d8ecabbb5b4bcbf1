#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Runner.h"
#include "level/CanvasController.h"
#include "level/GameOverPlayerDead.h"
#include "platform/core/Engine.h"
#include "platform/services/KeyValueStore.h"
#include "player/PlayerController.h"
#include "state/GameController.h"
#include "state/GameStatus.h"

namespace zeplara::testing {

// A shipped scene run headless, one physics step per frame, with a data folder of its own (a
// real save store and analytics file). A scene without a level controller of its own (the
// levels still to be laid out) gets the shipped one and a player, wired as Level_1
// wires them.
class HudFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads `scene`; nothing has started yet, so fields can still be set as a scene would.
    void open(const std::string& scene);
    // For tests of other parts of a level: every tip counts as seen and the tutorial's lesson is
    // switched off, so that neither pauses the game on its own. Call after open().
    void withoutTipsOrLesson();
    // Frames of one physics step each; while the game is frozen a frame runs no step.
    void frames(int count);
    // Runs frames until `done` holds, at most `limit`; returns the frames run.
    template <class Done>
    int framesUntil(Done done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (done()) return i;
        }
        return -1;
    }

    Engine& engine() { return runner->engine(); }
    GameObject& controller();
    GameOverPlayerDead& lives();
    CanvasController& hud();
    // The current player, through the lives.
    PlayerController& player();
    GameObject& hudObject(const std::string& pathUnderHud);
    // The signal the lives wait for: the player's death flag, as its last balloon's loss sets it.
    void killPlayer();
    bool shown(const ObjectRef& object) const { return object && object->activeInTree(); }

    // Analytics events sent so far, oldest first.
    std::vector<std::string> events() const;
    KeyValueStore& store() { return *engine().service<KeyValueStore>(); }
    // What another reader of the save file sees: only what was flushed.
    std::unique_ptr<KeyValueStore> onDisk() const { return std::make_unique<KeyValueStore>(data / "save.db"); }
    // How often a clip has been started.
    int played(const std::string& clip);

    std::filesystem::path data;
    std::unique_ptr<HeadlessRunner> runner;
};

}  // namespace zeplara::testing
