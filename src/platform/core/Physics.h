#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Handle.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;

namespace zeplara {

class Engine;
class GameObject;
class Body;
class Collider;
class ConstantForce;
class DistanceJoint;

// The 2D physics world on Box2D: gravity (0, -9.81), one world step per engine step, and the
// contact and trigger events of each step queued and delivered after it.
class Physics final {
public:
    static constexpr float GRAVITY = -9.81f;

    explicit Physics(Engine& engine);
    ~Physics();

    // Which layers touch: touches[a][b] for the layers of the layer table (at most 16).
    void setLayerTable(const std::vector<std::vector<bool>>& touches);
    bool layersTouch(int a, int b) const;
    uint16_t categoryBits(int layer) const;
    uint16_t maskBits(int layer) const;

    // Applies transform changes made by scripts, constant forces, then one world step of
    // `seconds`, then writes the bodies' poses back to their objects.
    void step(float seconds);
    // Delivers the queued contact and trigger events (also those a handler causes).
    void dispatchEvents();

    b2World& world() { return *world_; }
    // World steps taken so far.
    unsigned long long stepsTaken() const { return stepsTaken_; }
    // True the first time a value for `what` on the object at `path` is refused, so a script
    // repeating a bad value each step is reported once.
    bool firstRefusal(const std::string& path, const char* what);
    // Bookkeeping by the physics components.
    void addBody(Body& body);
    void removeBody(Body& body);
    void addConstantForce(ConstantForce& force);
    void removeConstantForce(ConstantForce& force);
    void markDirty(Collider& collider);
    void markTeleport(Body& body);
    void forget(Collider& collider);
    void forget(Body& body);
    void jointDestroyedByWorld(b2Joint* joint);

    // Called by the contact listener.
    void fixturesBegin(b2Fixture* a, b2Fixture* b);
    void fixturesEnd(b2Fixture* a, b2Fixture* b);
    size_t pendingEventCount() const { return events_.size(); }

private:
    struct PairKey {
        const Collider* a;
        const Collider* b;
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
        }
    };
    struct QueuedEvent {
        enum class Kind { Begin, End, TriggerEnter, TriggerExit } kind;
        Handle<Collider> colliders[2];
        Handle<GameObject> objects[2];
        Handle<GameObject> bodyObjects[2];
        Vec2 velocities[2];
    };
    void queue(QueuedEvent::Kind kind, Collider& a, Collider& b);
    void deliver(const QueuedEvent& event, int side);
    void syncFromScripts();
    void writeBack();

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<class ContactRelay> relay_;
    // What the write-back reads of each body, side by side: a live Body keeps its world body
    // and its object, and its depth in the tree is taken when it is made.
    struct BodyEntry {
        Body* body;
        b2Body* world;
        GameObject* object;
        int depth;
    };
    std::vector<BodyEntry> bodies_;  // parents before children, so write-back composes
    bool bodiesSorted_ = true;
    std::vector<ConstantForce*> forces_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Body*> teleports_;
    // Kept between steps so that syncing allocates nothing.
    std::vector<Collider*> dirtyScratch_;
    std::vector<Body*> teleportScratch_;
    std::unordered_map<PairKey, int, PairHash> touching_;
    std::vector<QueuedEvent> events_;
    std::set<std::string> refusals_;
    std::vector<uint16_t> masks_;
    bool dispatching_ = false;
    unsigned long long stepsTaken_ = 0;
};

}  // namespace zeplara
