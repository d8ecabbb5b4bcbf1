#include "bot/Bot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "actors/BalloonController.h"
#include "actors/EnemyController.h"
#include "level/CanvasController.h"
#include "level/GameOverBallonsCollected.h"
#include "level/GameOverEnemiesKilled.h"
#include "level/GameOverPlayerDead.h"
#include "level/GameOverPlayerReachedDestination.h"
#include "objects/BubbleController.h"
#include "objects/CrateController.h"
#include "objects/GemController.h"
#include "objects/Spikes.h"
#include "objects/StarBounsController.h"
#include "objects/StarController.h"
#include "objects/WaterLiineController.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/UIButton.h"
#include "player/PlayerController.h"
#include "presentation/CameraController.h"

namespace zeplara {
namespace {

Vec2 flat(Vec3 v) { return {v.x, v.y}; }

// The world box of a box collider (levels do not turn their boxes).
BotRect boxOf(const GameObject& object, const BoxCollider& box) {
    const Vec3 scale = object.lossyScale();
    const Vec2 centre = flat(object.position()) + Vec2{box.offset.x * scale.x, box.offset.y * scale.y};
    const float hx = std::fabs(box.size.x * scale.x) * 0.5f;
    const float hy = std::fabs(box.size.y * scale.y) * 0.5f;
    return {centre.x - hx, centre.y - hy, centre.x + hx, centre.y + hy};
}

const BoxCollider* solidBox(const GameObject& object) {
    for (const BoxCollider* box : object.getComponents<BoxCollider>()) {
        if (box->enabled() && !box->isTrigger) return box;
    }
    return nullptr;
}

const BoxCollider* anyBox(const GameObject& object) {
    for (const BoxCollider* box : object.getComponents<BoxCollider>()) {
        if (box->enabled()) return box;
    }
    return nullptr;
}

bool shown(const ObjectRef& ref) { return ref && ref->activeInTree(); }

// A button under `panel` by name that a player could press now.
GameObject* buttonUnder(GameObject* panel, const std::string& name) {
    if (!panel || !panel->activeInTree()) return nullptr;
    for (const UIButton* button : panel->getComponentsInChildren<UIButton>()) {
        GameObject& object = button->gameObject();
        if (object.name() == name && object.activeInTree() && button->enabled() && button->interactable) return &object;
    }
    return nullptr;
}

constexpr const char* CONTROL_NAMES[3] = {"left", "right", "up"};

}  // namespace

Vec2 BotEyes::velocityOf(const GameObject& object, Vec2 position, unsigned long long step) {
    Seen& seen = seen_[&object];
    if (seen.step != 0 && step > seen.step) {
        const float seconds = static_cast<float>(step - seen.step) * 0.02f;
        seen.velocity = (position - seen.position) * (1.0f / seconds);
    }
    if (step != seen.step || seen.step == 0) {
        seen.position = position;
        seen.step = step;
    }
    return seen.velocity;
}

BotSight BotEyes::look(Engine& engine) {
    BotSight sight;
    const unsigned long long step = engine.time().stepCount() + 1;
    const GameOverEnemiesKilled* enemiesRule = nullptr;
    bool otherRule = false;
    bool balloonRule = false;
    const GameOverPlayerDead* lives = nullptr;
    std::vector<GameObject*> objects = engine.allObjects();
    for (GameObject* object : objects) {
        if (!object->activeInTree() || object->destroyed() || object->isTemplate()) continue;
        if (const auto* rule = object->getComponent<GameOverEnemiesKilled>()) enemiesRule = rule;
        if (object->getComponent<GameOverBallonsCollected>()) balloonRule = otherRule = true;
        if (!lives) lives = object->getComponent<GameOverPlayerDead>();
    }
    const PlayerController* pilot = nullptr;
    if (lives) {
        if (GameObject* current = lives->currentPlayerObject()) pilot = current->getComponent<PlayerController>();
    }
    if (pilot && !pilot->isPlayerDead && pilot->gameObject().activeInTree()) {
        const GameObject& root = pilot->gameObject();
        sight.playing = true;
        sight.pilot = flat(root.position());
        if (const Body* body = root.getComponent<Body>()) sight.velocity = body->velocity();
        sight.balloons = pilot->balloonCount();
        sight.onGround = pilot->isOnTheGround;
    }
    if (const Camera* camera = Camera::main(engine)) {
        const Vec2 c = flat(camera->gameObject().position());
        const float h = camera->visibleHeight * 0.5f;
        const float w = h * Camera::PLAYFIELD_ASPECT;
        sight.view = {c.x - w, c.y - h, c.x + w, c.y + h};
    }
    for (GameObject* object : objects) {
        if (!object->activeInTree() || object->destroyed() || object->isTemplate()) continue;
        const std::string& tag = object->tag();
        if (tag == "Ground" || tag == "Barrier") {
            if (const BoxCollider* box = solidBox(*object)) sight.solids.push_back(boxOf(*object, *box));
            continue;
        }
        if (const auto* foe = object->getComponent<EnemyController>()) {
            BotFoe seen;
            seen.body = flat(object->position());
            if (const Body* body = object->getComponent<Body>()) seen.velocity = body->velocity();
            seen.defenceless = foe->AreAllBallonsDestroyed();
            const bool hard = foe->enemyType == EnemyController::EnemyType::hard;
            if (shown(foe->balloon)) seen.balloons.push_back(flat(foe->balloon->position()));
            if (hard && shown(foe->balloonSecond)) seen.balloons.push_back(flat(foe->balloonSecond->position()));
            if (enemiesRule) {
                seen.wanted = false;
                for (const ObjectRef& listed : enemiesRule->enemies) seen.wanted = seen.wanted || listed.get() == object;
            } else {
                seen.wanted = !otherRule && !sight.hasDestination;
            }
            sight.foes.push_back(seen);
            continue;
        }
        if (object->getComponent<Spikes>()) {
            if (const BoxCollider* box = anyBox(*object)) sight.spikes.push_back(boxOf(*object, *box));
            continue;
        }
        if (object->getComponent<StarController>()) {
            BotThreat threat;
            threat.centre = flat(object->position());
            threat.velocity = velocityOf(*object, threat.centre, step);
            if (const auto* circle = object->getComponent<CircleCollider>()) {
                threat.radius = circle->radius * std::fabs(object->lossyScale().x);
            }
            sight.threats.push_back(threat);
            continue;
        }
        if (object->getComponent<CrateController>()) {
            const BoxCollider* box = solidBox(*object);
            if (!box) continue;
            const BotRect r = boxOf(*object, *box);
            const Body* body = object->getComponent<Body>();
            const Vec2 v = body ? body->velocity() : Vec2{};
            if (std::fabs(v.x) + std::fabs(v.y) > 0.6f) {
                sight.threats.push_back({r.centre(), v, (r.maxX - r.minX) * 0.6f});
            } else {
                sight.solids.push_back(r);
            }
            continue;
        }
        if (const auto* water = object->getComponent<WaterLiineController>()) {
            if (!sight.hasWater || water->height() > sight.waterLine) sight.waterLine = water->height();
            sight.hasWater = true;
            continue;
        }
        if (object->getComponent<GameOverPlayerReachedDestination>()) {
            sight.hasDestination = true;
            const BoxCollider* box = anyBox(*object);
            const Vec2 p = flat(object->position());
            sight.destination = box ? boxOf(*object, *box) : BotRect{p.x - 0.1f, p.y - 0.1f, p.x + 0.1f, p.y + 0.1f};
            continue;
        }
        if (const auto* camera = object->getComponent<CameraController>()) {
            sight.viewScrolls = camera->cameraMovement == CameraController::CameraMovement::horizontal ||
                                camera->cameraMovement == CameraController::CameraMovement::vertical;
            continue;
        }
        if (object->getComponent<StarBounsController>() || object->getComponent<GemController>()) {
            sight.pickups.push_back(flat(object->position()));
            continue;
        }
        if (const auto* bubble = object->getComponent<BubbleController>()) {
            if (!bubble->isBursting()) sight.pickups.push_back(flat(object->position()));
            continue;
        }
        if (balloonRule) {
            if (const auto* balloon = object->getComponent<BalloonController>()) {
                if (balloon->growthStepsLeft() <= 0) sight.pickups.push_back(flat(object->position()));
            }
        }
    }
    // A destination level is won by getting there: its enemies are only in the way.
    if (sight.hasDestination && !enemiesRule) {
        for (BotFoe& foe : sight.foes) foe.wanted = false;
    }
    // Forget threats that are gone.
    if (seen_.size() > 256) seen_.clear();
    return sight;
}

void Bot::releaseAll(std::vector<BotAction>& out) {
    for (size_t i = 0; i < held_.size(); ++i) {
        if (!held_[i]) continue;
        held_[i] = false;
        out.push_back({BotAction::Kind::Release, CONTROL_NAMES[i], {}});
    }
}

void Bot::hold(const BotControls& wanted, const BotControls& player, std::vector<BotAction>& out) {
    const bool want[3] = {wanted.left, wanted.right, wanted.up};
    const bool has[3] = {player.left, player.right, player.up};
    for (size_t i = 0; i < held_.size(); ++i) {
        if (repressWait_[i] > 0) --repressWait_[i];
        if (want[i] && !held_[i]) {
            held_[i] = true;
            out.push_back({BotAction::Kind::Press, CONTROL_NAMES[i], {}});
        } else if (!want[i] && held_[i]) {
            held_[i] = false;
            out.push_back({BotAction::Kind::Release, CONTROL_NAMES[i], {}});
        } else if (want[i] && held_[i] && !has[i] && repressWait_[i] == 0) {
            // A tip lets go of the pilot's controls while the keys stay down: a player lifts
            // the finger and presses again (the press goes in on the next frame).
            held_[i] = false;
            repressWait_[i] = 10;
            out.push_back({BotAction::Kind::Release, CONTROL_NAMES[i], {}});
        }
    }
}

std::vector<BotAction> Bot::act(Engine& engine) {
    std::vector<BotAction> out;
    if (finished_) return out;
    if (engine.activeSceneName() != scene_) {
        scene_ = engine.activeSceneName();
        planner_ = BotPlanner();
        eyes_ = BotEyes();
    }
    const CanvasController* hud = nullptr;
    const PlayerController* pilot = nullptr;
    for (GameObject* object : engine.allObjects()) {
        if (object->destroyed() || object->isTemplate() || !object->activeInTree()) continue;
        if (!hud) hud = object->getComponent<CanvasController>();
        if (const auto* lives = object->getComponent<GameOverPlayerDead>()) {
            if (GameObject* current = lives->currentPlayerObject()) pilot = current->getComponent<PlayerController>();
        }
    }
    if (!hud) return out;
    // Panels first, as a player would: a tip is read and closed, a won level left with Next,
    // a lost one tried again.
    const auto click = [&](GameObject* button) {
        releaseAll(out);
        out.push_back({BotAction::Kind::Click, {}, button->path()});
    };
    if (shown(hud->endGamePanel)) {
        won_ = true;
        if (GameObject* next = buttonUnder(hud->endGamePanel.get(), "NextButton")) {
            click(next);
            finished_ = true;
        }
        return out;
    }
    if (shown(hud->hintForPlayer)) {
        if (GameObject* ok = buttonUnder(hud->hintForPlayer.get(), "OkButton")) click(ok);
        return out;
    }
    if (shown(hud->gameOverPanel)) {
        if (GameObject* retry = buttonUnder(hud->gameOverPanel.get(), "RestartButton")) click(retry);
        return out;
    }
    if (shown(hud->menuPanel)) {
        if (GameObject* resume = buttonUnder(hud->menuPanel.get(), "ResumeButton")) click(resume);
        return out;
    }
    const BotSight sight = eyes_.look(engine);
    const BotControls wanted = planner_.plan(sight);
    static const bool trace = std::getenv("ZEPLARA_BOT_TRACE") != nullptr;
    if (trace && planner_.memory().frames % 25 == 0) {
        bool found = false;
        const Vec2 goal = BotPlanner::chooseGoal(sight, found);
        const Vec2 to = planner_.steerPoint(sight);
        std::fprintf(stderr, "%sf%d p(%.2f,%.2f) v(%.2f,%.2f) g(%.2f,%.2f) to(%.2f,%.2f) %s%s%s foes:", sight.onGround ? "G " : "", planner_.memory().frames,
                     sight.pilot.x, sight.pilot.y, sight.velocity.x, sight.velocity.y, goal.x, goal.y, to.x, to.y,
                     wanted.left ? "L" : "", wanted.right ? "R" : "", wanted.up ? "U" : "");
        for (const BotFoe& foe : sight.foes) {
            std::fprintf(stderr, " (%.2f,%.2f)%s%zu", foe.body.x, foe.body.y, foe.defenceless ? "D" : "", foe.balloons.size());
        }
        std::fprintf(stderr, "\n");
        for (const BotRect& r : BotPlanner::forbidden(sight)) {
            if (r.contains(sight.pilot) || segmentEnters(sight.pilot, goal, r) >= 0.0f)
                std::fprintf(stderr, "   %s [%.2f %.2f %.2f %.2f]\n", r.contains(sight.pilot) ? "IN" : "x", r.minX, r.minY, r.maxX, r.maxY);
        }
    }
    BotControls has;
    if (pilot) has = {pilot->left, pilot->right, pilot->up};
    hold(sight.playing ? wanted : BotControls{}, sight.playing ? has : wanted, out);
    return out;
}

}  // namespace zeplara
