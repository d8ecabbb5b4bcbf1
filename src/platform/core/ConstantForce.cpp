#include "platform/core/ConstantForce.h"

#include <cstring>

#include <box2d/box2d.h>

#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/PhysicsLimits.h"

namespace zeplara {

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }

}  // namespace

void ConstantForce::describe(Fields& fields) {
    fields.add("force", force).range(PhysicsLimits::FORCE).add("torque", torque).range(PhysicsLimits::FORCE);
}

void ConstantForce::onCreate() {
    engine().physics().addConstantForce(*this);
    registered_ = true;
}

void ConstantForce::onDestroy() {
    // Removal only follows an earlier onCreate, and a second call does nothing.
    if (registered_) engine().physics().removeConstantForce(*this);
    registered_ = false;
}

void ConstantForce::apply() {
    // isActiveAndEnabled() inline: this runs for every floating body each step.
    if (!enabled() || destroyed() || !objectActiveInTree()) return;
    // The world body is read through the handle alone: a live Body keeps the one it made, and
    // its component is one more cold read per floating body each step.
    b2Body* b = body_.get() ? bodyInWorld_ : nullptr;
    if (!b) {
        Body* body = body_.get();
        if (!body) {
            body = gameObject().getComponent<Body>();
            if (!body) return;
            body_ = body->handle<Body>();
        }
        b = body->b2();
        bodyInWorld_ = b;
    }
    // Scripts write the force directly; a value the engine cannot hold is replaced by the last
    // good one. A value the same to the bit as the last good one was good then.
    if (!sameBits(force, acceptedForce_)) {
        if (acceptPhysicsValue(gameObject(), "ConstantForce force", force, PhysicsLimits::FORCE)) acceptedForce_ = force;
        else force = acceptedForce_;
    }
    if (!sameBits(torque, acceptedTorque_)) {
        if (acceptPhysicsValue(gameObject(), "ConstantForce torque", torque, PhysicsLimits::FORCE)) acceptedTorque_ = torque;
        else torque = acceptedTorque_;
    }
    // Both are in range now, as Body::addForce and addTorque would check again.
    if (!b) return;
    if (force.x != 0.0f || force.y != 0.0f) b->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    if (torque != 0.0f) b->ApplyTorque(torque, true);
}

}  // namespace zeplara
