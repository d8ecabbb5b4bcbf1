#include "level/GameOverPlayerDead.h"

#include <array>
#include <cmath>
#include <vector>

#include "level/CanvasController.h"
#include "objects/Spikes.h"
#include "objects/WaterLiineController.h"
#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "platform/ui/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "presentation/CameraController.h"
#include "sound/AudioController.h"
#include "state/Globals.h"

namespace zeplara {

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

// The pilot's extent around his root: his feet, his balloons' tops and their sides.
constexpr float PILOT_BELOW = 0.12f;
constexpr float PILOT_ABOVE = 0.32f;
constexpr float PILOT_HALF_WIDTH = 0.16f;
// How far above the start a safe point is looked for, and in what steps.
constexpr float SEARCH_HEIGHT = 16.0f;
constexpr float SEARCH_STEP = 0.02f;
// Room left between the spikes and the feet of a pilot lifted above them.
constexpr float SPIKES_CLEARANCE = 0.05f;

struct Box {
    Vec2 low;
    Vec2 high;
    bool overlaps(const Box& other) const {
        return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y;
    }
};

// The world box of a box collider on an object that is turned only in the plane by multiples of
// a half turn, as every level's scenery is.
Box worldBox(const GameObject& object, const BoxCollider& box) {
    const Vec3 at = object.position();
    const Vec3 scale = object.lossyScale();
    const Vec2 centre{at.x + box.offset.x * scale.x, at.y + box.offset.y * scale.y};
    const Vec2 half{0.5f * box.size.x * std::abs(scale.x), 0.5f * box.size.y * std::abs(scale.y)};
    return {{centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y}};
}

// One rising or still water: its drowning surface, and how high that gets within some steps.
struct Water {
    const WaterLiineController* controller;
    Box surface;
    float topWithin(int steps) const {
        float top = surface.high.y;
        if (controller->isStatic) return top;
        float line = controller->height();
        for (int step = controller->stepsBeforeRising(); step < steps; ++step) {
            const float rise = WaterLiineController::riseAt(line);
            line += rise;
            top += rise;
        }
        return top;
    }
};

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
    if (first) spawnPoint_ = first->position();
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

PlayerController* GameOverPlayerDead::controller() {
    // Asked every step: the one found last serves while it lives on the player of the moment.
    GameObject* object = player.get();
    PlayerController* kept = controller_.get();
    if (kept && !kept->destroyed() && &kept->gameObject() == object) return kept;
    kept = object ? object->getComponent<PlayerController>() : nullptr;
    controller_ = kept ? kept->handle<PlayerController>() : Handle<PlayerController>();
    return kept;
}

CanvasController* GameOverPlayerDead::canvas() const { return gameObject().getComponent<CanvasController>(); }

void GameOverPlayerDead::checkDeath() {
    if (conditionDone) return;
    const PlayerController* current = controller();
    if (!current || !current->isPlayerDead) return;
    --playerLives;
    CanvasController* hud = canvas();
    if (playerLives <= 0) {
        if (hud) hud->gameOverPanelCounter = CanvasController::PANEL_DELAY;
    } else {
        respawnTime = RESPAWN_TIME;
        makeSpawnZone();
    }
    if (hud) hud->SwitchOffLiveOnCanvas(playerLives, RESPAWN_TIME);
    conditionDone = true;
}

Vec3 GameOverPlayerDead::safeSpawnPoint(int stepsAhead) const {
    // Out of reach: each water's surface stays below the pilot's feet until the last of the steps.
    std::vector<Box> reached;
    std::vector<Box> spikes;
    std::vector<Box> solids;
    for (GameObject* object : engine().allObjects()) {
        if (!object->activeInTree() || object->isTemplate()) continue;
        if (const auto* water = object->getComponent<WaterLiineController>()) {
            for (const BoxCollider* box : object->getComponentsInChildren<BoxCollider>()) {
                if (!box->isTrigger || !box->isActiveAndEnabled()) continue;
                Box surface = worldBox(box->gameObject(), *box);
                surface.high.y = Water{water, surface}.topWithin(stepsAhead + SAFE_SPAWN_STEPS - 1);
                reached.push_back(surface);
            }
            continue;
        }
        const auto* box = object->getComponent<BoxCollider>();
        if (!box || !box->isActiveAndEnabled()) continue;
        if (object->getComponent<Spikes>()) {
            Box spike = worldBox(*object, *box);
            spike.high.y += SPIKES_CLEARANCE;
            spikes.push_back(spike);
        }
        else if (!box->isTrigger && (object->compareTag(Tag::Ground) || object->compareTag(Tag::Barrier))) {
            solids.push_back(worldBox(*object, *box));
        }
    }
    const auto pilotAt = [](Vec3 at) {
        return Box{{at.x - PILOT_HALF_WIDTH, at.y - PILOT_BELOW}, {at.x + PILOT_HALF_WIDTH, at.y + PILOT_ABOVE}};
    };
    const auto safe = [&](Vec3 at) {
        const Box pilot = pilotAt(at);
        for (const Box& spike : spikes) {
            if (spike.overlaps(pilot)) return false;
        }
        for (const Box& water : reached) {
            if (at.x >= water.low.x && at.x <= water.high.x && water.high.y >= pilot.low.y) return false;
        }
        return true;
    };
    if (safe(initialPosition)) return initialPosition;
    // A life that cannot be played is no life: the pilot goes up to where he has time to act,
    // never into the scenery.
    for (float rise = SEARCH_STEP; rise <= SEARCH_HEIGHT; rise += SEARCH_STEP) {
        const Vec3 at{initialPosition.x, initialPosition.y + rise, initialPosition.z};
        if (!safe(at)) continue;
        const Box pilot = pilotAt(at);
        bool free = true;
        for (const Box& solid : solids) free = free && !solid.overlaps(pilot);
        if (free) return at;
    }
    return initialPosition;
}

void GameOverPlayerDead::makeSpawnZone() {
    spawnPoint_ = safeSpawnPoint(RESPAWN_TIME);
    GameObject& zone = engine().createObject("SpawnZone");
    zone.setPosition(spawnPoint_);
    zone.addComponent<EdgeCollider>().setPoints(SPAWN_ZONE_OUTLINE);
    GameObject& picture = engine().createObject("Picture", &zone);
    // Centred on the outline, slightly behind the player who appears inside it.
    picture.setLocalPosition({0.0f, 0.105f, 1.0f});
    auto& sprite = picture.addComponent<SpriteRenderer>();
    sprite.setSprite(SPAWN_ZONE_SPRITE);
    sprite.size = {0.32f, 0.43f};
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
    GameObject* fresh = engine().instantiate(*source, spawnPoint_);
    if (!fresh) return;
    player = fresh->handle();
    fresh->setActive(true);
    if (GameObject* cameraObject = MainCamera.get()) {
        if (auto* camera = cameraObject->getComponent<CameraController>()) camera->player = player;
    }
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

void GameOverPlayerDead::leftButtonDown() {
    if (PlayerController* p = controller()) p->leftButtonDown();
}
void GameOverPlayerDead::leftButtonUp() {
    if (PlayerController* p = controller()) p->leftButtonUp();
}
void GameOverPlayerDead::rightButtonDown() {
    if (PlayerController* p = controller()) p->rightButtonDown();
}
void GameOverPlayerDead::rightButtonUp() {
    if (PlayerController* p = controller()) p->rightButtonUp();
}
void GameOverPlayerDead::upButtonDown() {
    if (PlayerController* p = controller()) p->upButtonDown();
}
void GameOverPlayerDead::upButtonUp() {
    if (PlayerController* p = controller()) p->upButtonUp();
}
void GameOverPlayerDead::powerButtonDown() {
    if (PlayerController* p = controller()) p->powerButtonDown();
}
void GameOverPlayerDead::powerButtonUp() {
    if (PlayerController* p = controller()) p->powerButtonUp();
}

}  // namespace zeplara
