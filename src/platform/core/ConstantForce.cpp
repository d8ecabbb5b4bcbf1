#include "platform/core/ConstantForce.h"

#include <box2d/box2d.h>

#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/PhysicsLimits.h"

namespace zeplara {

void ConstantForce::describe(Fields& fields) {
    fields.add("force", force).range(PhysicsLimits::FORCE).add("torque", torque).range(PhysicsLimits::FORCE);
}

void ConstantForce::onCreate() {
    engine().physics().addConstantForce(*this);
    registered_ = true;
}

void ConstantForce::onDestroy() {
    if (registered_) engine().physics().removeConstantForce(*this);
    registered_ = false;
}

void ConstantForce::apply() {
    // isActiveAndEnabled() inline: this runs for every floating body each step.
    if (!enabled() || destroyed() || !gameObject().activeInTree()) return;
    Body* body = body_.get();
    if (!body) {
        body = gameObject().getComponent<Body>();
        if (!body) return;
        body_ = body->handle<Body>();
    }
    // Scripts write the force directly; a value the engine cannot hold is replaced by the last good one.
    if (acceptPhysicsValue(gameObject(), "ConstantForce force", force, PhysicsLimits::FORCE)) acceptedForce_ = force;
    else force = acceptedForce_;
    if (acceptPhysicsValue(gameObject(), "ConstantForce torque", torque, PhysicsLimits::FORCE)) acceptedTorque_ = torque;
    else torque = acceptedTorque_;
    // Both are in range now, as Body::addForce and addTorque would check again.
    b2Body* b = body->b2();
    if (!b) return;
    if (force.x != 0.0f || force.y != 0.0f) b->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    if (torque != 0.0f) b->ApplyTorque(torque, true);
}

}  // namespace zeplara
