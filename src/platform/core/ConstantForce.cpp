#include "platform/core/ConstantForce.h"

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
    if (!isActiveAndEnabled()) return;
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
    if (force.x != 0.0f || force.y != 0.0f) body->addForce(force);
    if (torque != 0.0f) body->addTorque(torque);
}

}  // namespace zeplara
