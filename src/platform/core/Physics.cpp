/*
 * Runs the Box2D world in step with the object tree. Script moves are queued and applied just
 * before a step, then constant forces act, the world steps and the new poses go back to the
 * objects. Contacts reported by the world are counted per pair of colliders and become queued
 * events, which dispatchEvents later hands to the components on both sides. Game code thus runs
 * outside the world's step, where changing bodies is allowed. The queue flags on bodies and
 * colliders must agree with the lists kept here.
 */
#include "platform/core/Physics.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/DistanceJoint.h"
#include "platform/core/GameObject.h"

namespace zeplara {

// Box2D calls these from inside its step; they only record, never touch the world.
class ContactRelay final : public b2ContactListener, public b2DestructionListener {
public:
    explicit ContactRelay(Physics& physics) : physics_(physics) {}
    void BeginContact(b2Contact* contact) override {
        physics_.fixturesBegin(contact->GetFixtureA(), contact->GetFixtureB());
    }
    void EndContact(b2Contact* contact) override {
        physics_.fixturesEnd(contact->GetFixtureA(), contact->GetFixtureB());
    }
    void SayGoodbye(b2Joint* joint) override { physics_.jointDestroyedByWorld(joint); }
    // Box2D sends this when a fixture goes because its body is destroyed, not when the fixture is
    // destroyed directly.
    void SayGoodbye(b2Fixture* fixture) override {
        auto* collider = reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
        if (collider) collider->fixtureGone(fixture);
    }

private:
    Physics& physics_;
};

Physics::Physics(Engine& engine)
    : engine_(engine), world_(std::make_unique<b2World>(b2Vec2(0.0f, GRAVITY))), relay_(std::make_unique<ContactRelay>(*this)) {
    world_->SetContactListener(relay_.get());
    world_->SetDestructionListener(relay_.get());
    // Until a layer table is set, every layer touches every other.
    masks_.assign(16, 0xFFFF);
}

Physics::~Physics() {
    // The world keeps plain pointers to the relay, so they are cleared before either of the two is
    // torn down.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
}

// Packs each row into a 16-bit mask. Layers that the table leaves out touch: a row {true, false}
// gives bit 0 set, bit 1 clear and bits 2 to 15 set, which is 0xFFFD.
void Physics::setLayerTable(const std::vector<std::vector<bool>>& touches) {
    masks_.assign(16, 0xFFFF);
    for (size_t a = 0; a < touches.size() && a < 16; ++a) {
        uint16_t mask = 0;
        for (size_t b = 0; b < touches[a].size() && b < 16; ++b) {
            if (touches[a][b]) mask = static_cast<uint16_t>(mask | (1u << b));
        }
        for (size_t b = touches[a].size(); b < 16; ++b) mask = static_cast<uint16_t>(mask | (1u << b));
        masks_[a] = mask;
    }
}

// Reads the row of `a` alone, so swapping the arguments gives the same answer only when the table
// is symmetric.
bool Physics::layersTouch(int a, int b) const { return (maskBits(a) & categoryBits(b)) != 0; }

// A layer outside 0 to 15 counts as layer 0, here and in maskBits.
uint16_t Physics::categoryBits(int layer) const {
    return static_cast<uint16_t>(1u << (layer >= 0 && layer < 16 ? layer : 0));
}

uint16_t Physics::maskBits(int layer) const { return masks_[static_cast<size_t>(layer >= 0 && layer < 16 ? layer : 0)]; }

void Physics::addBody(Body& body) {
    bodies_.push_back({&body, body.b2(), &body.gameObject(), body.depth()});
    bodiesSorted_ = false;
}

// Also drops a waiting teleport, so that the queue keeps no pointer to the body.
void Physics::removeBody(Body& body) {
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [&](const BodyEntry& entry) { return entry.body == &body; }),
                  bodies_.end());
    forget(body);
}

void Physics::addConstantForce(ConstantForce& force) { forces_.push_back(&force); }

void Physics::removeConstantForce(ConstantForce& force) {
    forces_.erase(std::remove(forces_.begin(), forces_.end(), &force), forces_.end());
}

// The flag keeps a collider in the list at most once, however often it is marked before the next
// sync.
void Physics::markDirty(Collider& collider) {
    if (collider.reshapeQueued) return;
    collider.reshapeQueued = true;
    dirtyColliders_.push_back(&collider);
}

void Physics::markTeleport(Body& body) {
    if (body.teleportQueued) return;
    body.teleportQueued = true;
    teleports_.push_back(&body);
}

void Physics::forget(Collider& collider) {
    if (!collider.reshapeQueued) return;
    collider.reshapeQueued = false;
    // The object reports a script move only once until told it was taken in. Dropping the entry
    // without this would leave its later moves unreported.
    collider.gameObject().scriptMovesTaken();
    dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), &collider), dirtyColliders_.end());
}

void Physics::forget(Body& body) {
    if (!body.teleportQueued) return;
    body.teleportQueued = false;
    body.gameObject().scriptMovesTaken();
    teleports_.erase(std::remove(teleports_.begin(), teleports_.end(), &body), teleports_.end());
}

void Physics::jointDestroyedByWorld(b2Joint* joint) {
    auto* owner = reinterpret_cast<DistanceJoint*>(joint->GetUserData().pointer);
    if (owner) owner->worldDestroyedJoint();
}

void Physics::syncFromScripts() {
    // Teleports first: a collider's shape is measured against its body's new pose.
    std::vector<Body*>& teleports = teleportScratch_;
    // Swapping empties the live queue before any body is touched, so a teleport marked during the
    // loop waits for the next sync. The flag is cleared before syncFromObject for the same reason:
    // a new mark then gets queued instead of ignored. A collider marked here is still reshaped
    // below, since its list is swapped afterwards.
    teleports.swap(teleports_);
    for (Body* body : teleports) {
        body->teleportQueued = false;
        body->gameObject().scriptMovesTaken();
        body->syncFromObject();
    }
    teleports.clear();
    std::vector<Collider*>& dirty = dirtyScratch_;
    dirty.swap(dirtyColliders_);
    for (Collider* collider : dirty) {
        collider->reshapeQueued = false;
        collider->gameObject().scriptMovesTaken();
        collider->refreshShape();
    }
    dirty.clear();
}

void Physics::step(float seconds) {
    syncFromScripts();
    for (ConstantForce* force : forces_) force->apply();
    // The 8 and 3 are Box2D's velocity and position iterations.
    world_->Step(seconds, 8, 3);
    ++stepsTaken_;
    writeBack();
}

void Physics::writeBack() {
    // Lower depths are written first, so that a parent has its new pose before a child's local
    // pose is worked out from it. Equal depths keep the order in which they were added.
    if (!bodiesSorted_) {
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](const BodyEntry& a, const BodyEntry& b) { return a.depth < b.depth; });
        bodiesSorted_ = true;
    }
    for (const BodyEntry& entry : bodies_) {
        b2Body* b = entry.world;
        // Static, disabled and sleeping bodies are not moved by the simulation, so their objects
        // keep the pose they have.
        if (b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
        const b2Vec2 p = b->GetPosition();
        entry.object->setWorldPoseFromPhysics({p.x, p.y}, b->GetAngle() * RAD_TO_DEG, &entry.body->writeBackFrame);
    }
}

void Physics::fixturesBegin(b2Fixture* fa, b2Fixture* fb) {
    auto* a = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    if (!a || !b || a == b) return;
    // Ordering the two addresses gives a pair one key, whichever fixture Box2D names first.
    if (a > b) std::swap(a, b);
    // A collider of several fixtures (a capsule, an edge chain) meets another only once.
    if (touching_[{a, b}]++ > 0) return;
    const bool trigger = a->isTrigger || b->isTrigger;
    queue(trigger ? QueuedEvent::Kind::TriggerEnter : QueuedEvent::Kind::Begin, *a, *b);
}

void Physics::fixturesEnd(b2Fixture* fa, b2Fixture* fb) {
    auto* a = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    if (!a || !b || a == b) return;
    if (a > b) std::swap(a, b);
    auto found = touching_.find({a, b});
    // An end without a counted begin is dropped, so a count never falls below zero.
    if (found == touching_.end()) return;
    if (--found->second > 0) return;
    touching_.erase(found);
    const bool trigger = a->isTrigger || b->isTrigger;
    queue(trigger ? QueuedEvent::Kind::TriggerExit : QueuedEvent::Kind::End, *a, *b);
}

// Keeps handles rather than pointers, as either side may be destroyed before delivery. Velocities
// are read now, before handlers can change them; a collider without a body counts as still.
void Physics::queue(QueuedEvent::Kind kind, Collider& a, Collider& b) {
    QueuedEvent event;
    event.kind = kind;
    Collider* sides[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        Collider& collider = *sides[i];
        event.colliders[i] = collider.handle<Collider>();
        event.objects[i] = collider.gameObject().handle();
        GameObject* bodyObject = collider.bodyObject();
        // With no body object the collider's own object stands in, and deliver then calls it once.
        event.bodyObjects[i] = bodyObject ? bodyObject->handle() : collider.gameObject().handle();
        Body* body = collider.attachedBody();
        event.velocities[i] = body ? body->velocity() : Vec2{};
    }
    // Events arrive in the listener's order, which Box2D keeps deterministic.
    events_.push_back(std::move(event));
}

// Tells one side about the other: the collider's object first, then the body's object if it is a
// different one. With velocities (3, 0) and (1, 0), side 0 sees a relative velocity of (2, 0) and
// side 1 sees (-2, 0).
void Physics::deliver(const QueuedEvent& event, int side) {
    const int other = 1 - side;
    GameObject* receivers[2] = {event.objects[side].get(), event.bodyObjects[side].get()};
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    Contact contact;
    contact.other = event.objects[other];
    contact.otherBody = event.bodyObjects[other];
    contact.otherCollider = event.colliders[other];
    contact.ownCollider = event.colliders[side];
    contact.relativeVelocity = event.velocities[side] - event.velocities[other];
    const bool ending = event.kind == QueuedEvent::Kind::End || event.kind == QueuedEvent::Kind::TriggerExit;
    for (GameObject* receiver : receivers) {
        if (!receiver || receiver->destroyed()) continue;
        // Endings still reach inactive objects, so a handler can undo what it began at the start
        // of the contact.
        if (!ending && !receiver->activeInTree()) continue;
        // The list may grow while a handler runs (a handler can add a component).
        const auto& components = receiver->components();
        // Going by index and reading the size each time stays valid when the vector reallocates,
        // where an iterator would not.
        for (size_t i = 0; i < components.size(); ++i) {
            Component* component = components[i].get();
            if (!component->created() || !component->life().alive()) continue;
            switch (event.kind) {
                case QueuedEvent::Kind::Begin: component->onContactBegin(contact); break;
                case QueuedEvent::Kind::End: component->onContactEnd(contact); break;
                case QueuedEvent::Kind::TriggerEnter: component->onTriggerEnter(contact); break;
                case QueuedEvent::Kind::TriggerExit: component->onTriggerExit(contact); break;
            }
        }
    }
}

void Physics::dispatchEvents() {
    // A call made from inside a handler returns at once; the outer loop reaches whatever was
    // queued.
    if (dispatching_) return;
    dispatching_ = true;
    // Handlers may end contacts (disabling a collider); those events follow in the same pass.
    for (size_t i = 0; i < events_.size() && i < 100000; ++i) {
        // Copied, because a handler that queues an event can reallocate events_ and leave a
        // reference dangling.
        const QueuedEvent event = events_[i];
        deliver(event, 0);
        deliver(event, 1);
    }
    events_.clear();
    dispatching_ = false;
}

// True the first time a path and message come together, false on repeats and for everything once
// 1000 are stored.
bool Physics::firstRefusal(const std::string& path, const char* what) {
    // Bounded: a script refusing on thousands of objects still costs little memory.
    if (refusals_.size() >= 1000) return false;
    return refusals_.insert(path + "\n" + what).second;
}

}  // namespace zeplara
