#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

class b2Joint;

namespace zeplara {

class Body;

// Keeps a point of this object's body at a distance from a point of another body. With
// `maxDistanceOnly` it is a string: it only stops the two from moving further apart.
class DistanceJoint final : public Component {
    ZEPLARA_COMPONENT(DistanceJoint)
public:
    ObjectRef connectedBody;
    Vec2 anchor;           // in this object's units
    Vec2 connectedAnchor;  // in the connected object's units
    float distance = 1.0f;
    bool maxDistanceOnly = false;
    // Takes the distance from where the two anchors are when the joint is made.
    bool autoConfigureDistance = false;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onActiveChanged(bool activeInTree) override;
    void onDestroy() override;
    void setDistance(float newDistance);
    bool jointExists() const { return joint_ != nullptr; }

    void worldDestroyedJoint() { joint_ = nullptr; }

private:
    void build();
    void drop();
    b2Joint* joint_ = nullptr;
};

}  // namespace zeplara
