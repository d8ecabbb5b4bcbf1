#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/UIButton.h"
#include "sound/CurrentPlayer.h"
#include "state/LevelListener.h"

namespace zeplara {

class CanvasController;
class PlayerController;

// The player's lives in a level: a death takes one, then either a fresh player appears at the
// starting point after a short delay (marked by a growing spawn zone) or the game-over panel is
// asked for. Also holds the current player that the HUD, the win and the sounds reach for.
class GameOverPlayerDead final : public Component, public LevelListener, public CurrentPlayer {
    ZEPLARA_COMPONENT(GameOverPlayerDead)
public:
    ObjectRef MainCamera;
    ObjectRef player;
    ObjectRef spawnZone;
    int RESPAWN_TIME = 50;
    bool conditionDone = false;
    int playerLives = 2;
    int respawnTime = 0;

    // The inactive copy every respawned player is made from, and where it appears. The copy is a
    // scene object: it goes with its scene and is made afresh at the next level start.
    static ObjectRef playerClone;
    static Vec3 initialPosition;

    // The spawn zone's picture, drawn over its outline.
    static constexpr const char* SPAWN_ZONE_SPRITE = "spawn_zone";
    static constexpr float SPAWN_ZONE_START_SCALE = 0.01f;
    // A new pilot whose start the rising water would reach sooner than this, or that lies in
    // spikes, appears at the nearest point above it that the water needs this long to reach.
    static constexpr int SAFE_SPAWN_STEPS = 150;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;
    // A won level stops the player's propeller.
    void levelWon() override;
    GameObject* currentPlayerObject() const override;

    // Appends to the button's entries one for `eventID` that runs handler `functionNumber`
    // (0-7, see below); any other number adds an entry that does nothing.
    void AttachButtonEvent(GameObject* button, ButtonEvent eventID, int functionNumber);

    // The eight control handlers, each on the player of the moment.
    void leftButtonDown();
    void leftButtonUp();
    void rightButtonDown();
    void rightButtonUp();
    void upButtonDown();
    void upButtonUp();
    void powerButtonDown();
    void powerButtonUp();

private:
    void checkDeath();
    void countDownRespawn();
    // Where the next pilot appears `stepsAhead` steps from now: the start, or the nearest free
    // point above it out of the water's and the spikes' reach.
    Vec3 safeSpawnPoint(int stepsAhead) const;
    void makeSpawnZone();
    void respawn();
    void bindButtons();
    void passOnHeldButtons();
    CanvasController* canvas() const;
    // The current player's controller: the first live one on the player object.
    PlayerController* controller();
    Handle<PlayerController> controller_;
    bool buttonsBound_ = false;
    Vec3 spawnPoint_;
};

}  // namespace zeplara
