#include "BareWorld.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <box2d/box2d.h>

#include "BenchRegistry.h"
#include "actors/BalloonController.h"
#include "actors/EnemyController.h"
#include "objects/BubbleController.h"
#include "objects/MoveGameObject.h"
#include "objects/StarController.h"
#include "objects/WaterLiineController.h"
#include "platform/core/Body.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/Time.h"
#include "player/PlayerController.h"
#include "state/GameStatus.h"

namespace zeplara::bench {
namespace {

int fixtureCount(const b2Body* body) {
    int count = 0;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) ++count;
    return count;
}

constexpr int WARM_UP = 150;
constexpr float STEP_SECONDS = static_cast<float>(Time::STEP_SECONDS);
constexpr int STEPS = 1500;

// A bare Box2D world holding copies of every body, fixture and string of the engine's world, and
// the per-step inputs the game gives them: the constant forces as they stand, the steady rise of
// the free balloons, the places of the bodies the game puts itself and the flight of its enemies.
struct BareWorld {
    std::unique_ptr<b2World> world;
    // Each copy with the engine body it was made from, and that body's object: when the game
    // destroys a body (a burst bubble, a broken crate), follow() takes its copy away too.
    struct Copy {
        const b2Body* from;
        b2Body* to;
        Handle<GameObject> owner;
        bool owned;
        uintptr_t user;
    };
    std::vector<Copy> copies;
    std::unordered_map<const b2Body*, b2Body*> copyOf;
    // Each string of the engine's world with its copy, one for one: a lone balloon hangs by two
    // strings to the same body, and the game drops and makes strings while bodies stay.
    struct String {
        const b2Joint* from;
        uintptr_t user;
        b2Joint* to;
    };
    std::vector<String> strings;
    std::vector<std::pair<b2Body*, b2Vec2>> forces;
    std::vector<b2Body*> rising;
    // Bodies the game places itself (bubbles, movers, drifting stars, the water line): the bare
    // copy takes the same place and speed, read from the engine's body by follow().
    struct Driven {
        const b2Body* from;
        b2Body* to;
        b2Vec2 position;
        float angle;
        b2Vec2 velocity;
        bool awake;
    };
    std::vector<Driven> driven;
    // Bodies whose flight the game's controllers decide (the enemies, the pilot, their balloons),
    // which a bare world cannot: each copy gets the speed that takes it to where the engine's
    // body went, so both worlds meet the same contacts. A speed, not a teleport, since the engine
    // moves them by speeds and forces too.
    struct Steered {
        const b2Body* from;
        b2Body* to;
        b2Vec2 velocity;
        float spin;
    };
    std::vector<Steered> steered;

    // Copies one body of the engine's world with the per-step input the game gives it.
    void add(b2Body* from);
    // Gives `to` copies of the fixtures of `from`, and its mass.
    static void copyFixtures(b2Body* from, b2Body* to);
    // Copies the strings between bodies both worlds hold that are not copied yet, and takes away
    // the copies of strings the engine's world no longer holds.
    void followJoints(b2World& source);

    // Untimed, after each engine step: both worlds keep the same bodies (copies of the bodies the
    // game destroyed go, bodies it made, such as a generator's balloons, are copied) and the copies
    // read where the game put the bodies it drives.
    void follow(b2World& source) {
        std::unordered_set<const b2Body*> live;
        for (const b2Body* body = source.GetBodyList(); body; body = body->GetNext()) live.insert(body);
        std::unordered_set<const b2Body*> gone;
        for (const Copy& copy : copies) {
            // A new body may take a destroyed one's address: its user data tells them apart.
            if (!live.count(copy.from) || (copy.owned && !copy.owner) || const_cast<b2Body*>(copy.from)->GetUserData().pointer != copy.user)
                gone.insert(copy.to);
        }
        if (!gone.empty()) {
            forces.erase(std::remove_if(forces.begin(), forces.end(), [&](auto& f) { return gone.count(f.first) > 0; }),
                         forces.end());
            rising.erase(std::remove_if(rising.begin(), rising.end(), [&](b2Body* b) { return gone.count(b) > 0; }),
                         rising.end());
            driven.erase(
                std::remove_if(driven.begin(), driven.end(), [&](const Driven& d) { return gone.count(d.to) > 0; }),
                driven.end());
            steered.erase(
                std::remove_if(steered.begin(), steered.end(), [&](const Steered& d) { return gone.count(d.to) > 0; }),
                steered.end());
            for (const Copy& c : copies) {
                if (gone.count(c.to)) copyOf.erase(c.from);
            }
            copies.erase(
                std::remove_if(copies.begin(), copies.end(), [&](const Copy& c) { return gone.count(c.to) > 0; }),
                copies.end());
            // Box2D takes the strings of a destroyed body with it.
            strings.erase(std::remove_if(strings.begin(), strings.end(),
                                         [&](const String& string) {
                                             return gone.count(string.to->GetBodyA()) > 0 || gone.count(string.to->GetBodyB()) > 0;
                                         }),
                          strings.end());
            for (const b2Body* body : gone) world->DestroyBody(const_cast<b2Body*>(body));
        }
        for (b2Body* body = source.GetBodyList(); body; body = body->GetNext()) {
            if (!copyOf.count(body)) add(body);
        }
        // A collider may come after its body (a generator's balloon gets its fixture a step
        // later), or go while the body stays.
        for (const Copy& copy : copies) {
            if (fixtureCount(copy.from) != fixtureCount(copy.to)) {
                while (b2Fixture* fixture = copy.to->GetFixtureList()) copy.to->DestroyFixture(fixture);
                copyFixtures(const_cast<b2Body*>(copy.from), copy.to);
            }
        }
        followJoints(source);
        for (Steered& s : steered) {
            s.velocity = (1.0f / STEP_SECONDS) * (s.from->GetPosition() - s.to->GetPosition());
            s.spin = (s.from->GetAngle() - s.to->GetAngle()) / STEP_SECONDS;
        }
        for (Driven& d : driven) {
            d.position = d.from->GetPosition();
            d.angle = d.from->GetAngle();
            d.velocity = d.from->GetLinearVelocity();
            d.awake = d.from->IsAwake();
        }
    }

    void step() {
        for (auto& [body, force] : forces) body->ApplyForceToCenter(force, true);
        for (b2Body* body : rising) body->SetLinearVelocity(b2Vec2(0.0f, 0.6f));
        for (const Steered& s : steered) {
            s.to->SetLinearVelocity(s.velocity);
            s.to->SetAngularVelocity(s.spin);
        }
        for (const Driven& d : driven) {
            // As the engine does, only a body that moved is placed again.
            if (!(d.to->GetPosition() == d.position) || d.to->GetAngle() != d.angle)
                d.to->SetTransform(d.position, d.angle);
            d.to->SetLinearVelocity(d.velocity);
            d.to->SetAwake(d.awake);
        }
        world->Step(STEP_SECONDS, 8, 3);
    }
};

void BareWorld::add(b2Body* from) {
    b2BodyDef def;
    def.type = from->GetType();
    def.position = from->GetPosition();
    def.angle = from->GetAngle();
    def.linearVelocity = from->GetLinearVelocity();
    def.angularVelocity = from->GetAngularVelocity();
    def.linearDamping = from->GetLinearDamping();
    def.angularDamping = from->GetAngularDamping();
    def.gravityScale = from->GetGravityScale();
    def.fixedRotation = from->IsFixedRotation();
    def.bullet = from->IsBullet();
    def.enabled = from->IsEnabled();
    b2Body* to = world->CreateBody(&def);
    copyFixtures(from, to);
    copyOf[from] = to;
    auto* body = reinterpret_cast<Body*>(from->GetUserData().pointer);
    copies.push_back({from, to, body ? body->gameObject().handle() : Handle<GameObject>(), body != nullptr,
                      from->GetUserData().pointer});
    if (!from->IsEnabled()) return;
    if (!body) {
        // The still body a collider without a Body makes for itself: the game moves it with
        // its object (the drifting stars, the movers).
        driven.push_back(
            {from, to, from->GetPosition(), from->GetAngle(), from->GetLinearVelocity(), from->IsAwake()});
        return;
    }
    if (auto* constant = body->gameObject().getComponent<ConstantForce>()) {
        forces.push_back({to, b2Vec2(constant->force.x, constant->force.y)});
    }
    if (auto* balloon = body->gameObject().getComponent<BalloonController>(); balloon && !balloon->staticBalloon) {
        rising.push_back(to);
    }
    const GameObject& owner = body->gameObject();
    bool flown = false;
    for (const GameObject* up = &owner; up; up = up->parent()) {
        flown |= up->getComponent<EnemyController>() != nullptr || up->getComponent<PlayerController>() != nullptr;
    }
    if (flown) steered.push_back({from, to, from->GetLinearVelocity(), from->GetAngularVelocity()});
    if (owner.getComponent<BubbleController>() || owner.getComponent<MoveGameObject>() ||
        owner.getComponent<StarController>() || owner.getComponent<WaterLiineController>()) {
        driven.push_back(
            {from, to, from->GetPosition(), from->GetAngle(), from->GetLinearVelocity(), from->IsAwake()});
    }
}

void BareWorld::copyFixtures(b2Body* from, b2Body* to) {
    for (b2Fixture* fixture = from->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2FixtureDef fixtureDef;
        fixtureDef.shape = fixture->GetShape();
        fixtureDef.density = fixture->GetDensity();
        fixtureDef.friction = fixture->GetFriction();
        fixtureDef.restitution = fixture->GetRestitution();
        fixtureDef.isSensor = fixture->IsSensor();
        fixtureDef.filter = fixture->GetFilterData();
        to->CreateFixture(&fixtureDef);
    }
    if (from->GetType() == b2_dynamicBody) {
        b2MassData mass;
        from->GetMassData(&mass);
        to->SetMassData(&mass);
    }
}

void BareWorld::followJoints(b2World& source) {
    std::vector<String> kept;
    for (b2Joint* joint = source.GetJointList(); joint; joint = joint->GetNext()) {
        if (joint->GetType() != e_distanceJoint) continue;
        // A new string may take a dropped one's address: its user data tells them apart.
        const auto copied = std::find_if(strings.begin(), strings.end(), [&](const String& string) {
            return string.from == joint && string.user == joint->GetUserData().pointer;
        });
        if (copied != strings.end()) {
            kept.push_back(*copied);
            copied->to = nullptr;
            continue;
        }
        const auto a = copyOf.find(joint->GetBodyA());
        const auto b = copyOf.find(joint->GetBodyB());
        if (a == copyOf.end() || b == copyOf.end()) continue;
        auto* string = static_cast<b2DistanceJoint*>(joint);
        b2DistanceJointDef def;
        def.bodyA = a->second;
        def.bodyB = b->second;
        def.localAnchorA = string->GetLocalAnchorA();
        def.localAnchorB = string->GetLocalAnchorB();
        def.length = string->GetLength();
        def.minLength = string->GetMinLength();
        def.maxLength = string->GetMaxLength();
        def.collideConnected = joint->GetCollideConnected();
        kept.push_back({joint, joint->GetUserData().pointer, world->CreateJoint(&def)});
    }
    for (const String& string : strings) {
        if (string.to) world->DestroyJoint(string.to);
    }
    strings.swap(kept);
}

BareWorld copyWorld(b2World& source) {
    BareWorld bare;
    bare.world = std::make_unique<b2World>(source.GetGravity());
    for (b2Body* from = source.GetBodyList(); from; from = from->GetNext()) bare.add(from);
    bare.followJoints(source);
    return bare;
}

}  // namespace

double compareSteps(const char* name, Engine& engine) {
    for (int i = 0; i < WARM_UP; ++i) engine.runStep();
    BareWorld bare = copyWorld(engine.physics().world());
    // Bodies the game destroys while timed leave both worlds; the line says how many went.
    const int bodiesAtStart = engine.physics().world().GetBodyCount();
    std::vector<double> engineTimes, bareTimes;
    // Both worlds should meet about as many contacts, or they do not simulate the same arena.
    auto touching = [](const b2World& world) {
        int count = 0;
        for (const b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext())
            count += contact->IsTouching();
        return count;
    };
    long engineTouching = 0, bareTouching = 0;
    for (int i = 0; i < STEPS; ++i) {
        // Interleaved, so both see the same machine load.
        engineTimes.push_back(microsecondsOf([&] { engine.runStep(); }));
        bare.follow(engine.physics().world());
        bareTimes.push_back(microsecondsOf([&] { bare.step(); }));
        engineTouching += touching(engine.physics().world());
        bareTouching += touching(*bare.world);
    }
    const TimingSummary e = summarise(engineTimes);
    const TimingSummary b = summarise(bareTimes);
    // Both worlds should end holding as many fixtures and strings, or the copy missed some.
    auto fixtures = [](b2World& world) {
        int count = 0;
        for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) count += fixtureCount(body);
        return count;
    };
    b2World& source = engine.physics().world();
    std::printf(
        "%s: engine median %.1f us p99 %.1f us; bare Box2D median %.1f us p99 %.1f us (%d bodies, %d at the end, %d in the bare copy, %d "
        "steps; fixtures %d and %d, strings %d and %d at the end; contacts touching %.1f and %.1f a step)\n",
        name, e.median, e.p99, b.median, b.p99, bodiesAtStart, source.GetBodyCount(), bare.world->GetBodyCount(), STEPS, fixtures(source),
        fixtures(*bare.world), source.GetJointCount(), bare.world->GetJointCount(), static_cast<double>(engineTouching) / STEPS,
        static_cast<double>(bareTouching) / STEPS);
    return b.median > 0.0 ? e.median / b.median : 0.0;
}

std::unique_ptr<Engine> levelEngine(const std::string& scene) {
    GameStatus::resetForTests();
    GameStatus::setGameDifficulty(1);
    auto engine = std::make_unique<Engine>(ZEPLARA_CONTENT_DIR);
    engine->loadContent();
    engine->loadSceneNow(scene);
    return engine;
}

}  // namespace zeplara::bench
