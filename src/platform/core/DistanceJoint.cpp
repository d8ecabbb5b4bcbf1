/*
 * Ties two Box2D bodies together with a joint that exists only while the component's object is
 * active. Creation and activation lead to build(), deactivation and destruction to drop(). The two
 * share joint_, where null means no joint, so a repeated call of either does nothing. A joint is
 * made from the fields as they stand at that moment; a later change of distance must go through
 * setDistance() to reach it.
 */
#include "platform/core/DistanceJoint.h"

#include <box2d/box2d.h>

#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/PhysicsLimits.h"

namespace zeplara {

void DistanceJoint::describe(Fields& fields) {
    fields.add("connectedBody", connectedBody)
        .add("anchor", anchor)
        .range(PhysicsLimits::COORDINATE)
        .add("connectedAnchor", connectedAnchor)
        .range(PhysicsLimits::COORDINATE)
        .add("distance", distance)
        .range(PhysicsLimits::SIZE)
        .add("maxDistanceOnly", maxDistanceOnly)
        .add("autoConfigureDistance", autoConfigureDistance);
}

void DistanceJoint::onCreate() { build(); }

void DistanceJoint::onActiveChanged(bool activeInTree) {
    if (activeInTree) build();
    else drop();
}

void DistanceJoint::onDestroy() { drop(); }

// A refused value leaves the field and the joint as they were. With no joint, the number is only
// stored, and build() uses it unless autoConfigureDistance measures a new one.
void DistanceJoint::setDistance(float newDistance) {
    if (!acceptPhysicsValue(gameObject(), "DistanceJoint distance", newDistance, PhysicsLimits::SIZE)) return;
    distance = newDistance;
    if (!joint_) return;
    auto* joint = static_cast<b2DistanceJoint*>(joint_);
    joint->SetLength(distance);
    joint->SetMaxLength(distance);
    joint->SetMinLength(maxDistanceOnly ? 0.0f : distance);
}

void DistanceJoint::build() {
    if (joint_ || !isActiveAndEnabled()) return;
    Body* own = gameObject().getComponent<Body>();
    GameObject* other = connectedBody.get();
    Body* connected = other ? other->getComponent<Body>() : nullptr;
    if (!own || !connected || !other->activeInTree()) return;
    // The connected object's own onCreate may not have run yet, so both bodies are asked for here
    // instead of being expected to exist.
    b2Body* a = own->ensureCreated();
    b2Body* b = connected->ensureCreated();
    if (!a || !b) return;
    // Anchors scale with the objects but ignore their facing, so a string keeps its side of
    // a character that turns round.
    const Vec3 sa = gameObject().lossyScale();
    const Vec3 sb = other->lossyScale();
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA.Set(anchor.x * sa.x, anchor.y * sa.y);
    def.localAnchorB.Set(connectedAnchor.x * sb.x, connectedAnchor.y * sb.y);
    if (autoConfigureDistance) {
        // Overwrites the field: anchors at (0, 0) and (3, 4) in the world give 5.
        distance = (a->GetWorldPoint(def.localAnchorA) - b->GetWorldPoint(def.localAnchorB)).Length();
    }
    const bool anchorsHold = inRange(Vec2{def.localAnchorA.x, def.localAnchorA.y}, PhysicsLimits::COORDINATE) &&
                             inRange(Vec2{def.localAnchorB.x, def.localAnchorB.y}, PhysicsLimits::COORDINATE);
    if (!anchorsHold || !acceptPhysicsValue(gameObject(), "DistanceJoint distance", distance, PhysicsLimits::SIZE)) {
        if (!anchorsHold) refusePhysicsValue(gameObject(), "DistanceJoint anchors", "too large or not finite; no joint made");
        return;
    }
    def.length = distance;
    def.maxLength = distance;
    // With distance 2, a string lets the anchors come closer than 2; otherwise both limits are 2
    // and hold them there.
    def.minLength = maxDistanceOnly ? 0.0f : distance;
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = engine().physics().world().CreateJoint(&def);
}

void DistanceJoint::drop() {
    if (!joint_) return;
    engine().physics().world().DestroyJoint(joint_);
    joint_ = nullptr;
}

}  // namespace zeplara
