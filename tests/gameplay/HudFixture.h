#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/CanvasController.h"
#include "level/GameOverPlayerDead.h"
#include "platform/core/Engine.h"
#include "player/PlayerController.h"
#include "state/GameController.h"
#include "state/GameStatus.h"
#include "support/ShippedRun.h"

namespace zeplara::testing {

// A shipped scene run headless. A scene without a level controller of its own (the
// levels still to be laid out) gets the shipped one and a player, wired as Level_1
// wires them.
class HudFixture : public ::testing::Test, public ShippedRun {
protected:
    HudFixture() : ShippedRun("hud") {}

    // Loads `scene`; nothing has started yet, so fields can still be set as a scene would.
    void open(const std::string& scene);
    // For tests of other parts of a level: every tip counts as seen and the tutorial's lesson is
    // switched off, so that neither pauses the game on its own. Call after open().
    void withoutTipsOrLesson();

    GameObject& controller();
    GameOverPlayerDead& lives();
    CanvasController& hud();
    // The current player, through the lives.
    PlayerController& player();
    GameObject& hudObject(const std::string& pathUnderHud);
    // The signal the lives wait for: the player's death flag, as its last balloon's loss sets it.
    void killPlayer();
    using ShippedRun::shown;
    bool shown(const ObjectRef& object) const { return object && object->activeInTree(); }
};

}  // namespace zeplara::testing
