/*
 * Keeps one Box2D body in step with the settings and pose of a game object. The world body is made
 * the first time it is needed, through ensureCreated(), and until then the setters for type, mass,
 * gravity, damping and fixed rotation only store their field, which makeWorldBody() later reads.
 * Numbers pass acceptPhysicsValue() before Box2D gets them; a setter handed a refused number
 * changes nothing. Position and angle come from the object's world pose, at creation and again in
 * syncFromObject(). Mass goes through refreshMass(), which has to run again whenever the fixtures
 * or the body type change.
 */
#include "platform/core/Body.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/PhysicsLimits.h"

namespace zeplara {

namespace {

b2BodyType toBox2d(BodyType type) {
    switch (type) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

}  // namespace

void Body::describe(Fields& fields) {
    fields.addEnum("bodyType", bodyType, {{"dynamic", 0}, {"kinematic", 1}, {"static", 2}})
        .add("mass", mass)
        .range(PhysicsLimits::MASS)
        .add("gravityScale", gravityScale)
        .range(PhysicsLimits::GRAVITY_SCALE)
        .add("linearDamping", linearDamping)
        .range(PhysicsLimits::DAMPING)
        .add("angularDamping", angularDamping)
        .range(PhysicsLimits::DAMPING)
        .add("fixedRotation", fixedRotation)
        .add("bullet", bullet);
}

b2Body* Body::makeWorldBody() {
    if (gameObject().isTemplate()) return nullptr;
    // Scripts may have written the fields directly before the body was made.
    const Body defaults;
    // A refused value falls back to that of a freshly constructed Body, so the field and the world
    // body agree afterwards. Mass is checked the same way in refreshMass().
    if (!acceptPhysicsValue(gameObject(), "Body gravityScale", gravityScale, PhysicsLimits::GRAVITY_SCALE)) {
        gravityScale = defaults.gravityScale;
    }
    if (!acceptPhysicsValue(gameObject(), "Body linearDamping", linearDamping, PhysicsLimits::DAMPING)) {
        linearDamping = defaults.linearDamping;
    }
    if (!acceptPhysicsValue(gameObject(), "Body angularDamping", angularDamping, PhysicsLimits::DAMPING)) {
        angularDamping = defaults.angularDamping;
    }
    b2BodyDef def;
    def.type = toBox2d(bodyType);
    const Vec3 p = gameObject().position();
    def.position.Set(p.x, p.y);
    def.angle = gameObject().worldMatrix().turnRadians();
    def.gravityScale = gravityScale;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    def.fixedRotation = fixedRotation;
    def.bullet = bullet;
    def.enabled = gameObject().activeInTree();
    // Leads from the Box2D body back to this component. The static body a lone collider makes for
    // itself carries 0 here instead.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = engine().physics().world().CreateBody(&def);
    // A root object has depth 0, its grandchild depth 2.
    depth_ = 0;
    for (GameObject* up = gameObject().parent(); up; up = up->parent()) ++depth_;
    engine().physics().addBody(*this);
    // No fixture hangs on the body yet, so this takes the branch without shapes; colliders call it
    // again once they add theirs.
    refreshMass();
    return body_;
}

// A collider or a velocity setter may have had the body made already; it is then kept.
void Body::onCreate() { ensureCreated(); }

void Body::onActiveChanged(bool activeInTree) {
    if (!body_) return;
    // Disabling a body ends its contacts; Box2D reports each as an end.
    if (activeInTree) syncFromObject();
    body_->SetEnabled(activeInTree && gameObject().activeInTree());
}

void Body::transformChangedByScript() { engine().physics().markTeleport(*this); }

void Body::onDestroy() {
    if (!body_) return;
    // The physics world drops its entry while the Box2D body still exists. Clearing the pointer
    // last makes later calls see no body.
    engine().physics().removeBody(*this);
    engine().physics().world().DestroyBody(body_);
    body_ = nullptr;
}

void Body::refreshMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Box2D first works out mass, centre and inertia from the fixtures, and the result is then
    // scaled to the wanted mass. A 2 by 2 box at density 1 weighs 4; with `mass` 2 its inertia is
    // halved and its centre stays.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    if (!acceptPhysicsValue(gameObject(), "Body mass", mass, PhysicsLimits::MASS)) mass = Body().mass;
    // Box2D takes a mass of 0 as 1 kg, so a tiny positive one is passed instead.
    const float safeMass = mass > 0.0f ? mass : 0.0001f;
    if (data.mass > 0.0f && body_->GetFixtureList()) {
        data.I *= safeMass / data.mass;
    } else {
        // Without a shape there is nothing to derive inertia from; a small one in proportion to
        // the mass still lets torque turn the body.
        data.center.SetZero();
        data.I = safeMass * 0.05f;
    }
    data.mass = safeMass;
    body_->SetMassData(&data);
}

void Body::syncFromObject() {
    if (!body_) return;
    const Vec3 p = gameObject().position();
    body_->SetTransform(b2Vec2(p.x, p.y), gameObject().worldMatrix().turnRadians());
    // A sleeping body is not simulated, so one moved into the air would hang there.
    body_->SetAwake(true);
}

Vec2 Body::velocity() const {
    if (!body_) return {};
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Body::setVelocity(Vec2 velocity) {
    if (!acceptPhysicsValue(gameObject(), "Body velocity", velocity, PhysicsLimits::SPEED)) return;
    // A template object gets no body, and the call then does nothing.
    if (b2Body* b = ensureCreated()) b->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Body::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * RAD_TO_DEG : 0.0f; }

void Body::setAngularVelocity(float degreesPerSecond) {
    if (!acceptPhysicsValue(gameObject(), "Body angular velocity", degreesPerSecond, PhysicsLimits::SPEED)) return;
    if (b2Body* b = ensureCreated()) b->SetAngularVelocity(degreesPerSecond / RAD_TO_DEG);
}

void Body::addForce(Vec2 force) {
    if (!acceptPhysicsValue(gameObject(), "Body force", force, PhysicsLimits::FORCE)) return;
    // `true` wakes a sleeping body. Box2D ignores forces on bodies that are not dynamic.
    if (b2Body* b = ensureCreated()) b->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Body::addTorque(float torque) {
    if (!acceptPhysicsValue(gameObject(), "Body torque", torque, PhysicsLimits::FORCE)) return;
    if (b2Body* b = ensureCreated()) b->ApplyTorque(torque, true);
}

void Body::setBodyType(BodyType type) {
    bodyType = type;
    if (!body_) return;
    body_->SetType(toBox2d(type));
    // SetType() makes Box2D recompute the mass from the fixtures' density, so the `mass` field has
    // to be applied again.
    refreshMass();
}

void Body::setGravityScale(float scale) {
    if (!acceptPhysicsValue(gameObject(), "Body gravityScale", scale, PhysicsLimits::GRAVITY_SCALE)) return;
    gravityScale = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Body::setMass(float newMass) {
    if (!acceptPhysicsValue(gameObject(), "Body mass", newMass, PhysicsLimits::MASS)) return;
    mass = newMass;
    // For a static or kinematic body this only stores the value; setBodyType() applies it once the
    // body turns dynamic.
    refreshMass();
}

void Body::setLinearDamping(float damping) {
    if (!acceptPhysicsValue(gameObject(), "Body linearDamping", damping, PhysicsLimits::DAMPING)) return;
    linearDamping = damping;
    if (body_) body_->SetLinearDamping(damping);
}

void Body::setFixedRotation(bool fixed) {
    fixedRotation = fixed;
    if (body_) body_->SetFixedRotation(fixed);
}

}  // namespace zeplara
