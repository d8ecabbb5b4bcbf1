/*
 * Plays a level by looking at the scene and answering with key presses, releases and clicks. On
 * each call act() takes a BotSight from the eyes, deals with an open panel first, and otherwise
 * lets the planner choose controls that hold() turns into changes of key state. The eyes work in
 * layers: gather() keeps the interesting objects of each root tree, sort() makes a watch list of
 * them from time to time, and look() reads current positions through that list. held_ mirrors the
 * keys the bot has down, so returned actions must be applied in order.
 */
#include "bot/Bot.h"

#include <algorithm>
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
#include "objects/CrateGenerator.h"
#include "objects/GemController.h"
#include "objects/MoveGameObject.h"
#include "objects/Spikes.h"
#include "objects/StarBounsController.h"
#include "objects/StarController.h"
#include "objects/WaterLiineController.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "player/PlayerController.h"
#include "presentation/CameraController.h"

namespace zeplara {
namespace {

Vec2 flat(Vec3 v) { return {v.x, v.y}; }

// The world box of a box collider (levels do not turn their boxes).
BotRect boxOf(const GameObject& object, const BoxCollider& box) {
    const Vec3 scale = object.lossyScale();
    // The offset keeps the sign of the scale, so a mirrored object has its box on the mirrored
    // side.
    const Vec2 centre = flat(object.position()) + Vec2{box.offset.x * scale.x, box.offset.y * scale.y};
    // Without fabs a negative scale would swap the box's edges: size 2 at scale -1.5 gives a half
    // width of 1.5, not -1.5.
    const float hx = std::fabs(box.size.x * scale.x) * 0.5f;
    const float hy = std::fabs(box.size.y * scale.y) * 0.5f;
    return {centre.x - hx, centre.y - hy, centre.x + hx, centre.y + hy};
}

// Read only for what is watched: the boxes of every sprite are not worth a look.
const BoxCollider* firstBox(const GameObject& object, bool solid) {
    for (const auto& owned : object.components()) {
        const Component* c = owned.get();
        // Type keys are compared for equality, which is what makes the static_cast below valid
        // without a dynamic_cast.
        if (c->destroyed() || c->typeKey() != BoxCollider::staticTypeKey()) continue;
        const auto* box = static_cast<const BoxCollider*>(c);
        // With `solid` set, trigger boxes are passed over, as they do not block; the search then
        // goes on to the next box.
        if (box->enabled() && !(solid && box->isTrigger)) return box;
    }
    return nullptr;
}

const BoxCollider* solidBox(const GameObject& object) { return firstBox(object, true); }
const BoxCollider* anyBox(const GameObject& object) { return firstBox(object, false); }

bool shown(const ObjectRef& ref) { return ref && ref->activeInTree(); }

// A button under `panel` by name that a player could press now.
GameObject* buttonUnder(GameObject* panel, const std::string& name) {
    if (!panel || !panel->activeInTree()) return nullptr;
    // The first match in the panel's order is taken. A button that is hidden, disabled or not
    // interactable counts as missing, so callers wait and look again on a later frame.
    for (const UIButton* button : panel->getComponentsInChildren<UIButton>()) {
        GameObject& object = button->gameObject();
        if (object.name() == name && object.activeInTree() && button->enabled() && button->interactable) return &object;
    }
    return nullptr;
}

// The order is shared with held_, repressWait_ and the two arrays in hold(): 0 is left, 1 right, 2
// up. Changing it in one place would press the wrong key.
constexpr const char* CONTROL_NAMES[3] = {"left", "right", "up"};

}  // namespace

// Measures speed from the change of position between two looks, at 0.02 seconds a step: 0.3 units
// over 5 steps is 0.3 / 0.1 = 3 units a second. A first sighting only stores the position. A
// second call in the same step changes nothing and returns the same velocity. Step 0 means never
// seen, so callers must pass 1 or more.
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

// Goes through the handle on each call, so a HUD object that is gone gives null, not a stale
// pointer.
CanvasController* BotEyes::hud() const { return hud_ ? hud_->getComponent<CanvasController>() : nullptr; }

// The pilot is asked for through the lives rule each time instead of being kept, so a change of
// player object shows without waiting for the next sort().
GameObject* BotEyes::pilotObject() const {
    const GameOverPlayerDead* lives = lives_ ? lives_->getComponent<GameOverPlayerDead>() : nullptr;
    return lives ? lives->currentPlayerObject() : nullptr;
}

namespace {

using Parts = BotEyes::Parts;

// Finds the parts in one pass over the components instead of one search per type. The first Body
// is kept, while for the other types a later component replaces an earlier one.
Parts partsOf(const GameObject& object) {
    Parts p;
    for (const auto& owned : object.components()) {
        const Component* c = owned.get();
        if (c->destroyed()) continue;
        const void* key = c->typeKey();
        if (key == Body::staticTypeKey()) {
            if (!p.body) p.body = static_cast<const Body*>(c);
        } else if (key == EnemyController::staticTypeKey()) p.foe = static_cast<const EnemyController*>(c);
        else if (key == Spikes::staticTypeKey()) p.spikes = c;
        else if (key == StarController::staticTypeKey()) p.whiteStar = c;
        else if (key == CircleCollider::staticTypeKey()) p.circle = static_cast<const CircleCollider*>(c);
        else if (key == CrateController::staticTypeKey()) p.crate = c;
        else if (key == WaterLiineController::staticTypeKey()) p.water = static_cast<const WaterLiineController*>(c);
        else if (key == GameOverPlayerReachedDestination::staticTypeKey()) p.destination = c;
        else if (key == CameraController::staticTypeKey()) p.camera = static_cast<const CameraController*>(c);
        else if (key == StarBounsController::staticTypeKey() || key == GemController::staticTypeKey()) p.pickup = c;
        else if (key == BubbleController::staticTypeKey()) p.bubble = static_cast<const BubbleController*>(c);
        else if (key == BalloonController::staticTypeKey()) p.balloon = static_cast<const BalloonController*>(c);
        else if (key == GameOverEnemiesKilled::staticTypeKey()) p.enemiesRule = static_cast<const GameOverEnemiesKilled*>(c);
        else if (key == GameOverBallonsCollected::staticTypeKey()) p.balloonRule = true;
        else if (key == CanvasController::staticTypeKey()) p.hud = true;
        else if (key == GameOverPlayerDead::staticTypeKey()) p.lives = true;
        else if (key == MoveGameObject::staticTypeKey()) p.mover = true;
        else if (key == RectTransform::staticTypeKey()) p.ui = true;
    }
    return p;
}

// Whether sorting does anything with the object beyond walking past it.
bool telling(const GameObject& object, const Parts& p) {
    // The HUD is tested before the interface check because its own object may carry a
    // RectTransform and would be dropped by it. Each part that sort() acts on has to be named in
    // this function, or its objects never get that far.
    if (p.hud) return true;
    if (p.ui) return false;
    const std::string& tag = object.tag();
    return tag == "Ground" || tag == "Barrier" || p.foe || p.spikes || p.whiteStar || p.crate || p.water ||
           p.destination || p.camera || p.pickup || p.bubble || p.balloon || p.enemiesRule || p.balloonRule || p.lives;
}

}  // namespace

void BotEyes::walk(GameObject& root, std::vector<Telling>& out) {
    // Down the tree; the screen's own interface (under a UI layout) holds nothing of play.
    // Kept from walk to walk, so a walk allocates nothing once warmed up.
    std::vector<GameObject*>& stack = stack_;
    stack.clear();
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        // Children are pushed only further down, so skipping a destroyed object or a template
        // skips its whole subtree.
        if (object->destroyed() || object->isTemplate()) continue;
        const Parts p = partsOf(*object);
        if (telling(*object, p)) out.push_back({object, p});
        // Comes after the object itself was recorded, so a HUD on a UI layout is kept while what
        // lies below it is not walked.
        if (p.ui) continue;
        for (const auto& child : object->children()) stack.push_back(child.get());
    }
}

void BotEyes::gather(Engine& engine) {
    // Most of a scene is sprites the bot never looks at, and most of its changes are effects
    // coming and going as trees of their own: only a tree that changed is walked again.
    if (gatheredFrom_ == &engine && gatheredShape_ == engine.shapeCount()) return;
    // Trees gathered from another engine must not be matched by root address, so they are dropped.
    if (gatheredFrom_ != &engine) trees_.clear();
    nextTrees_.clear();
    size_t from = 0;
    for (GameObject* root : engine.roots()) {
        nextTrees_.emplace_back();
        Tree& tree = nextTrees_.back();
        tree.root = root;
        tree.stamp = root->shapeStamp();
        bool kept = false;
        // Old and new roots are compared in order, and `from` stands just past the last match, so
        // vanished roots are skipped once and not searched again. From A, B, C to A, C, D: A
        // matches at 0, C at 2, and D finds nothing and is walked.
        for (size_t i = from; i < trees_.size(); ++i) {
            if (trees_[i].root != root) continue;
            // An equal stamp means the tree kept its shape, so its list is taken over by swapping.
            // With another stamp the root still counts as matched, but its tree is walked anew.
            if (trees_[i].stamp == tree.stamp) {
                tree.telling.swap(trees_[i].telling);
                kept = true;
            }
            from = i + 1;
            break;
        }
        if (!kept) walk(*root, tree.telling);
    }
    trees_.swap(nextTrees_);
    // As a walk down the whole scene meets them: the last root's tree first.
    telling_.clear();
    // telling_ points into the lists held by trees_, so it is rebuilt after the swap and holds
    // until the next gather. The order matters to sort(), which keeps the first HUD and the first
    // lives rule it meets.
    for (auto tree = trees_.rbegin(); tree != trees_.rend(); ++tree) {
        for (const Telling& told : tree->telling) telling_.push_back(&told);
    }
    gatheredFrom_ = &engine;
    gatheredShape_ = engine.shapeCount();
}

// Turns the gathered objects into the watch list that look() reads. The chain of cases gives an
// object at most one kind, and the first that fits wins: a crate tagged "Ground" is watched as a
// plain solid.
void BotEyes::sort(Engine& engine) {
    gather(engine);
    watched_.clear();
    hud_.reset();
    lives_.reset();
    camera_.reset();
    enemiesRule_ = otherRule_ = viewScrolls_ = false;
    const GameOverEnemiesKilled* enemiesRule = nullptr;
    bool destination = false;
    // Foes are set aside until the loop ends, because whether they are wanted depends on rules and
    // a destination that may come later in the list.
    std::vector<FoeSeen>& foes = foes_;
    foes.clear();
    for (const Telling* told : telling_) {
        GameObject* object = told->object;
        const Parts& p = told->parts;
        if (p.hud && !hud_) hud_ = object->handle();
        if (p.ui) continue;
        if (p.enemiesRule) enemiesRule = p.enemiesRule;
        otherRule_ = otherRule_ || p.balloonRule;
        if (p.lives && !lives_) lives_ = object->handle();
        // Only what is watched takes a handle: most objects of a scene are sprites.
        const size_t before = watched_.size();
        Watched w;
        const std::string& tag = object->tag();
        if (tag == "Ground" || tag == "Barrier") {
            w.kind = Kind::Solid;
            w.box = solidBox(*object);
            // Nothing was added for this object yet, so leaving here also rightly skips the handle
            // assignment at the loop's end.
            if (!w.box) continue;
            // Only movers and what rides on a body change place.
            w.still = !p.mover && !p.body && !object->getComponentInParent<Body>();
            // Computed once and reused by look() until the next sort, which spares working out the
            // box again each frame for ground that stays put.
            if (w.still) w.stillBox = boxOf(*object, *w.box);
            watched_.push_back(w);
        } else if (p.foe) {
            foes.push_back({object, p.foe, p.body});
        } else if (p.spikes) {
            w.kind = Kind::Spikes;
            // Trigger boxes count here, since spikes need not block to be dangerous.
            w.box = anyBox(*object);
            if (w.box) watched_.push_back(w);
        } else if (p.whiteStar) {
            w.kind = Kind::WhiteStar;
            // May be null; look() then leaves the threat's radius at its default.
            w.component = p.circle;
            watched_.push_back(w);
        } else if (p.crate) {
            w.kind = Kind::Crate;
            w.box = solidBox(*object);
            // A crate still on the lift that brought it stands where the level set it to be pushed.
            if (GameObject* holder = object->parent()) {
                if (holder->getComponent<CrateGenerator>()) w.component = holder->getComponent<CrateGenerator>();
            }
            w.body = p.body;
            if (w.box) watched_.push_back(w);
        } else if (p.water) {
            w.kind = Kind::Water;
            w.component = p.water;
            watched_.push_back(w);
        } else if (p.destination) {
            destination = true;
            w.kind = Kind::Destination;
            w.box = anyBox(*object);
            // Added even without a box, unlike spikes and crates, because look() can stand in a
            // small box around the position.
            watched_.push_back(w);
        } else if (p.camera) {
            viewScrolls_ = p.camera->cameraMovement == CameraController::CameraMovement::horizontal ||
                           p.camera->cameraMovement == CameraController::CameraMovement::vertical;
        } else if (p.pickup) {
            w.kind = Kind::Pickup;
            watched_.push_back(w);
        } else if (p.bubble) {
            w.kind = Kind::Bubble;
            w.component = p.bubble;
            watched_.push_back(w);
        } else if (p.balloon) {
            w.kind = Kind::FreeBalloon;
            w.component = p.balloon;
            watched_.push_back(w);
        }
        // The list grew only if a case above added an entry, so this gives the handle to that
        // entry and never to an earlier object's.
        if (watched_.size() > before) watched_.back().object = object->handle();
    }
    enemiesRule_ = enemiesRule != nullptr;
    for (const FoeSeen& seen : foes) {
        GameObject* object = seen.object;
        Watched w;
        w.object = object->handle();
        w.kind = Kind::Foe;
        w.component = seen.foe;
        w.body = seen.body;
        if (enemiesRule) {
            // Where a rule lists its enemies, only those are wanted; other foes stay on the list
            // with wanted false.
            for (const ObjectRef& listed : enemiesRule->enemies) w.wanted = w.wanted || listed.get() == object;
        } else {
            // No rule names them: only a level without any rule is about beating them.
            w.wanted = !otherRule_ && !destination;
        }
        watched_.push_back(w);
    }
    if (const Camera* camera = Camera::main(engine)) camera_ = camera->gameObject().handle();
    // Keeps the map from growing without end as thrown or spawned objects come and go. The price
    // is one look in which the threats still there have no measured velocity.
    if (seen_.size() > 256) seen_.clear();
}

// Refills one sight that belongs to the eyes, so the returned reference shows new content after
// the next call. Between sorts the list itself stays the same: new objects wait for the next sort,
// while those destroyed or hidden are skipped at once.
const BotSight& BotEyes::look(Engine& engine) {
    if (--framesToSort_ <= 0) {
        sort(engine);
        framesToSort_ = RESCAN_FRAMES;
    }
    BotSight& sight = sight_;
    // Emptied, keeping the room the lists have; the foes and their balloon lists are refilled in place.
    sight.playing = false;
    sight.pilot = sight.velocity = Vec2{};
    sight.balloons = 0;
    sight.onGround = false;
    sight.pickups.clear();
    sight.solids.clear();
    sight.crates.clear();
    sight.liftCrates.clear();
    sight.freeBalloons.clear();
    sight.spikes.clear();
    sight.threats.clear();
    sight.hasWater = false;
    sight.waterLine = 0.0f;
    sight.hasDestination = false;
    sight.view = BotRect{};
    size_t foes = 0;
    sight.viewScrolls = viewScrolls_;
    // One is added because the step count can be 0, which velocityOf() takes to mean never seen.
    const unsigned long long step = engine.time().stepCount() + 1;
    if (GameObject* current = pilotObject()) {
        const PlayerController* pilot = current->getComponent<PlayerController>();
        // A dead or inactive pilot leaves `playing` false, and act() then lets go of the keys.
        if (pilot && !pilot->isPlayerDead && current->activeInTree()) {
            sight.playing = true;
            sight.pilot = flat(current->position());
            if (const Body* body = current->getComponent<Body>()) sight.velocity = body->velocity();
            sight.balloons = pilot->balloonCount();
            sight.onGround = pilot->isOnTheGround;
        }
    }
    if (GameObject* cameraObject = camera_.get()) {
        if (const Camera* camera = cameraObject->getComponent<Camera>()) {
            const Vec2 c = flat(cameraObject->position());
            const float h = camera->visibleHeight * 0.5f;
            // Half the width follows from half the height: with a visible height of 10 the view
            // reaches 5 up and down, and 5 times the aspect to each side.
            const float w = h * Camera::PLAYFIELD_ASPECT;
            sight.view = {c.x - w, c.y - h, c.x + w, c.y + h};
        }
    }
    for (const Watched& w : watched_) {
        GameObject* object = w.object.get();
        // The handle is checked before the raw box and body pointers are used, because the object
        // may have gone since the last sort.
        if (!object || object->destroyed() || !object->activeInTree()) continue;
        const Vec2 p = flat(object->position());
        switch (w.kind) {
        case Kind::Solid: sight.solids.push_back(w.still ? w.stillBox : boxOf(*object, *w.box)); break;
        case Kind::Spikes: sight.spikes.push_back(boxOf(*object, *w.box)); break;
        case Kind::Foe: {
            const auto* foe = static_cast<const EnemyController*>(w.component);
            // Slots from earlier frames are reused, together with the room in their balloon lists,
            // and a new one is added only when they run out. With three foes before and two now,
            // slots 0 and 1 are refilled and the final resize drops the third.
            if (foes == sight.foes.size()) sight.foes.emplace_back();
            BotFoe& seen = sight.foes[foes++];
            seen.balloons.clear();
            seen.velocity = Vec2{};
            seen.body = p;
            if (w.body) seen.velocity = w.body->velocity();
            seen.defenceless = foe->AreAllBallonsDestroyed();
            seen.wanted = w.wanted;
            const bool hard = foe->enemyType == EnemyController::EnemyType::hard;
            if (shown(foe->balloon)) seen.balloons.push_back(flat(foe->balloon->position()));
            // The second balloon counts for the hard type only, even if another type has one set.
            if (hard && shown(foe->balloonSecond)) seen.balloons.push_back(flat(foe->balloonSecond->position()));
            break;
        }
        case Kind::WhiteStar: {
            BotThreat threat;
            threat.centre = p;
            threat.velocity = velocityOf(*object, p, step);
            if (const auto* circle = static_cast<const CircleCollider*>(w.component)) {
                threat.radius = circle->radius * std::fabs(object->lossyScale().x);
            }
            sight.threats.push_back(threat);
            break;
        }
        case Kind::Crate: {
            const BotRect r = boxOf(*object, *w.box);
            const Vec2 v = w.body ? w.body->velocity() : Vec2{};
            // A crate on the move is a blow to a balloon; one at rest is only in the way.
            if (std::fabs(v.x) + std::fabs(v.y) > 0.6f) sight.threats.push_back({r.centre(), v, (r.maxX - r.minX) * 0.6f});
            else {
                sight.solids.push_back(r);
                sight.crates.push_back(r);
                const GameObject* lift = w.component ? &w.component->gameObject() : nullptr;
                // The crate counts as a lift crate only while it is within 0.1 of the generator
                // sideways. Once pushed off it remains a plain crate and solid.
                if (lift && std::fabs(lift->position().x - p.x) < 0.1f) sight.liftCrates.push_back(r);
            }
            break;
        }
        case Kind::Water: {
            const float line = static_cast<const WaterLiineController*>(w.component)->height();
            // With several water lines the highest one is kept.
            if (!sight.hasWater || line > sight.waterLine) sight.waterLine = line;
            sight.hasWater = true;
            break;
        }
        case Kind::Destination:
            sight.hasDestination = true;
            // Without a box the goal is a square 0.2 wide around the object's position.
            sight.destination = w.box ? boxOf(*object, *w.box) : BotRect{p.x - 0.1f, p.y - 0.1f, p.x + 0.1f, p.y + 0.1f};
            break;
        case Kind::Pickup: sight.pickups.push_back(p); break;
        case Kind::Bubble:
            if (!static_cast<const BubbleController*>(w.component)->isBursting()) sight.pickups.push_back(p);
            break;
        case Kind::FreeBalloon:
            sight.freeBalloons.push_back(p);
            // Worth flying to only where the level counts them.
            if (otherRule_ && static_cast<const BalloonController*>(w.component)->growthStepsLeft() <= 0) {
                sight.pickups.push_back(p);
            }
            break;
        }
    }
    sight.foes.resize(foes);
    return sight;
}

// Only keys marked as held are released, so calling it again adds nothing.
void Bot::releaseAll(std::vector<BotAction>& out) {
    for (size_t i = 0; i < held_.size(); ++i) {
        if (!held_[i]) continue;
        held_[i] = false;
        out.push_back({BotAction::Kind::Release, CONTROL_NAMES[i], {}});
    }
}

// Compares the wanted controls with held_ and returns only the changes, so a key kept down
// produces no action on later frames. `player` tells which controls the pilot really has, which
// can differ from the keys.
void Bot::hold(const BotControls& wanted, const BotControls& player, std::vector<BotAction>& out) {
    const bool want[3] = {wanted.left, wanted.right, wanted.up};
    const bool has[3] = {player.left, player.right, player.up};
    for (size_t i = 0; i < held_.size(); ++i) {
        // Counts down on each call, whether or not the key is wanted.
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
            // Delays only another forced release, not the press. Released in call 0, the key is
            // pressed in call 1, and call 10 is the first that may release it again for this
            // reason. That leaves the pilot time to take the press; without it the key could flip
            // on each call.
            repressWait_[i] = 10;
            out.push_back({BotAction::Kind::Release, CONTROL_NAMES[i], {}});
        }
    }
}

std::vector<BotAction> Bot::act(Engine& engine) {
    std::vector<BotAction> out;
    if (finished_) return out;
    if (engine.activeSceneName() != scene_) {
        // The planner's memory and the eyes' lists belong to the old scene, so both start afresh.
        // The count framesInLevel_ is not reset here.
        scene_ = engine.activeSceneName();
        planner_ = BotPlanner();
        eyes_ = BotEyes();
    }
    const BotSight& sight = eyes_.look(engine);
    const CanvasController* hud = eyes_.hud();
    GameObject* pilotObject = eyes_.pilotObject();
    const PlayerController* pilot = pilotObject ? pilotObject->getComponent<PlayerController>() : nullptr;
    // Without a HUD there is no panel to read, so nothing is sent and held keys stay as they are.
    if (!hud) return out;
    // Panels first, as a player would: a tip is read and closed, a won level left with Next,
    // a lost one tried again.
    const auto click = [&](GameObject* button) {
        // Releases go out ahead of the click, so no key stays down while the click changes the
        // panel or the scene.
        releaseAll(out);
        out.push_back({BotAction::Kind::Click, {}, button->path()});
    };
    if (shown(hud->endGamePanel)) {
        // Set as soon as the panel shows, while finished_ waits until Next can be pressed. Until
        // then each call returns no actions.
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
        // With leaveLost_ set a lost level is quit and marked as given up, otherwise it is
        // restarted and play goes on.
        if (leaveLost_) {
            if (GameObject* quit = buttonUnder(hud->gameOverPanel.get(), "QuitButton")) {
                click(quit);
                gaveUp_ = finished_ = true;
            }
        } else if (GameObject* retry = buttonUnder(hud->gameOverPanel.get(), "RestartButton")) {
            click(retry);
        }
        return out;
    }
    // A limit of 0 means never giving up. With 100, giving up begins once 101 frames have been
    // counted, and frames spent on panels do not count.
    const bool givingUp = giveUpAfter_ > 0 && framesInLevel_ > giveUpAfter_;
    if (shown(hud->menuPanel)) {
        // A menu the bot did not open to give up is simply closed with Resume.
        GameObject* button = buttonUnder(hud->menuPanel.get(), givingUp ? "QuitButton" : "ResumeButton");
        if (button) {
            click(button);
            if (givingUp) gaveUp_ = finished_ = true;
        }
        return out;
    }
    // Giving up takes two clicks on separate calls: this one opens the menu, and the branch above
    // presses Quit once the panel is shown. While the menu button is hidden the bot plays on.
    if (givingUp && shown(hud->buttonMenu)) {
        click(hud->buttonMenu.get());
        return out;
    }
    ++framesInLevel_;
    const BotControls wanted = planner_.plan(sight);
    // The variable is read once per process, so setting it later has no effect.
    static const bool trace = std::getenv("ZEPLARA_BOT_TRACE") != nullptr;
    if (trace && planner_.memory().frames % 25 == 0) {
        bool found = false;
        const Vec2 goal = BotPlanner::chooseGoal(sight, found);
        const Vec2 to = planner_.steerPoint(sight);
        std::fprintf(stderr, "%sf%d p(%.2f,%.2f) v(%.2f,%.2f) g(%.2f,%.2f) to(%.2f,%.2f) %s%s%s foes:", sight.onGround ? "G " : "", planner_.memory().frames,
                     sight.pilot.x, sight.pilot.y, sight.velocity.x, sight.velocity.y, goal.x, goal.y, to.x, to.y,
                     wanted.left ? "L" : "", wanted.right ? "R" : "", wanted.up ? "U" : "");
        // For each foe: position, D when defenceless, then the number of balloons seen.
        for (const BotFoe& foe : sight.foes) {
            std::fprintf(stderr, " (%.2f,%.2f)%s%zu", foe.body.x, foe.body.y, foe.defenceless ? "D" : "", foe.balloons.size());
        }
        std::fprintf(stderr, "\n");
        for (const BotRect& r : BotPlanner::forbidden(sight)) {
            // Prints only the forbidden boxes that matter now: "IN" when the pilot is inside, "x"
            // when the straight line to the goal enters one.
            if (r.contains(sight.pilot) || segmentEnters(sight.pilot, goal, r) >= 0.0f)
                std::fprintf(stderr, "   %s [%.2f %.2f %.2f %.2f]\n", r.contains(sight.pilot) ? "IN" : "x", r.minX, r.minY, r.maxX, r.maxY);
        }
    }
    BotControls has;
    // Without a pilot the controls keep their default values.
    if (pilot) has = {pilot->left, pilot->right, pilot->up};
    // When no pilot is in play the plan is dropped and empty controls are passed, which releases
    // the keys still held.
    hold(sight.playing ? wanted : BotControls{}, has, out);
    return out;
}

}  // namespace zeplara
