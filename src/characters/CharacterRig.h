#pragma once

#include "platform/base/Math.h"
#include "platform/core/DistanceJoint.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace zeplara {

class Body;
class ConstantForce;
class GameObject;

// Small operations on the parts of a flying character (its body, its balloons' forces and
// strings) shared by the player and the enemies. Every one skips a missing part.
class CharacterRig final {
public:
    // The referenced object, or null when it is gone or on its way out this step.
    // Asked many times a step for every balloon: inline.
    static GameObject* live(const ObjectRef& ref) {
        GameObject* object = ref.get();
        return object && !object->destroyed() ? object : nullptr;
    }
    static Body* bodyOf(GameObject* object);
    static ConstantForce* constantForceOf(GameObject* object);
    static void setForce(GameObject* object, Vec2 force);
    static void addForce(GameObject* object, Vec2 force);
    static void setVelocity(GameObject* object, Vec2 velocity);
    // The same on a part already found, for callers that keep their parts.
    static void setForce(ConstantForce* constant, Vec2 force);
    static void addForce(ConstantForce* constant, Vec2 force);
    static void setVelocity(Body* body, Vec2 velocity);
    // Clamps each component of the body's velocity to plus or minus its limit.
    static void clampVelocity(Body* body, float maxHorizontal, float maxVertical);
    // The n-th distance joint of the object, in component order; null if it has fewer.
    static DistanceJoint* joint(GameObject* object, size_t index);
    // Re-ties a string at new points; the joint is rebuilt only when they really change, which
    // is rare: the strings are re-tied every step, so the comparison is made here.
    static void setAnchors(DistanceJoint* joint, Vec2 anchor, Vec2 connectedAnchor) {
        if (!joint || (joint->anchor == anchor && joint->connectedAnchor == connectedAnchor)) return;
        retie(*joint, anchor, connectedAnchor);
    }
    // Throws a part of a character back up, off the floor or the water: a push with `force` from
    // just below the part, of the game's usual reach.
    static void bounce(GameObject* part, float force);
    // Whether the character's capsule rests on top of the ground's box, rather than touching its
    // side or its underside. Ground without a box counts as stood on.
    static bool standsOn(const GameObject& character, const GameObject& ground);

private:
    static void retie(DistanceJoint& joint, Vec2 anchor, Vec2 connectedAnchor);
};

}  // namespace zeplara
