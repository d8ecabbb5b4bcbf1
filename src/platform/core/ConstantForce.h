#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

class b2Body;

namespace zeplara {

class Body;

// Pushes its object's body with the same force and torque on every physics step until changed.
class ConstantForce final : public Component {
    ZEPLARA_COMPONENT(ConstantForce)
public:
    Vec2 force;
    float torque = 0.0f;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onDestroy() override;
    void apply();

private:
    bool registered_ = false;
    Vec2 acceptedForce_;
    float acceptedTorque_ = 0.0f;
    Handle<Body> body_;
    b2Body* bodyInWorld_ = nullptr;
};

}  // namespace zeplara
