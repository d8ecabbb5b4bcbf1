/*
 * Holds the balloon's first string joint at balloonDistance, writing to the joint only in steps
 * where its current length differs.
 */
#include "actors/BalloonDistanceKeeper.h"

#include "platform/core/DistanceJoint.h"
#include "platform/core/GameObject.h"

namespace zeplara {

void BalloonDistanceKeeper::describe(Fields& fields) { fields.add("balloonDistance", balloonDistance); }

void BalloonDistanceKeeper::onStep() {
    DistanceJoint* string = string_.of(&gameObject());
    if (string && string->distance != balloonDistance) string->setDistance(balloonDistance);
}

}  // namespace zeplara
