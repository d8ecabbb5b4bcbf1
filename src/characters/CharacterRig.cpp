/*
 * Gives the characters null-tolerant access to their physics parts: the overloads taking an object
 * look the part up and pass it to those taking the part itself. Two questions are answered here as
 * well, whether a character rests on ground and which string is the n-th, and strings and speeds
 * are written back only when something changed.
 */
#include "characters/CharacterRig.h"

#include <cmath>

#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/DistanceJoint.h"
#include "platform/core/GameObject.h"
#include "state/Function.h"

namespace zeplara {

Body* CharacterRig::bodyOf(GameObject* object) { return object ? object->getComponent<Body>() : nullptr; }

// The push starts 0.2 below the part's own position, so it points straight up whatever the part
// was doing before.
void CharacterRig::bounce(GameObject* part, float force) {
    Body* partBody = bodyOf(part);
    if (!partBody) return;
    constexpr float BELOW = 0.2f;
    Function::AddExplosionForce(*partBody, force, part->position() - Vec3{0.0f, BELOW, 0.0f}, Function::BLAST_REACH);
}

ConstantForce* CharacterRig::constantForceOf(GameObject* object) {
    return object ? object->getComponent<ConstantForce>() : nullptr;
}

void CharacterRig::setForce(GameObject* object, Vec2 force) { setForce(constantForceOf(object), force); }

void CharacterRig::addForce(GameObject* object, Vec2 force) { addForce(constantForceOf(object), force); }

void CharacterRig::setVelocity(GameObject* object, Vec2 velocity) { setVelocity(bodyOf(object), velocity); }

void CharacterRig::setForce(ConstantForce* constant, Vec2 force) {
    if (constant) constant->force = force;
}

void CharacterRig::addForce(ConstantForce* constant, Vec2 force) {
    if (constant) constant->force += force;
}

void CharacterRig::setVelocity(Body* body, Vec2 velocity) {
    if (body) body->setVelocity(velocity);
}

// Compares heights only: the capsule's lowest point against the box's top edge, both in world
// units. With the top at 1.0, feet at 0.97 stand on it and feet at 0.95 touch a side. Rotation is
// not taken into account.
bool CharacterRig::standsOn(const GameObject& character, const GameObject& ground) {
    const auto* box = ground.getComponent<BoxCollider>();
    // The body's capsule: on the root for the pilot, on the figure for an enemy.
    const auto* capsule = character.getComponentInChildren<CapsuleCollider>();
    // A character without a capsule counts as standing as well, so GroundTouches::begin never
    // records that contact as a side.
    if (!box || !capsule) return true;
    const GameObject& shape = capsule->gameObject();
    // Feet within this of the top still rest on it: the solver lets shapes sink in a little.
    constexpr float TOLERANCE = 0.04f;
    const Vec3 groundScale = ground.lossyScale();
    const float top =
        ground.position().y + box->offset.y * groundScale.y + 0.5f * box->size.y * std::abs(groundScale.y);
    // The scale is the capsule's own object's, which for an enemy is the figure and not the root.
    const Vec3 ownScale = shape.lossyScale();
    const float feet =
        shape.position().y + capsule->offset.y * ownScale.y - 0.5f * capsule->size.y * std::abs(ownScale.y);
    return feet >= top - TOLERANCE;
}

DistanceJoint* CharacterRig::joint(GameObject* object, size_t index) {
    if (!object) return nullptr;
    // Called several times a step for every balloon: no list is made.
    for (const auto& component : object->components()) {
        auto* found = detail::asType<DistanceJoint>(component.get());
        if (!found || object->destroyed()) continue;
        // Counts down on joints alone: for index 1 the first joint lowers it to 0 and the second
        // is returned.
        if (index-- == 0) return found;
    }
    return nullptr;
}

void CharacterRig::retie(DistanceJoint& joint, Vec2 anchor, Vec2 connectedAnchor) {
    joint.anchor = anchor;
    joint.connectedAnchor = connectedAnchor;
    // A disabled string just stores its anchors: going through the off and on below would switch
    // it on.
    if (!joint.enabled()) return;
    // The world joint takes its anchors when it is built: build it again.
    joint.setEnabled(false);
    joint.setEnabled(true);
}

void CharacterRig::clampVelocity(Body* body, float maxHorizontal, float maxVertical) {
    if (!body) return;
    const Vec2 was = body->velocity();
    Vec2 v = was;
    if (v.x > maxHorizontal) v.x = maxHorizontal;
    if (v.x < -maxHorizontal) v.x = -maxHorizontal;
    if (v.y > maxVertical) v.y = maxVertical;
    if (v.y < -maxVertical) v.y = -maxVertical;
    // Written only when a limit was passed: with limits 5 and 4, (9, -2) becomes (5, -2), while
    // (3, -2) leaves the body untouched.
    if (!(v == was)) body->setVelocity(v);
}

}  // namespace zeplara
