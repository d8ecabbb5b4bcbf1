#include "platform/core/ConstantForce.h"

#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"

namespace zeplara {

ZEPLARA_REGISTER_COMPONENT(ConstantForce)

void ConstantForce::describe(Fields& fields) { fields.add("force", force).add("torque", torque); }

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
    if (force.x != 0.0f || force.y != 0.0f) body->addForce(force);
    if (torque != 0.0f) body->addTorque(torque);
}

}  // namespace zeplara
