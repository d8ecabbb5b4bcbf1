#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ParentFrame.h"
#include "platform/core/Registry.h"

class b2Body;

namespace zeplara {

class Collider;

enum class BodyType { Dynamic, Kinematic, Static };

// A rigid body. Its object's world position and z rotation follow the simulation; a script
// that moves the object moves the body.
class Body final : public Component {
    ZEPLARA_COMPONENT(Body)
public:
    Body() { watchTransform(); }
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool fixedRotation = false;
    // Continuous collision for fast bodies (thrown objects), so they do not pass through walls.
    bool bullet = false;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onActiveChanged(bool activeInTree) override;
    void onDestroy() override;
    void transformChangedByScript() override;

    // World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    // A force in newtons over the next physics step (not an impulse).
    void addForce(Vec2 force);
    void addTorque(float torque);
    void setBodyType(BodyType type);
    void setGravityScale(float scale);
    void setMass(float newMass);
    void setLinearDamping(float damping);
    void setFixedRotation(bool fixed);

    // Engine-internal.
    b2Body* b2() { return body_ ? body_ : ensureCreated(); }
    b2Body* ensureCreated() { return body_ ? body_ : makeWorldBody(); }
    void refreshMass();
    void syncFromObject();
    int depth() const { return depth_; }
    // Set while waiting in the physics world's teleport list.
    bool teleportQueued = false;
    // What the write-back kept of the parent's turn and scale (for a body under a parent); in
    // the body, not the write-back's list, which stays small for the many bodies without one.
    ParentFrame writeBackFrame;

private:
    // Makes the world body the first time one is needed.
    b2Body* makeWorldBody();
    b2Body* body_ = nullptr;
    int depth_ = 0;
};

}  // namespace zeplara
