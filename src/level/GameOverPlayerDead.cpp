/*
 * Carries a level through the player's deaths: each physics step looks for a death, takes a life,
 * and counts down to either a replacement player or the game-over panel. The replacement is made
 * from an inactive copy taken at the start, and the camera is then pointed at it. Control buttons
 * are bound to this component instead of to a player, so they keep working across respawns. The
 * canvas must sit on the same object, since it supplies the buttons and shows the lost life.
 */
#include "level/GameOverPlayerDead.h"

#include <array>

#include "level/CanvasController.h"
#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "presentation/CameraController.h"
#include "sound/AudioController.h"
#include "state/GameController.h"

namespace zeplara {

ZEPLARA_REGISTER_COMPONENT(GameOverPlayerDead)

ObjectRef GameOverPlayerDead::playerClone;
Vec3 GameOverPlayerDead::initialPosition;

namespace {

// The spawn zone's outline in its own units, closed.
const std::vector<Vec2> SPAWN_ZONE_OUTLINE{{-0.16f, 0.32f}, {0.16f, 0.32f}, {0.16f, -0.11f}, {-0.16f, -0.11f}, {-0.16f, 0.32f}};

using Handler = void (GameOverPlayerDead::*)();
// The order is a contract with bindButtons: button i has its press handler at 2 * i and its
// release handler at 2 * i + 1.
constexpr std::array<Handler, 8> HANDLERS{
    &GameOverPlayerDead::leftButtonDown,  &GameOverPlayerDead::leftButtonUp,  &GameOverPlayerDead::rightButtonDown,
    &GameOverPlayerDead::rightButtonUp,   &GameOverPlayerDead::upButtonDown,  &GameOverPlayerDead::upButtonUp,
    &GameOverPlayerDead::powerButtonDown, &GameOverPlayerDead::powerButtonUp,
};

// Null for an empty reference as well as for an object without a controller, so callers need one
// test only.
PlayerController* controllerOf(const ObjectRef& player) {
    GameObject* object = player.get();
    return object ? object->getComponent<PlayerController>() : nullptr;
}

}  // namespace

void GameOverPlayerDead::describe(Fields& fields) {
    fields.add("MainCamera", MainCamera)
        .add("player", player)
        .add("spawnZone", spawnZone)
        .add("RESPAWN_TIME", RESPAWN_TIME)
        .add("conditionDone", conditionDone)
        .add("playerLives", playerLives)
        .add("respawnTime", respawnTime);
}

void GameOverPlayerDead::onStart() {
    GameObject* first = player.get();
    // The copy is static, so one that still exists is kept along with its starting position.
    if (first && !playerClone) {
        initialPosition = first->position();
        GameObject* clone = engine().instantiate(*first, initialPosition);
        if (clone) {
            clone->setActive(false);
            playerClone = clone->handle();
        }
    }
    // The entries act on the player of the moment, so binding once serves every respawn; binding
    // again would run each press once more per life lost.
    bindButtons();
}

void GameOverPlayerDead::onStep() {
    // The death check runs first, so the step that notices a death also counts as the first step
    // of the respawn delay.
    checkDeath();
    countDownRespawn();
}

void GameOverPlayerDead::levelWon() {
    GameObject* current = player.get();
    if (auto* audio = current ? current->getComponent<AudioController>() : nullptr) audio->stopPropeller();
}

GameObject* GameOverPlayerDead::currentPlayerObject() const { return player.get(); }

CanvasController* GameOverPlayerDead::canvas() const { return gameObject().getComponent<CanvasController>(); }

void GameOverPlayerDead::checkDeath() {
    if (conditionDone) return;
    const PlayerController* current = controllerOf(player);
    if (!current || !current->isPlayerDead) return;
    --playerLives;
    CanvasController* hud = canvas();
    // With 2 lives the first death leaves 1 and respawns; the second leaves 0 and asks for the
    // game-over panel, with no respawn started.
    if (playerLives <= 0) {
        if (hud) hud->gameOverPanelCounter = CanvasController::PANEL_DELAY;
    } else {
        respawnTime = RESPAWN_TIME;
        makeSpawnZone();
    }
    if (hud) {
        // With the default delay of 50 the icon blinks for 70 steps.
        hud->livesBlinkCounter = RESPAWN_TIME + CanvasController::LIFE_BLINK_EXTRA;
        // The count is already lowered here: starting from 2 lives, the first death passes 1 and
        // the second 0. The tutorial passes 0 whatever the count.
        hud->liveTooSwitchOff = GameController::IsTutorialScene() ? 0 : playerLives;
    }
    // The dead player stays in place during the delay, so without this latch every step would take
    // another life. Only a respawn clears it; after the last life it stays set.
    conditionDone = true;
}

void GameOverPlayerDead::makeSpawnZone() {
    GameObject& zone = engine().createObject("SpawnZone");
    zone.setPosition(initialPosition);
    zone.addComponent<EdgeCollider>().setPoints(SPAWN_ZONE_OUTLINE);
    GameObject& picture = engine().createObject("Picture", &zone);
    // Centred on the outline, slightly behind the player who appears inside it.
    picture.setLocalPosition({0.0f, 0.105f, 1.0f});
    auto& sprite = picture.addComponent<SpriteRenderer>();
    sprite.setSprite(SPAWN_ZONE_SPRITE);
    // Matches the outline: 0.16 + 0.16 wide and 0.32 + 0.11 high, whose vertical middle is the
    // 0.105 above.
    sprite.size = {0.32f, 0.43f};
    // The picture is a child of the zone, so scaling the zone alone makes outline and picture grow
    // together.
    zone.setLocalScale({SPAWN_ZONE_START_SCALE, SPAWN_ZONE_START_SCALE, SPAWN_ZONE_START_SCALE});
    spawnZone = zone.handle();
}

void GameOverPlayerDead::countDownRespawn() {
    // Runs in idle steps too, taking the counter below zero; the test on the old value keeps those
    // steps from doing anything.
    const int before = respawnTime--;
    if (before <= 0) return;
    if (GameObject* zone = spawnZone.get()) {
        // With a delay of 50 each step adds 0.02, taking the zone from 0.01 to about 1.01 by the
        // respawn.
        const float growth = 1.0f / static_cast<float>(RESPAWN_TIME);
        const Vec3 s = zone->localScale();
        zone->setLocalScale({s.x + growth, s.y + growth, s.z + growth});
    }
    if (respawnTime == 0) respawn();
}

void GameOverPlayerDead::respawn() {
    conditionDone = false;
    if (GameObject* zone = spawnZone.get()) engine().destroy(*zone);
    if (GameObject* dead = player.get()) engine().destroy(*dead);
    spawnZone = nullptr;
    GameObject* source = playerClone.get();
    if (!source) return;
    GameObject* fresh = engine().instantiate(*source, initialPosition);
    if (!fresh) return;
    // Must come before the held buttons are passed on, because the handlers find their target
    // through this reference.
    player = fresh->handle();
    // The source copy is inactive, so its instance has to be switched on.
    fresh->setActive(true);
    if (GameObject* cameraObject = MainCamera.get()) {
        if (auto* camera = cameraObject->getComponent<CameraController>()) camera->player = player;
    }
    // Does nothing when the start already bound the buttons; it matters only if there was no
    // canvas then.
    bindButtons();
    passOnHeldButtons();
}

void GameOverPlayerDead::passOnHeldButtons() {
    CanvasController* hud = canvas();
    if (!hud) return;
    // A finger that stayed on a control through the respawn steers the new player at once.
    const std::array<std::pair<GameObject*, Handler>, 4> presses{{
        {hud->buttonLeft.get(), &GameOverPlayerDead::leftButtonDown},
        {hud->buttonRight.get(), &GameOverPlayerDead::rightButtonDown},
        {hud->buttonUp.get(), &GameOverPlayerDead::upButtonDown},
        {hud->buttonPower.get(), &GameOverPlayerDead::powerButtonDown},
    }};
    for (const auto& [button, press] : presses) {
        const auto* ui = button ? button->getComponent<UIButton>() : nullptr;
        if (ui && ui->pressed()) (this->*press)();
    }
}

void GameOverPlayerDead::bindButtons() {
    CanvasController* hud = canvas();
    // The flag is set only once a canvas is found, so a failed attempt can be repeated at the next
    // respawn.
    if (!hud || buttonsBound_) return;
    buttonsBound_ = true;
    const std::array<GameObject*, 4> buttons{hud->buttonLeft.get(), hud->buttonRight.get(), hud->buttonUp.get(),
                                             hud->buttonPower.get()};
    for (size_t i = 0; i < buttons.size(); ++i) {
        // For the up button i is 2, giving 4 for upButtonDown and 5 for upButtonUp.
        AttachButtonEvent(buttons[i], ButtonEvent::Press, static_cast<int>(2 * i));
        AttachButtonEvent(buttons[i], ButtonEvent::Release, static_cast<int>(2 * i + 1));
    }
}

void GameOverPlayerDead::AttachButtonEvent(GameObject* button, ButtonEvent eventID, int functionNumber) {
    if (!button) return;
    auto* ui = button->getComponent<UIButton>();
    if (!ui) return;
    if (functionNumber < 0 || functionNumber >= static_cast<int>(HANDLERS.size())) {
        ui->addEntry(eventID, nullptr);
        return;
    }
    // The component may go before its buttons do; a dead handle makes the entry do nothing.
    ui->addEntry(eventID, [self = handle<GameOverPlayerDead>(), handler = HANDLERS[functionNumber]] {
        if (GameOverPlayerDead* owner = self.get()) (owner->*handler)();
    });
}

// This handler and the seven below look the controller up at the moment of the call, so an event
// that arrives while there is no player is dropped.
void GameOverPlayerDead::leftButtonDown() {
    if (PlayerController* p = controllerOf(player)) p->leftButtonDown();
}
void GameOverPlayerDead::leftButtonUp() {
    if (PlayerController* p = controllerOf(player)) p->leftButtonUp();
}
void GameOverPlayerDead::rightButtonDown() {
    if (PlayerController* p = controllerOf(player)) p->rightButtonDown();
}
void GameOverPlayerDead::rightButtonUp() {
    if (PlayerController* p = controllerOf(player)) p->rightButtonUp();
}
void GameOverPlayerDead::upButtonDown() {
    if (PlayerController* p = controllerOf(player)) p->upButtonDown();
}
void GameOverPlayerDead::upButtonUp() {
    if (PlayerController* p = controllerOf(player)) p->upButtonUp();
}
void GameOverPlayerDead::powerButtonDown() {
    if (PlayerController* p = controllerOf(player)) p->powerButtonDown();
}
void GameOverPlayerDead::powerButtonUp() {
    if (PlayerController* p = controllerOf(player)) p->powerButtonUp();
}

}  // namespace zeplara
