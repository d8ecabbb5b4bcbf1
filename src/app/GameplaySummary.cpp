// The headless run's summary of play: money, the level's score, the enemies still in the level,
// the clock's scale, lives and open panels, the hint shown and the tutorial's part, the current
// player, the player's lasting state and the buttons that can be pressed, so scripts and tests can
// follow and drive a run.

#include <cmath>

#include "actors/EnemyController.h"
#include "app/GameplaySummary.h"
#include "app/MenuSummary.h"
#include "level/CanvasController.h"
#include "level/GameOverPlayerDead.h"
#include "objects/Chestnut.h"
#include "objects/Rocket.h"
#include "objects/BubbleController.h"
#include "objects/CrateController.h"
#include "objects/WaterLiineController.h"
#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "player/PlayerController.h"
#include "state/GameStatus.h"
#include "tutorial/HintsController.h"
#include "tutorial/Tutorial.h"

namespace zeplara {
namespace {

// The player of the moment: a living one before a dead one that waits for its removal.
const PlayerController* currentPlayer(const Engine& engine) {
    const PlayerController* found = nullptr;
    for (GameObject* object : engine.allObjects()) {
        if (!object->activeInTree() || object->destroyed()) continue;
        const auto* player = object->getComponent<PlayerController>();
        if (!player) continue;
        if (!player->isPlayerDead) return player;
        if (!found) found = player;
    }
    return found;
}

bool isOpen(const ObjectRef& panel) { return panel && panel->activeInTree(); }

// Lives left and which of the level's panels are open, when the scene has a level HUD.
void addLevelHud(const Engine& engine, nlohmann::json& out) {
    for (GameObject* object : engine.allObjects()) {
        const auto* hud = object->getComponent<CanvasController>();
        if (!hud) continue;
        if (const auto* lives = object->getComponent<GameOverPlayerDead>()) out["lives"] = lives->playerLives;
        out["panels"] = {{"menu", isOpen(hud->menuPanel)},
                         {"endGame", isOpen(hud->endGamePanel)},
                         {"gameOver", isOpen(hud->gameOverPanel)},
                         {"hint", isOpen(hud->hintForPlayer)}};
        return;
    }
}

// The player's thrown chestnuts and hornets still flying, and the power button: shown (a weapon
// is bought) and ready (no cool-down running).
void addWeapons(const Engine& engine, const PlayerController* player, nlohmann::json& out) {
    int projectiles = 0;
    bool buttonShown = false;
    for (GameObject* object : engine.allObjects()) {
        if (object->destroyed()) continue;
        if (object->getComponent<Chestnut>() || object->getComponent<Rocket>()) ++projectiles;
        if (const auto* hud = object->getComponent<CanvasController>()) buttonShown = isOpen(hud->buttonPower);
    }
    out["projectiles"] = projectiles;
    out["powerButton"] = {{"shown", buttonShown}, {"ready", buttonShown && player && player->canPlayerShoot}};
}

// The crates and bubbles in play and the height of the water line (null without water).
void addLevelObjects(const Engine& engine, nlohmann::json& out) {
    int crates = 0;
    int bubbles = 0;
    const WaterLiineController* water = nullptr;
    for (GameObject* object : engine.allObjects()) {
        if (object->destroyed() || object->isTemplate()) continue;
        crates += object->getComponent<CrateController>() ? 1 : 0;
        bubbles += object->getComponent<BubbleController>() ? 1 : 0;
        if (!water) water = object->getComponent<WaterLiineController>();
    }
    out["crates"] = crates;
    out["bubbles"] = bubbles;
    out["waterLine"] = water ? nlohmann::json(summaryNumber(water->height())) : nlohmann::json(nullptr);
}

// The hint open on the screen now, on every screen that plays hints, and the tutorial's part.
void addHintsAndTutorial(const Engine& engine, nlohmann::json& out) {
    for (GameObject* object : engine.allObjects()) {
        if (object->destroyed()) continue;
        if (const auto* hints = object->getComponent<HintsController>()) {
            const int number = hints->shownHintNumber();
            if (number >= 0 || !out.contains("hint")) out["hint"] = number >= 0 ? nlohmann::json(number) : nlohmann::json();
        }
        if (const auto* tutorial = object->getComponent<Tutorial>()) {
            out["tutorial"] = {{"part", tutorial->part()}, {"demonstration", tutorial->demonstration()}};
        }
    }
}

void addPlaySummary(Engine& engine, nlohmann::json& out) {
    addHintsAndTutorial(engine, out);
    out["money"] = GameStatus::getMoneyAmount();
    out["levelScore"] = GameStatus::getLevelScore();
    // The reward balloons popped in this attempt: what the balloon rule counts.
    out["balloonsCollected"] = GameStatus::GetBalloonsCollected();
    int enemies = 0;
    for (GameObject* object : engine.allObjects()) {
        if (!object->destroyed() && object->getComponent<EnemyController>()) ++enemies;
    }
    out["enemiesLeft"] = enemies;
    out["timeScale"] = summaryNumber(engine.time().timeScale());
    addLevelHud(engine, out);
    addLevelObjects(engine, out);
    const PlayerController* player = currentPlayer(engine);
    addWeapons(engine, player, out);
    if (!player) {
        out["player"] = nullptr;
        return;
    }
    const GameObject& root = player->gameObject();
    const Vec3 p = root.position();
    const Body* body = root.getComponent<Body>();
    const Vec2 v = body ? body->velocity() : Vec2{};
    out["player"] = {{"balloons", player->balloonCount()},
                     {"dead", player->isPlayerDead},
                     {"onGround", player->isOnTheGround},
                     {"position", {summaryNumber(p.x), summaryNumber(p.y)}},
                     {"velocity", {summaryNumber(v.x), summaryNumber(v.y)}}};
}

}  // namespace

double summaryNumber(float value) {
    const double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

void addGameplaySummary(Engine& engine, nlohmann::json& out) {
    addPlaySummary(engine, out);
    out["state"] = stateSummary();
    out["buttons"] = buttonsSummary(engine);
}

}  // namespace zeplara
